#include "grammar/number_rules.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>

namespace TD::util {

namespace {

// The formula evaluated in long double: the path for values that decimal
// text cannot carry directly (an integer part that wrapped negative) and
// for results outside the double range.
long double formula_value(int integer, std::string_view digits, int fraction_length, int exponent)
{
    long double fraction = 0;
    for (char c : digits)
        fraction = fraction * 10 + (c - '0');
    fraction /= std::pow(10.0L, static_cast<long double>(fraction_length));
    return (integer + fraction) * std::pow(10.0L, static_cast<long double>(exponent));
}

double to_double(long double v)
{
    constexpr long double largest = std::numeric_limits<double>::max();
    if (v > largest)
        return std::numeric_limits<double>::infinity();
    if (v < -largest)
        return -std::numeric_limits<double>::infinity();
    return static_cast<double>(v);
}

// Writes "integer.000digits e exponent" at `out`, with zeros for the bytes
// of the fraction before its digits, and gives the end. `out` has room for
// text_room(fraction_length) bytes.
constexpr std::size_t text_room(int fraction_length)
{
    return static_cast<std::size_t>(fraction_length) + 32;
}

char* write_decimal(char* out, int integer, std::string_view digits, int fraction_length, int exponent)
{
    out = std::to_chars(out, out + 12, integer).ptr;
    if (fraction_length > 0) {
        *out++ = '.';
        const std::size_t zeros = static_cast<std::size_t>(fraction_length) - digits.size();
        std::memset(out, '0', zeros);
        out += zeros;
        if (!digits.empty())
            std::memcpy(out, digits.data(), digits.size());
        out += digits.size();
    }
    *out++ = 'e';
    return std::to_chars(out, out + 12, exponent).ptr;
}

// Exactly representable powers of ten: a product or quotient of an integer
// below 2^53 and one of these is one correctly rounded operation.
constexpr double exact_powers_of_ten[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                          1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

constexpr std::uint64_t exact_integer_powers_of_ten[] = {
    1u, 10u, 100u, 1000u, 10000u, 100000u, 1000000u, 10000000u, 100000000u, 1000000000u, 10000000000u,
    100000000000u, 1000000000000u, 10000000000000u, 100000000000000u, 1000000000000000u};

// The common case without text conversion: the digits of a number of at
// most 15 decimal places form an integer below 2^53 and the decimal
// exponent is within +-22. False when the number is outside that case.
bool fast_value(int integer, std::string_view digits, int fraction_length, int exponent, double& value)
{
    constexpr std::uint64_t limit = std::uint64_t{1} << 53;
    if (integer < 0 || fraction_length > 15)
        return false;
    const std::uint64_t scale = exact_integer_powers_of_ten[fraction_length];
    if (static_cast<std::uint64_t>(integer) > limit / scale)
        return false;
    std::uint64_t m = static_cast<std::uint64_t>(integer) * scale;
    std::uint64_t f = 0;
    for (char c : digits)
        f = f * 10 + static_cast<std::uint64_t>(c - '0');
    m += f;
    const long long e = static_cast<long long>(exponent) - fraction_length;
    if (m > limit || e < -22 || e > 22)
        return false;
    const double mantissa = static_cast<double>(m);
    value = e < 0 ? mantissa / exact_powers_of_ten[-e] : mantissa * exact_powers_of_ten[e];
    return true;
}

} // namespace

std::string_view trailing_digits(std::string_view consumed)
{
    std::size_t start = consumed.size();
    while (start > 0 && consumed[start - 1] >= '0' && consumed[start - 1] <= '9')
        --start;
    return consumed.substr(start);
}

namespace number_detail {

bool quick_real(const char* first, const char* last, double& value, const char*& stop)
{
    const auto digit = [last](const char* p) { return p != last && *p >= '0' && *p <= '9'; };
    const char* p = first;
    const bool negative = p != last && *p == '-';
    if (negative)
        ++p;
    const char* const integer_start = p;
    std::uint64_t integer = 0;
    while (digit(p))
        integer = integer * 10 + static_cast<std::uint64_t>(*p++ - '0');
    const auto integer_digits = p - integer_start;
    if (integer_digits == 0 || integer_digits > 9)
        return false;

    const char* fraction = p;
    std::uint64_t fraction_value = 0;
    if (p != last && *p == '.') {
        if (!digit(p + 1))
            return false;
        fraction = ++p;
        while (digit(p))
            fraction_value = fraction_value * 10 + static_cast<std::uint64_t>(*p++ - '0');
    }
    const auto fraction_length = static_cast<int>(p - fraction);

    int exponent = 0;
    if (p != last && (*p == 'e' || *p == 'E')) {
        const char* e = p + 1;
        const bool negative_exponent = e != last && *e == '-';
        if (e != last && (*e == '-' || *e == '+'))
            ++e;
        const char* const digits = e;
        // Folded without overflow whatever the length, checked after.
        std::uint32_t magnitude = 0;
        while (digit(e))
            magnitude = magnitude * 10 + static_cast<std::uint32_t>(*e++ - '0');
        if (e == digits || e - digits > 4)
            return false;
        exponent = negative_exponent ? -static_cast<int>(magnitude) : static_cast<int>(magnitude);
        p = e;
    }

    // As fast_value: at most 15 decimal places of an integer below 2^53 and
    // a decimal exponent within 22 take one exact operation.
    // (With at most 15 digits in all, the integer and the mantissa are
    // below 10^15 and so within its limits.)
    const int scale = exponent - fraction_length;
    if (integer_digits + fraction_length <= 15 && scale >= -22 && scale <= 22) {
        const std::uint64_t m = integer * exact_integer_powers_of_ten[fraction_length] + fraction_value;
        const double mantissa = static_cast<double>(m);
        const double v = scale < 0 ? mantissa / exact_powers_of_ten[-scale] : mantissa * exact_powers_of_ten[scale];
        value = negative ? -v : v;
        stop = p;
        return true;
    }
    value = real_value(negative, static_cast<int>(integer),
                       std::string_view(fraction, static_cast<std::size_t>(fraction_length)), fraction_length,
                       exponent);
    stop = p;
    return true;
}

} // namespace number_detail

double real_value(bool negative, int integer, std::string_view fraction_digits, int fraction_length,
                  int exponent)
{
    if (fraction_length < static_cast<int>(fraction_digits.size()))
        fraction_length = static_cast<int>(fraction_digits.size());

    double value = 0;
    bool done = fast_value(integer, fraction_digits, fraction_length, exponent, value);
    if (!done && integer >= 0) {
        // Write the number out as decimal text and let the correctly
        // rounding conversion read it; on the stack unless the fraction
        // is very long.
        char small[256];
        std::string large;
        char* text = small;
        if (text_room(fraction_length) > sizeof small) {
            large.resize(text_room(fraction_length));
            text = large.data();
        }
        char* const end = write_decimal(text, integer, fraction_digits, fraction_length, exponent);
        auto [stop, ec] = std::from_chars(text, end, value);
        done = ec == std::errc{} && stop == end;
    }
    if (!done)
        value = to_double(formula_value(integer, fraction_digits, fraction_length, exponent));
    return negative ? -value : value;
}

} // namespace TD::util
