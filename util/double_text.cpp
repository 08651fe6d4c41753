/*
 * Formats with std::to_chars in general form, the shortest text that reads back unchanged; a
 * conversion error gives "0".
 */
#include "util/double_text.h"

#include <charconv>

namespace TD::util {

std::string format_double(double value)
{
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general);
    return error == std::errc() ? std::string(buffer, end) : std::string("0");
}

} // namespace TD::util
