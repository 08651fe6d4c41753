/*
 * Checks float_to_str and format_float. float_to_str writes fifteen significant digits without
 * trailing zeros, in fixed form for exponents from -5 to 14 and in scientific form with "E"
 * otherwise. format_float lays a value out by a pattern of "0" and "#" digit places with "." and
 * "," markers, and copies any other pattern text through unchanged. Both functions take their
 * separators from a FormatSettings and write NAN, INF and -INF for non-finite values.
 */
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>

#include "util/float_text.h"

using TD::util::float_to_str;
using TD::util::format_float;
using TD::util::FormatSettings;

namespace {

// The first field is the decimal separator and the second the group separator; comma swaps them,
// as the "1.234.567,125" case below shows.
const FormatSettings dot{".", ","};
const FormatSettings comma{",", "."};

} // namespace

TEST(FloatToStr, FifteenSignificantDigitsInFixedOrScientificForm)
{
    struct Case {
        long double value;
        const char* expected;
    };
    // Negative zero prints as "0" with no sign. One third ends in 3, while two thirds ends in 7
    // because its sixteenth digit rounds the fifteenth up.
    const Case cases[] = {
        {0, "0"},
        {-0.0L, "0"},
        {1000, "1000"},
        {-45, "-45"},
        {1.5, "1.5"},
        {0.1, "0.1"},
        {1.0 / 3.0, "0.333333333333333"},
        {2.0 / 3.0, "0.666666666666667"},
        {12.402508551881414, "12.4025085518814"},
        // Fixed down to an exponent of -5, scientific below.
        {0.00001L, "0.00001"},
        {0.000015L, "0.000015"},
        {0.0000015L, "1.5E-6"},
        {-0.0000015L, "-1.5E-6"},
        // Fixed up to fifteen integer digits, scientific from 1E15.
        {999999999999999.0L, "999999999999999"},
        {1e15L, "1E15"},
        {1.25e20L, "1.25E20"},
        // Rounding to fifteen digits can carry into the next power.
        {9999999999999999.0L, "1E16"},
        {0.99999999999999999L, "1"},
        {123456.5L, "123456.5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(float_to_str(c.value, dot), c.expected) << static_cast<double>(c.value);
}

TEST(FloatToStr, UsesTheGivenDecimalSeparator)
{
    EXPECT_EQ(float_to_str(1.5, comma), "1,5");
    EXPECT_EQ(float_to_str(0.0000015L, comma), "1,5E-6");
    EXPECT_EQ(float_to_str(1000, comma), "1000");
}

TEST(FloatToStr, NonFiniteValuesHaveNames)
{
    EXPECT_EQ(float_to_str(std::numeric_limits<double>::quiet_NaN(), dot), "NAN");
    EXPECT_EQ(float_to_str(std::numeric_limits<double>::infinity(), dot), "INF");
    EXPECT_EQ(float_to_str(-std::numeric_limits<double>::infinity(), dot), "-INF");
}

TEST(FormatFloat, OptionalDigitsDropZerosAndRoundAtTheLastPlace)
{
    struct Case {
        const char* pattern;
        long double value;
        const char* expected;
    };
    // A "#" place prints a digit only when needed. With no integer digits the text starts at the
    // separator (".5"), and a value that rounds to zero at the last place gives an empty string:
    // 0.0004 does this with three places, while 0.0005 reaches ".001". A "0" place always prints,
    // so "000" pads 7 to "007". A "," groups the integer part by thousands. -0.0001 rounds to zero
    // and loses its sign.
    const Case cases[] = {
        {"#.###", 1.0, "1"},
        {"#.###", 0.5, ".5"},
        {"#.###", 1234.5678, "1234.568"},
        {"#.###", 12.402508551881414, "12.403"},
        {"#.###", 5.0 / 7.0, ".714"},
        {"#.###", 0, ""},
        {"#.###", 0.0004, ""},
        {"#.###", 0.0005, ".001"},
        {"#.###", -2.5, "-2.5"},
        // Halves of the decimal expansion round away from zero.
        {"#.###", 1.0625, "1.063"},
        {"#.###", -1.0625, "-1.063"},
        {"#.###", 0.9995, "1"},
        {"0.###,", 0, "0"},
        {"0.###,", 0.25, "0.25"},
        {"0.###,", -1500, "-1,500"},
        {"0.###,", 1234567.125, "1,234,567.125"},
        {"0.###,", 999.9999, "1,000"},
        {"0.###,", -0.0001, "0"},
        {"0.00", 0.5, "0.50"},
        {"000", 7, "007"},
        {"#,##0.00", 1234, "1,234.00"},
        {"0", 2.5, "3"},
        {"x = 0.#", 1.25, "x = 1.3"},
        {"0.# um", 1.25, "1.3 um"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(format_float(c.pattern, c.value, dot), c.expected)
            << c.pattern << " " << static_cast<double>(c.value);
}

TEST(FormatFloat, UsesTheGivenSeparators)
{
    EXPECT_EQ(format_float("0.###,", 1234567.125, comma), "1.234.567,125");
    EXPECT_EQ(format_float("#.###", 0.5, comma), ",5");
    // The group separator may be a string of several bytes, and it is inserted whole between digit
    // groups.
    const FormatSettings spaced{",", "\xE2\x80\xAF"};
    EXPECT_EQ(format_float("0.###,", -1500.5, spaced), "-1\xE2\x80\xAF" "500,5");
}

TEST(FormatFloat, NonFiniteValuesHaveNames)
{
    EXPECT_EQ(format_float("0.###,", std::numeric_limits<double>::infinity(), dot), "INF");
    EXPECT_EQ(format_float("#.###", std::numeric_limits<double>::quiet_NaN(), dot), "NAN");
}

TEST(FormatSettings, UserSettingsHaveADecimalSeparator)
{
    // Only checks that the settings returned by user() carry a non-empty decimal separator.
    EXPECT_FALSE(FormatSettings::user().decimal_separator.empty());
}
