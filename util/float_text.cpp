/*
 * Each finite value becomes a Decimal through to_chars with 18 significant digits; round_to then
 * rounds on those decimal digits and digit_at reads single decimal places out of them.
 * float_to_str lays the digits out in fixed or scientific form. format_float first splits its
 * pattern into prefix, body and suffix, then lays out integer and fraction digits from the body's
 * counts. FormatSettings::user reads the locale once and caches the result in a static.
 */
#include "util/float_text.h"

#include <QLocale>
#include <QString>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace TD::util {

namespace {

// A finite value as decimal digits: value = 0.d1 d2 ... dn x 10^(exponent + 1),
// that is d1.d2...dn x 10^exponent. Zero is the empty digit string.
struct Decimal {
    bool negative = false;
    std::string digits;
    int exponent = 0;
};

Decimal to_decimal(long double value)
{
    Decimal d;
    d.negative = std::signbit(value);
    value = std::fabs(value);
    if (value == 0)
        return d;
    // 18 significant digits, correctly rounded: the precision of the
    // extended values the readouts are computed in.
    char buffer[64];
    // Seventeen digits after the point in scientific form give 18 significant digits: 1234.5
    // becomes "1.23450000000000000e+03", stored as digits "123450000000000000" with exponent 3.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 17);
    (void)ec;
    std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
    std::size_t e = text.find('e');
    for (char c : text.substr(0, e))
        if (c != '.')
            d.digits.push_back(c);
    d.exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
    return d;
}

void strip_trailing_zeros(Decimal& d)
{
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
}

// Keeps the first `keep` digits, rounding half away from zero on the next
// one; keep <= 0 rounds to zero or to one unit of the place before d1.
void round_to(Decimal& d, int keep)
{
    // keep < 0 places the rounding digit more than one place above d1, so the value always rounds
    // to zero.
    if (d.digits.empty() || keep >= static_cast<int>(d.digits.size()))
        return;
    if (keep < 0) {
        d.digits.clear();
        return;
    }
    // A carry can run through all kept digits: "9996" with keep 3 becomes "000", gains a leading
    // '1' and a higher exponent, and ends as "1".
    bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
    d.digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        int i = keep - 1;
        for (; i >= 0; --i) {
            char& c = d.digits[static_cast<std::size_t>(i)];
            if (c == '9') {
                c = '0';
            } else {
                ++c;
                break;
            }
        }
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            d.exponent += 1;
        }
    }
    strip_trailing_zeros(d);
}

// The digit of the decimal place 10^place (place 0: units, -1: tenths).
char digit_at(const Decimal& d, int place)
{
    // d1 sits at place `exponent`, so place p is at index exponent - p; for 12.5 (digits "125",
    // exponent 1), place 0 is index 1, '2'. Places outside the digits read as '0'.
    int index = d.exponent - place;
    if (index < 0 || index >= static_cast<int>(d.digits.size()))
        return '0';
    return d.digits[static_cast<std::size_t>(index)];
}

std::string non_finite(long double value)
{
    if (std::isnan(value))
        return "NAN";
    return value < 0 ? "-INF" : "INF";
}

} // namespace

const FormatSettings& FormatSettings::user()
{
    // The static is initialised only once, on first use. Only an empty decimal point falls back to
    // "."; the thousands separator may stay empty.
    static const FormatSettings settings = [] {
        QLocale locale = QLocale::system();
        FormatSettings s;
        s.decimal_separator = locale.decimalPoint().toStdString();
        s.thousand_separator = locale.groupSeparator().toStdString();
        if (s.decimal_separator.empty())
            s.decimal_separator = ".";
        return s;
    }();
    return settings;
}

std::string float_to_str(long double value, const FormatSettings& settings)
{
    if (!std::isfinite(value))
        return non_finite(value);
    Decimal d = to_decimal(value);
    round_to(d, 15);
    strip_trailing_zeros(d);
    if (d.digits.empty())
        return "0";
    std::string text = d.negative ? "-" : "";
    // 1.5e-6 has exponent -6 and is written as "1.5E-6"; 1e15 has exponent 15 and is written as
    // "1E15".
    if (d.exponent < -5 || d.exponent >= 15) {
        text += d.digits[0];
        if (d.digits.size() > 1)
            text += settings.decimal_separator + d.digits.substr(1);
        text += 'E';
        text += std::to_string(d.exponent);
        return text;
    }
    if (d.exponent < 0) {
        // For 0.00125 (exponent -3), the text is "0" + separator + "00" + "125".
        text += '0' + settings.decimal_separator + std::string(static_cast<std::size_t>(-d.exponent - 1), '0');
        return text + d.digits;
    }
    // Places past the stored digits are padded by digit_at, so 1200 (digits "12", exponent 3) is
    // written as "1200".
    for (int place = d.exponent; place >= 0; --place)
        text += digit_at(d, place);
    if (static_cast<int>(d.digits.size()) > d.exponent + 1)
        text += settings.decimal_separator + d.digits.substr(static_cast<std::size_t>(d.exponent) + 1);
    return text;
}

