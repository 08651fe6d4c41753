/*
 * Checks that try_str_to_float accepts plain decimal numbers with an optional sign, decimal
 * separator and exponent, using the decimal separator of the given FormatSettings, and refuses
 * every other form. It also checks that str_to_float throws TD::platform::Exception with a message
 * quoting the text, and that it reads back what float_to_str writes.
 */
#include <gtest/gtest.h>
#include <string>

#include "platform/exception.h"
#include "util/float_parse.h"
#include "util/float_text.h"

using namespace TD::util;

namespace {

// Only the first field, the decimal separator, matters to parsing: with dot, "1,5" is refused even
// though "," is dot's second field.
const FormatSettings dot{".", ","};
const FormatSettings comma{",", "."};

struct ReadCase {
    std::string name;
    std::string text;
    long double value;
};

class StrToFloat : public ::testing::TestWithParam<ReadCase> {};

TEST_P(StrToFloat, ReadsTheUsersNumber)
{
    const std::optional<long double> value = try_str_to_float(GetParam().text, dot);
    ASSERT_TRUE(value) << GetParam().text;
    EXPECT_EQ(*value, GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, StrToFloat,
    ::testing::Values(ReadCase{"Integer", "42", 42}, ReadCase{"Negative", "-1.5", -1.5L},
                      ReadCase{"PlusSign", "+2", 2}, ReadCase{"LeadingSeparator", ".5", 0.5L},
                      ReadCase{"TrailingSeparator", "3.", 3}, ReadCase{"Exponent", "1E-9", 1E-9L},
                      ReadCase{"LowerExponent", "2.5e3", 2500}, ReadCase{"ExponentPlus", "1E+15", 1E15L},
                      ReadCase{"Blanks", "  7.25\t", 7.25L}, ReadCase{"Zero", "0", 0}),
    [](const ::testing::TestParamInfo<ReadCase>& case_info) { return case_info.param.name; });

TEST(StrToFloat, RefusesOtherForms)
{
    // The cases cover empty or blank text, a lone sign or separator, an exponent with no digits,
    // hex, named values, inner blanks, trailing junk and a doubled sign. "1E99999" is beyond the
    // range of long double, so the parse counts as a failure rather than giving infinity.
    for (const char* text : {"", " ", "-", ".", "1,5", "1.2.3", "1E", "1E+", "E5", "0x10", "inf", "nan", "1 000",
                             "12abc", "--1", "1E99999"})
        EXPECT_FALSE(try_str_to_float(text, dot)) << text;
}

TEST(StrToFloat, UsesTheSettingsDecimalSeparator)
{
    EXPECT_EQ(try_str_to_float("-2,5", comma), -2.5L);
    EXPECT_FALSE(try_str_to_float("2.5", comma));
}

TEST(StrToFloat, FailureRaisesTheConversionMessage)
{
    try {
        str_to_float("abc", dot);
        FAIL() << "no exception";
    } catch (const TD::platform::Exception& e) {
        EXPECT_STREQ(e.what(), "'abc' is not a valid floating point value");
    }
    EXPECT_EQ(str_to_float("0.125", dot), 0.125L);
}

TEST(StrToFloat, ReadsBackWhatFloatToStrWrote)
{
    // Each value has at most fifteen significant digits, so float_to_str writes it exactly in
    // comma form, and the round trip is compared at double precision.
    for (long double value : {1E-9L, 0.1L, 123456789012345.0L, -2.5E-6L, 1E15L, 3.0L})
        EXPECT_EQ(static_cast<double>(str_to_float(float_to_str(value, comma), comma)), static_cast<double>(value))
            << float_to_str(value, comma);
}

} // namespace
