#pragma once
// Numbers typed by the user, read back (the reverse of float_text.h): blanks
// around, an optional sign, digits with at most one decimal separator (the
// one of the settings, the user's locale by default) and at least one
// digit, then an optional exponent ("E" or "e", optional sign, digits):
// "1E-9", "-2,5" with a comma separator, " .5 ". Thousands separators,
// hexadecimal and words such as "inf" are refused.
#include <optional>
#include <string_view>

#include "util/float_text.h"

namespace TD::util {

// The value, or nothing for text of another form or a value out of the
// range of long double.
std::optional<long double> try_str_to_float(std::string_view text,
                                            const FormatSettings& settings = FormatSettings::user());

// The value; raises the platform Exception "'<text>' is not a valid
// floating point value" for text that is none.
long double str_to_float(std::string_view text, const FormatSettings& settings = FormatSettings::user());

} // namespace TD::util