std::string format_float(std::string_view pattern, long double value, const FormatSettings& settings)
{
    if (!std::isfinite(value))
        return non_finite(value);

    auto is_placeholder = [](char c) { return c == '0' || c == '#'; };
    // The prefix ends at the first of "0#.", and the suffix starts after the last of "0#.,":
    // "$#,##0.00 m" splits into "$", "#,##0.00" and " m".
    std::size_t first = pattern.find_first_of("0#.");
    std::size_t last = pattern.find_last_of("0#.,");
    std::string_view prefix = first == std::string_view::npos ? pattern : pattern.substr(0, first);
    std::string_view suffix = last == std::string_view::npos ? std::string_view() : pattern.substr(last + 1);
    std::string_view body = first == std::string_view::npos ? std::string_view()
                                                            : pattern.substr(first, last - first + 1);

    std::size_t point = body.find('.');
    std::string_view int_part = body.substr(0, point);
    std::string_view frac_part = point == std::string_view::npos ? std::string_view() : body.substr(point + 1);
    bool thousands = body.find(',') != std::string_view::npos;

    int min_int = 0;
    // Counting starts at the first '0': "#,#00" gives min_int 2.
    std::size_t first_zero = int_part.find('0');
    if (first_zero != std::string_view::npos)
        for (char c : int_part.substr(first_zero))
            min_int += is_placeholder(c) ? 1 : 0;
    int max_dec = 0;
    int min_dec = 0;
    // min_dec ends at the position of the last '0': "0.0#0#" gives max_dec 4 and min_dec 3.
    for (char c : frac_part) {
        if (is_placeholder(c)) {
            ++max_dec;
            if (c == '0')
                min_dec = max_dec;
        }
    }

    Decimal d = to_decimal(value);
    // This keeps the digits down to place 10^-max_dec. With digits 2345, exponent 0 and max_dec 2,
    // keep is 3, and the next digit 5 rounds the value up to 2.35.
    round_to(d, d.exponent + 1 + max_dec);
    strip_trailing_zeros(d);

    std::string int_digits;
    // Starting at place 0 at the least gives a value below 1 a units digit. That digit is dropped
    // below unless min_int keeps it, so 0.5 with "#.###" gives ".5".
    for (int place = std::max(d.exponent, 0); place >= 0; --place)
        int_digits += digit_at(d, place);
    // Leading zeros of the integer part go, down to the minimum count.
    std::size_t nonzero = int_digits.find_first_not_of('0');
    int_digits = nonzero == std::string::npos ? std::string() : int_digits.substr(nonzero);
    if (static_cast<int>(int_digits.size()) < min_int)
        int_digits.insert(0, static_cast<std::size_t>(min_int) - int_digits.size(), '0');

    std::string frac_digits;
    for (int place = -1; place >= -max_dec; --place)
        frac_digits += digit_at(d, place);
    while (static_cast<int>(frac_digits.size()) > min_dec && frac_digits.back() == '0')
        frac_digits.pop_back();

    std::string grouped;
    for (std::size_t i = 0; i < int_digits.size(); ++i) {
        // Groups are counted from the right: for "1234567", i = 1 leaves 6 digits, a multiple of
        // 3, so the result is 1,234,567.
        if (thousands && i > 0 && (int_digits.size() - i) % 3 == 0)
            grouped += settings.thousand_separator;
        grouped += int_digits[i];
    }

    // When rounding leaves no digits, the sign is dropped: -0.0004 with "0.00" gives "0.00".
    std::string text = d.negative && !d.digits.empty() ? "-" : "";
    text += prefix;
    text += grouped;
    if (!frac_digits.empty())
        text += settings.decimal_separator + frac_digits;
    text += suffix;
    return text;
}

} // namespace TD::util
