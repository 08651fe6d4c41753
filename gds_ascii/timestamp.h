#pragma once
// The opening of a library or structure record: the keyword and its
// bracketed pair of date-times, as in
//     STRUCT [2011/8/3 9:05:07, 2011/8/3 9:05:07] TOP
// Each date-time is year/month/day hour:minute:second. No blank may stand
// before a "/" or ":"; minutes and seconds may carry one leading "0", but a
// lone "0" is refused (the optional zero takes it and no digit is left).
// No field is range-checked; 16-bit fields wrap.
#include "gds_ascii/keyword.h"

namespace TD::GdsAsc {

// The twelve numbers of the two date-times, in text order: year, month,
// day, hour, minute, second of the first, then of the second. Owned by the
// caller's parse and dropped with it: a loaded file keeps no timestamps.
struct TimestampFields {
    short first[6] = {};
    short second[6] = {};
};

// Blanks, the keyword ("LIBRARY" or "STRUCT"), blanks, "[", blanks,
// date-time, blanks, ",", blanks, date-time, blanks, "]". Matched: stop just
// after the "]". Not matched: the position where the first token that did
// not fit was tried. Writes the fields as it goes; reports nothing.
class TimestampRule {
    // Defined before parse: a deduced return type must be seen before use.
    static util::SignedRule<short> number(short* field) { return util::make_signed<short>(field, &util::blank_set); }

    // year "/" month "/" day blanks hour ":" [0] minute ":" [0] second
    static auto date_time(short* group)
    {
        using util::CharRule;
        return sequence(number(&group[0]), CharRule('/'), number(&group[1]), CharRule('/'), number(&group[2]),
                        util::space_rule, number(&group[3]), CharRule(':'), util::make_optional_char(CharRule('0')),
                        number(&group[4]), CharRule(':'), util::make_optional_char(CharRule('0')),
                        number(&group[5]));
    }

public:
    TimestampRule(const char* keyword, TimestampFields& fields) : keyword_(keyword), fields_(&fields) {}

    template <class It>
    util::Match<It> parse(It first, It last) const
    {
        using util::CharRule;
        const auto prefix = util::make_keyword_char_blank(
            util::make_keyword_char(util::make_keyword_blank(util::make_keyword(util::space_rule, keyword_),
                                                             util::space_rule),
                                    '['),
            util::space_rule);
        const auto grammar = sequence(prefix, date_time(fields_->first), util::space_rule, CharRule(','),
                                      util::space_rule, date_time(fields_->second), util::space_rule,
                                      CharRule(']'));
        return grammar.parse(first, last);
    }

private:
    const char* keyword_;
    TimestampFields* fields_;
};

} // namespace TD::GdsAsc
