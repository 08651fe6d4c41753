/*
 * Writes integers as decimal text and parses texts that are exactly one decimal integer.
 */
#include "util/int_text.h"

#include <charconv>

namespace TD::util {

std::string int_to_text(int value)
{
    return std::to_string(value);
}

std::string short_to_text(short value)
{
    return std::to_string(value);
}

std::string unsigned_to_text(unsigned value)
{
    return std::to_string(value);
}

std::optional<int> text_to_int(std::string_view text)
{
    // from_chars takes no '+'; a lone sign or a sign followed by another
    // sign is no number.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && (text.front() == '-' || text.front() == '+'))
            return std::nullopt;
    }
    int value = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    auto [end, ec] = std::from_chars(first, last, value);
    // "12a" stops at 'a', so end != last. "99999999999" gives result_out_of_range. "+" leaves an
    // empty text, which first == last refuses.
    if (ec != std::errc() || end != last || first == last)
        return std::nullopt;
    return value;
}

int text_to_int_or_zero(std::string_view text)
{
    // Any refused text, empty included, counts as 0.
    return text_to_int(text).value_or(0);
}

} // namespace TD::util
