#pragma once
// The scale-suffix letter after a DSPF value, and the value it scales.
#include <cmath>

#include "grammar/composite_rules.h"
#include "grammar/leaf_rules.h"
#include "grammar/makers.h"
#include "grammar/match.h"
#include "grammar/number_rules.h"

namespace TD::Lithoscan {

// One of the 14 scale letters right after a number, turned into its
// multiplier: a/A 1e-18, f/F 1e-15, p/P 1e-12, n/N 1e-9, u/U 1e-6, m 1e-3,
// k/K 1e3, M 1e6 (case matters only for m and M). Always writes the
// multiplier: 1.0 when no letter is there. Matches, consuming the letter,
// only on one of the 14; otherwise fails with stop = first, leaving the
// byte for the next step of the line (the unit letter "F" or "O").
//
// Because "F" is femto, "2F" is 2e-15 and a capacitance's unit "F" counts
// only as a second "F" ("2FF", "2fF").
struct DspfScaleSuffixRule {
    double* multiplier = nullptr;

    explicit DspfScaleSuffixRule(double* multiplier_) : multiplier(multiplier_) {}

    // The multiplier of one byte; 1.0 for a byte that is no scale letter.
    static constexpr double multiplier_of(unsigned char letter)
    {
        switch (letter) {
        case 'a': case 'A': return 1e-18;
        case 'f': case 'F': return 1e-15;
        case 'p': case 'P': return 1e-12;
        case 'n': case 'N': return 1e-9;
        case 'u': case 'U': return 1e-6;
        case 'm': return 1e-3;
        case 'k': case 'K': return 1e3;
        case 'M': return 1e6;
        default: return 1.0;
        }
    }

    static constexpr bool is_scale_letter(unsigned char b)
    {
        switch (b) {
        case 'a': case 'A': case 'f': case 'F': case 'p': case 'P': case 'n': case 'N':
        case 'u': case 'U': case 'm': case 'k': case 'K': case 'M':
            return true;
        default:
            return false;
        }
    }

    template <class It>
    util::Match<It> parse(It first, It last) const
    {
        if (first == last || !is_scale_letter(util::grammar_detail::byte_at(first))) {
            *multiplier = 1.0;
            return {false, first};
        }
        *multiplier = multiplier_of(util::grammar_detail::byte_at(first));
        ++first;
        return {true, first};
    }
};

// True when a value's number and its product with the scale multiplier
// are both finite: a number past the range of a double ("1e309"), or one
// that its scale letter takes past it ("1e308k"), is no value. Underflow to
// zero is a value.
inline bool dspf_value_fits(double number, double multiplier)
{
    return std::isfinite(number) && std::isfinite(number * multiplier);
}

// A value as the lines read it: the number into `*value`, the optional
// scale letter into `*multiplier`, then the optional unit letter ('F' for
// a capacitance, 'O' for a resistance), each directly after the other, so
// a blank ends the value ("10 k" is 10). `*value` keeps the bare number:
// the line multiplies it once the whole line has matched. A value that does
// not fit a double is refused as "inf" is, which no number reads: not
// matched, stop at `first`, both targets as they were.
struct DspfValueRule {
    double* value = nullptr;
    double* multiplier = nullptr;
    char unit = 0;

    template <class It>
    util::Match<It> parse(It first, It last) const
    {
        const double value_before = *value;
        const double multiplier_before = *multiplier;
        const util::Match<It> m =
            util::make_sequence(util::RealRule(value), util::OptionalRule(DspfScaleSuffixRule(multiplier)),
                                util::OptionalRule(util::CharRule(unit)))
                .parse(first, last);
        if (m.matched && !dspf_value_fits(*value, *multiplier)) {
            *value = value_before;
            *multiplier = multiplier_before;
            return {false, first};
        }
        return m;
    }
};

inline DspfValueRule make_dspf_value(double* value, double* multiplier, char unit)
{
    return {value, multiplier, unit};
}

} // namespace TD::Lithoscan
