/*
 * Checks the text against the accepted number form and, in the same pass, rebuilds it in C
 * notation in `plain`, so that std::from_chars can do the conversion and the rounding.
 * str_to_float turns a refusal by try_str_to_float into an exception.
 */
#include "util/float_parse.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <string>

#include "platform/exception.h"

namespace TD::util {

namespace {

bool is_blank(char c)
{
    return c == ' ' || c == '\t';
}

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

std::optional<long double> try_str_to_float(std::string_view text, const FormatSettings& settings)
{
    while (!text.empty() && is_blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back()))
        text.remove_suffix(1);
    // Rebuild the number in the C form ('.' as separator) while checking it.
    std::string plain;
    std::size_t i = 0;
    // A '+' is checked but not copied, since std::from_chars does not accept a leading plus.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-')
            plain += '-';
        ++i;
    }
    int digits = 0;
    while (i < text.size() && is_digit(text[i])) {
        plain += text[i++];
        ++digits;
    }
    // Both arms are views: a std::string arm would make the view point into
    // a temporary copy that is gone before the view is read.
    const std::string_view separator = settings.decimal_separator.empty()
                                           ? std::string_view(".")
                                           : std::string_view(settings.decimal_separator);
    // The separator is compared as a whole and may be longer than one character; "-2,5" with ","
    // becomes "-2.5" in `plain`.
    if (text.substr(i, separator.size()) == separator) {
        i += separator.size();
        plain += '.';
        while (i < text.size() && is_digit(text[i])) {
            plain += text[i++];
            ++digits;
        }
    }
    // Digits on both sides of the separator count together, so ".5" and "5." pass while "." or "-"
    // alone are refused.
    if (digits == 0)
        return std::nullopt;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        plain += 'e';
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            plain += text[i++];
        int exponent_digits = 0;
        while (i < text.size() && is_digit(text[i])) {
            plain += text[i++];
            ++exponent_digits;
        }
        if (exponent_digits == 0)
            return std::nullopt;
    }
    // Anything left, such as a thousands separator, a second separator or a letter, refuses the
    // text.
    if (i != text.size())
        return std::nullopt;
    long double value = 0;
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    // A value past the range of long double makes std::from_chars report an error, which gives
    // nothing rather than an infinity.
    if (error != std::errc() || end != plain.data() + plain.size())
        return std::nullopt;
    return value;
}

long double str_to_float(std::string_view text, const FormatSettings& settings)
{
    if (const std::optional<long double> value = try_str_to_float(text, settings))
        return *value;
    throw platform::Exception("'" + std::string(text) + "' is not a valid floating point value");
}

} // namespace TD::util
