#pragma once
// The records of an ASCII GDS library header, VERSION through UNITS, and
// the header grammar made of them. The library level and the header-only
// recogniser run the same grammar, over the file and over a memory buffer,
// so everything here is generic over the iterator.
//
// Only the version, the library name and the two units are kept. Every
// other record is matched for its syntax by a stateless rule that reads
// into values of its own and drops them when it returns.
#include <string>
#include <vector>

#include "gds_ascii/keyword.h"
#include "gds_ascii/timestamp.h"

namespace TD::GdsAsc {

// VERSION: blanks "VERSION" blanks, an unsigned 32-bit number (wraps;
// "-1" gives 4294967295).
struct VersionRule {
    unsigned* version;

    explicit VersionRule(unsigned* version_) : version(version_) {}

    template <class It>
    util::Match<It> parse(It first, It last) const
    {
        return util::make_keyword_uint(keyword_blank("VERSION"),
                                       util::make_signed<unsigned>(version, &util::blank_set))
            .parse(first, last);
    }
};

// LIBRARY with its two date-times, which are dropped.
struct BgnlibRule {
    template <class It>
    util::Match<It> parse(It first, It last) const
    {
        TimestampFields fields;
        return TimestampRule("LIBRARY", fields).parse(first, last);
    }
};

// A keyword and a signed 16-bit value, dropped (LIBDIRSIZE, GENERATIONS).
template <const char* Keyword>
struct KeywordShortRule {
    template <class It>
    util::Match<It> parse(It first, It last) const
    {
        short value = 0;
        return util::make_keyword_short(keyword_blank(Keyword), util::make_signed<short>(&value, &util::blank_set))
            .parse(first, last);
    }
};

// A keyword and one word, dropped (SRFNAME, ATTRTABLE, MASK).
template <const char* Keyword>
struct KeywordWordRule {
    template <class It>
    util::Match<It> parse(It first, It last) const
    {
        std::string word;
        return util::make_keyword_word(keyword_blank(Keyword), util::make_word_to_string(util::WordRule{}, &word))
            .parse(first, last);
    }
};

// A keyword and a list of words parted by exactly one space, dropped
// (REFLIBS, FONTS). With no word of its own on the keyword's line the list
// takes the words of the next line: the blanks after the keyword cross
// line ends.
template <const char* Keyword>
struct KeywordWordListRule {
    template <class It>
    util::Match<It> parse(It first, It last) const
    {
        std::vector<std::string> words;
        const auto item = util::make_collect_word(util::WordRule{}, util::make_push_back_action(&words));
        return util::make_keyword_word_list(keyword_blank(Keyword),
                                            util::make_word_list(item, ' ', 0, util::no_maximum))
            .parse(first, last);
    }
};

namespace keywords {
inline constexpr char libdirsize[] = "LIBDIRSIZE";
inline constexpr char srfname[] = "SRFNAME";
inline constexpr char reflibs[] = "REFLIBS";
inline constexpr char fonts[] = "FONTS";
inline constexpr char attrtable[] = "ATTRTABLE";
inline constexpr char generations[] = "GENERATIONS";
inline constexpr char mask[] = "MASK";
} // namespace keywords

using LibdirsizeRule = KeywordShortRule<keywords::libdirsize>;
using SrfnameRule = KeywordWordRule<keywords::srfname>;
using ReflibsRule = KeywordWordListRule<keywords::reflibs>;
using FontsRule = KeywordWordListRule<keywords::fonts>;
using AttrtableRule = KeywordWordRule<keywords::attrtable>;
using GenerationsRule = KeywordShortRule<keywords::generations>;
using MaskRule = KeywordWordRule<keywords::mask>;

// LIBSECUR and a list of signed 32-bit numbers parted by one space byte,
// dropped. A number skips blanks before its sign, so after the separating
// space a signed number may stand on a later line.
struct LibsecurRule {
    template <class It>
    util::Match<It> parse(It first, It last) const
    {
        std::vector<int> numbers;
        int value = 0;
        const auto item = util::make_collect_int(util::make_signed<int>(&value, &util::blank_set),
                                                 util::make_copy_action(&numbers, &value));
        return util::make_keyword_int_list(keyword_blank("LIBSECUR"),
                                           util::make_int_list(item, ' ', 0, util::no_maximum))
            .parse(first, last);
    }
};

// The library name: blanks, then one word (no keyword).
struct LibnameRule {
    std::string* name;

    explicit LibnameRule(std::string* name_) : name(name_) {}

    template <class It>
    util::Match<It> parse(It first, It last) const
    {
        return blank_word(name).parse(first, last);
    }
};

// FORMAT and a 16-bit number, then optionally one or more MASK records and
// ENDMASK, all or nothing: without a MASK, or without ENDMASK after the
// masks, the record ends after its number.
struct FormatRule {
    template <class It>
    util::Match<It> parse(It first, It last) const
    {
        short format = 0;
        const auto masks = util::make_repeat(MaskRule{}, util::EmptyRule{}, 1, util::no_maximum);
        return sequence(util::make_keyword_short(keyword_blank("FORMAT"),
                                                 util::make_signed<short>(&format, &util::blank_set)),
                        util::OptionalRule(sequence(masks, KeywordRule("ENDMASK"))))
            .parse(first, last);
    }
};

// UNITS and two reals: the size of a database unit in user units, then in
// metres. A real that does not match leaves its target as it was.
struct UnitsRule {
    double* first_unit;
    double* second_unit;

    UnitsRule(double* first_unit_, double* second_unit_) : first_unit(first_unit_), second_unit(second_unit_) {}

    template <class It>
    util::Match<It> parse(It first, It last) const
    {
        return sequence(keyword_blank("UNITS"), util::RealRule(first_unit), util::space_rule,
                        util::RealRule(second_unit))
            .parse(first, last);
    }
};

// What the header grammar keeps; zero or empty until read.
struct HeaderValues {
    unsigned version = 0;
    std::string library_name;
    double first_unit = 0.0;
    double second_unit = 0.0;
};

// The twelve header steps in their fixed order, optional records wrapped so
// that one that does not match leaves the position where it was:
// VERSION, LIBRARY, [LIBDIRSIZE], [SRFNAME], [LIBSECUR], library name,
// [REFLIBS], [FONTS], [ATTRTABLE], [GENERATIONS], [FORMAT], UNITS.
inline auto make_header_grammar(HeaderValues& values)
{
    using util::OptionalRule;
    return sequence(VersionRule(&values.version), BgnlibRule{}, OptionalRule(LibdirsizeRule{}),
                    OptionalRule(SrfnameRule{}), OptionalRule(LibsecurRule{}), LibnameRule(&values.library_name),
                    OptionalRule(ReflibsRule{}), OptionalRule(FontsRule{}), OptionalRule(AttrtableRule{}),
                    OptionalRule(GenerationsRule{}), OptionalRule(FormatRule{}),
                    UnitsRule(&values.first_unit, &values.second_unit));
}

} // namespace TD::GdsAsc
