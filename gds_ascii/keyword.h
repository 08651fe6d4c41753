#pragma once
// Pieces every ASCII GDS grammar shares: the iterator the reader walks, a
// keyword after blanks, the NAME = value attribute head, and a helper that
// chains rules into one left-nested sequence.
//
// Lexical rules: blanks are runs (possibly empty) of space, TAB, CR and LF;
// keywords are case-sensitive and need no word boundary after them; numbers
// take blanks only directly before a sign, so grammars put their own blank
// rules before numbers.
#include <string>

#include "grammar/builders.h"
#include "grammar/composite_rules.h"
#include "grammar/leaf_rules.h"
#include "grammar/makers.h"
#include "grammar/number_rules.h"
#include "util/file64.h"

namespace TD::GdsAsc {

// The reader walks the loaded file byte by byte through its window.
using Iterator = util::File64::iterator;
using Match = util::Match<Iterator>;

// The rules chained left to right: sequence(a, b, c) runs a, then b from
// a's stop, then c; the first that fails gives the result.
template <class A>
A sequence(const A& a)
{
    return a;
}

template <class A, class B, class... Rest>
auto sequence(const A& a, const B& b, const Rest&... rest)
{
    return sequence(util::SequenceRule<A, B>(a, b), rest...);
}

// Blanks, then the keyword. Matched: stop just after the keyword's last
// byte. Not matched: stop after the blanks, where the keyword was expected.
// Nothing need follow the keyword.
template <class It>
util::Match<It> parse_keyword(const char* keyword, It first, It last)
{
    return util::make_keyword(util::space_rule, keyword).parse(first, last);
}

// `parse_keyword` as a rule, to take part in composites ("ENDSTR",
// "STRCLASS", "ENDMASK", "ENDLIB", ";"). Holds the keyword by pointer: a
// literal.
struct KeywordRule {
    const char* keyword;

    constexpr explicit KeywordRule(const char* keyword_) : keyword(keyword_) {}

    template <class It>
    util::Match<It> parse(It first, It last) const
    {
        return parse_keyword(keyword, first, last);
    }
};

// Blanks, the keyword, blanks: a record keyword and the blanks before its
// value.
inline auto keyword_blank(const char* keyword)
{
    return util::make_keyword_blank(util::make_keyword(util::space_rule, keyword), util::space_rule);
}

// The head of an attribute: blanks, NAME, blanks, "=", blanks. The value
// that follows is the caller's.
inline auto attribute_head(const char* name)
{
    return util::make_attribute_equals_blank(util::make_attribute_equals(keyword_blank(name), "="),
                                             util::space_rule);
}

// The head, then a signed 16-bit value into `*target`.
inline auto attribute_short(const char* name, short* target)
{
    return util::make_attribute_short(attribute_head(name), util::make_signed<short>(target, &util::blank_set));
}

// NAME = a signed 16-bit value, read and dropped (EF, PLEX, NT, BT, and
// TYPE and PRES of TEXT). Holds the name by pointer: a literal.
struct DroppedShortRule {
    const char* name;

    constexpr explicit DroppedShortRule(const char* name_) : name(name_) {}

    template <class It>
    util::Match<It> parse(It first, It last) const
    {
        short value = 0;
        return attribute_short(name, &value).parse(first, last);
    }
};

// Blanks, then one word into `*target` (not owned): the library, structure
// and referenced structure names.
inline auto blank_word(std::string* target)
{
    return util::make_blank_word_to_string(util::space_rule, util::make_word_to_string(target));
}

// A signed 32-bit number into `*target`, skipping blanks before its sign.
inline util::SignedRule<int> signed_int(int* target)
{
    return util::make_signed<int>(target, &util::blank_set);
}

} // namespace TD::GdsAsc
