#pragma once
// Numbers shown to the user as text: the general float-to-text conversion
// (15 significant digits, fixed or scientific) and pattern-driven
// formatting ("#.###", "0.###,"). Both round on the value's decimal
// expansion to 18 significant digits, halves away from zero, so that a
// shown digit never depends on how the binary value happens to tie.
//
// The separators come from a FormatSettings value; user() reads the
// user's locale once. Numbers written to files never come through here
// (they use the C locale).
#include <string>
#include <string_view>

namespace TD::util {

struct FormatSettings {
    std::string decimal_separator = ".";
    std::string thousand_separator = ",";

    // The separators of the user's locale, read at first use.
    static const FormatSettings& user();
};

// The general conversion with 15 significant digits: fixed notation without
// trailing zeros or a trailing decimal separator while the decimal exponent
// lies in -5..14, otherwise mantissa, "E" and the exponent ("1.5E-6",
// "1E15"). Zero gives "0"; NaN "NAN", infinities "INF" and "-INF".
std::string float_to_str(long double value, const FormatSettings& settings = FormatSettings::user());

// Pattern formatting of one section: "0" a digit always written, "#" a
// digit written only when significant, "." the decimal separator, ","
// anywhere turns on thousands separators; other characters before the
// first or after the last placeholder are copied. The integer part gets at
// least as many digits as there are "0" from the first "0" to the decimal
// point; the fraction at most as many as there are placeholders after the
// point, trailing zeros dropped down to the last "0". 0.5 with "#.###"
// gives ".5"; 0 with "#.###" gives "". A value that rounds to zero has no
// sign. NaN and infinities are written as by float_to_str.
std::string format_float(std::string_view pattern, long double value,
                         const FormatSettings& settings = FormatSettings::user());

} // namespace TD::util
