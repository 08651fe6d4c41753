#pragma once
// Doubles written to files: the shortest decimal text (C locale) that reads
// back as the same double, so a value survives any number of writes and
// reads unchanged (9.9999999999999986e-10 is written 9.999999999999999e-10,
// never rounded to 1e-09). Written in the style of printf's %g: fixed while
// the decimal exponent is small, else with an exponent (0.001, 0.0005,
// 1e-09).
#include <string>

namespace TD::util {

// "0" for zero; "inf", "-inf" and "nan" for values that are not finite.
std::string format_double(double value);

} // namespace TD::util
