#include <climits>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>

#include "grammar/number_rules.h"
#include "tests/grammar/inputs.h"

using namespace TD::util;
using TD::test::Outcome;
using TD::test::run_rule;

template <class Input>
class NumberRules : public ::testing::Test {};
TYPED_TEST_SUITE(NumberRules, TD::test::InputKinds);

namespace {

template <class T>
struct IntRow {
    const char* input;
    Outcome outcome;
    T value;
};

// Runs each row with the target preset to a nonzero value: integer rules
// leave 0 behind on failure.
template <class Input, template <class> class Rule, class T>
void expect_int_rows(std::initializer_list<IntRow<T>> rows, const char* rule_name)
{
    for (const auto& row : rows) {
        T target = 99;
        EXPECT_EQ(run_rule<Input>(Rule<T>(&target, &blank_set), row.input), row.outcome)
            << rule_name << " over \"" << row.input << "\"";
        EXPECT_EQ(target, row.value) << rule_name << " over \"" << row.input << "\"";
    }
}

struct RealRow {
    const char* input;
    Outcome outcome;
    double value;
};

constexpr double unchanged = -777.0;

// Runs each row with the target preset to `unchanged`: a real that does not
// match leaves its target alone.
template <class Input>
void expect_real_rows(std::initializer_list<RealRow> rows)
{
    for (const RealRow& row : rows) {
        double target = unchanged;
        EXPECT_EQ(run_rule<Input>(RealRule(&target), row.input), row.outcome) << row.input;
        EXPECT_EQ(target, row.value) << row.input;
    }
}

} // namespace

TYPED_TEST(NumberRules, DecimalTakesBlanksOnlyBeforePlus)
{
    expect_int_rows<TypeParam, DecimalRule, int>(
        {
            {"123x", {true, 3}, 123},
            {"+7", {true, 2}, 7},
            {" +7", {true, 3}, 7},
            {"\t\n +7", {true, 5}, 7},
            {" 7", {false, 0}, 0},
            {"+ 7", {false, 0}, 0},
            {"-7", {false, 0}, 0},
            {"x", {false, 0}, 0},
            {"", {false, 0}, 0},
            {"007", {true, 3}, 7},
        },
        "DecimalRule<int>");
}

TYPED_TEST(NumberRules, DecimalWrapsAtTargetWidth)
{
    expect_int_rows<TypeParam, DecimalRule, int>({{"2147483648", {true, 10}, INT_MIN}}, "DecimalRule<int>");
    expect_int_rows<TypeParam, DecimalRule, unsigned>(
        {{"4294967295", {true, 10}, 4294967295u}, {"4294967296", {true, 10}, 0u}}, "DecimalRule<unsigned>");
    expect_int_rows<TypeParam, DecimalRule, short>({{"65537", {true, 5}, short(1)}, {"32768", {true, 5}, short(-32768)}},
                                                   "DecimalRule<short>");
}

TYPED_TEST(NumberRules, SignedTakesMinusThenDecimal)
{
    expect_int_rows<TypeParam, SignedRule, int>(
        {
            {"-42", {true, 3}, -42},
            {"-+5", {true, 3}, -5},
            {"+5", {true, 2}, 5},
            {" -7,", {true, 3}, -7},
            {"- 5", {false, 0}, 0},
            {"-", {false, 0}, 0},
            {" 7", {false, 0}, 0},
            {"+-5", {false, 0}, 0},
            {"--5", {false, 0}, 0},
            {"-2147483648", {true, 11}, INT_MIN},
            {"2147483648", {true, 10}, INT_MIN},
        },
        "SignedRule<int>");
}

TYPED_TEST(NumberRules, SignedWrapsAtTargetWidth)
{
    expect_int_rows<TypeParam, SignedRule, short>(
        {
            {"40000", {true, 5}, short(-25536)},
            {"-32768", {true, 6}, short(-32768)},
            {"-40000", {true, 6}, short(25536)},
        },
        "SignedRule<short>");
    expect_int_rows<TypeParam, SignedRule, unsigned>(
        {
            {"-1", {true, 2}, 4294967295u},
            {"-0", {true, 2}, 0u},
            {"4294967295", {true, 10}, 4294967295u},
            {"-4294967295", {true, 11}, 1u},
        },
        "SignedRule<unsigned>");
}

TYPED_TEST(NumberRules, RealReadsMantissaFractionAndExponent)
{
    expect_real_rows<TypeParam>({
        {"1.5", {true, 3}, 1.5},
        {"-1.5", {true, 4}, -1.5},
        {"-0.5", {true, 4}, -0.5},
        {"-0.25", {true, 5}, -0.25},
        {"2.5e-3", {true, 6}, 0.0025},
        {"1E3", {true, 3}, 1000.0},
        {"1.5e+2x", {true, 6}, 150.0},
        {"+4.75E-2", {true, 8}, 0.0475},
        {" -3", {true, 3}, -3.0},
        {"0.001 1e-09", {true, 5}, 0.001},
        {"1e-09", {true, 5}, 1e-09},
        // Blanks may stand before the exponent's sign, not before its digits.
        {"1e -3", {true, 5}, 0.001},
        {"1e 3", {true, 1}, 1.0},
        // A "." or "e" that no valid part follows is left unread.
        {"5.", {true, 1}, 5.0},
        {"5.x", {true, 1}, 5.0},
        {"1e", {true, 1}, 1.0},
        {"1.5e", {true, 3}, 1.5},
        {"1. 5", {true, 1}, 1.0},
        // The fraction's length is the bytes its DecimalRule consumed.
        {"1. +5", {true, 5}, 1.005},
        // No integer part, no real: the target keeps its value.
        {".5", {false, 0}, unchanged},
        {"-.5", {false, 0}, unchanged},
        {"- 5", {false, 0}, unchanged},
        {"e3", {false, 0}, unchanged},
        {"", {false, 0}, unchanged},
    });
}

TYPED_TEST(NumberRules, RealWithLongFractionReadsItsCorrectValue)
{
    // Fractions of ten or more digits once wrapped in a 32-bit value;
    // accepted text and stops are as for short fractions.
    expect_real_rows<TypeParam>({
        {"0.1234567890123", {true, 15}, 0.1234567890123},
        {"1.23456789012e-15", {true, 17}, 1.23456789012e-15},
        {"0.4294967296", {true, 12}, 0.4294967296},
        {"-3.14159265358979323846;", {true, 23}, -3.14159265358979323846},
        {"0.99999999999999999999", {true, 22}, 1.0},
        {"12.000000000000000000001E2 ", {true, 26}, 1200.0},
        {"0.000000000000000000000000000000000000001", {true, 41}, 1e-39},
    });
    // Fractions longer than the text the exact conversion builds on the
    // stack, and a "+" or blanks before the digits, which count as zeros.
    const std::string zeros(300, '0');
    const std::string past_exponent = "1." + zeros + "5e300";
    const std::string past_end = "7." + zeros + "1";
    const std::string into_range = "0." + zeros + "25e320";
    expect_real_rows<TypeParam>({
        {past_exponent.c_str(), {true, 307}, 1e300},
        {past_end.c_str(), {true, 303}, 7.0},
        {into_range.c_str(), {true, 308}, 2.5e19},
        {"3. +25e-3", {true, 9}, 3.0025e-3},
        {"3.+7", {true, 4}, 3.07},
    });
}

TYPED_TEST(NumberRules, RealIsCorrectlyRoundedOnBothSidesOfTheShortNumberLimits)
{
    // Up to 15 decimal places, digits below 2^53 and a decimal exponent
    // within 22 are read without text conversion; the values either side
    // of those limits must be the same correctly rounded doubles.
    expect_real_rows<TypeParam>({
        {"0.000000000000001", {true, 17}, 1e-15},
        {"0.0000000000000001", {true, 18}, 1e-16},
        {"9.007199254740992", {true, 17}, 9.007199254740992},
        {"9.007199254740993", {true, 17}, 9.007199254740993},
        {"7.20635e-16", {true, 11}, 7.20635e-16},
        {"1.5e21", {true, 6}, 1.5e21},
        {"1.5e22", {true, 6}, 1.5e22},
        {"1.5e-21", {true, 7}, 1.5e-21},
        {"1.5e-22", {true, 7}, 1.5e-22},
        {"2147483647.5", {true, 12}, 2147483647.5},
        {"-0.1", {true, 4}, -0.1},
        {"0.3", {true, 3}, 0.3},
    });
}

TYPED_TEST(NumberRules, RealKeepsIntegerWrapAndExponentRange)
{
    // The integer part folds in 32 bits, as every integer does.
    expect_real_rows<TypeParam>({
        {"4294967296.5", {true, 12}, 0.5},
        {"3000000000.5", {true, 12}, -1294967295.5},
        {"1e400", {true, 5}, std::numeric_limits<double>::infinity()},
        {"-1e400", {true, 6}, -std::numeric_limits<double>::infinity()},
        {"1e-400", {true, 6}, 0.0},
        {"0e400", {true, 5}, 0.0},
    });
}

TYPED_TEST(NumberRules, RealBuildersComposeTheRealExpression)
{
    int integer = 0;
    unsigned fraction = 0;
    int length = 0;
    int exponent = 0;
    const auto fraction_part = make_optional_fraction(make_point_fraction(
        CharRule('.'),
        make_fraction_digits(DecimalRule<unsigned>(&fraction, &blank_set), make_length_action(&length))));
    const auto exponent_part = make_optional_exponent(
        make_exponent(make_char_alternative('e', 'E'), make_signed<int>(&exponent, &blank_set)));
    const auto real = make_real_number(make_mantissa(make_signed<int>(&integer, &blank_set), fraction_part),
                                       exponent_part);
    EXPECT_EQ(run_rule<TypeParam>(real, "-12.0250E-7;"), (Outcome{true, 11}));
    EXPECT_EQ(integer, -12);
    EXPECT_EQ(fraction, 250u);
    EXPECT_EQ(length, 4);
    EXPECT_EQ(exponent, -7);
}

TYPED_TEST(NumberRules, PrefixBuilders)
{
    std::string digits;
    const auto decimal =
        make_decimal_grammar(make_decimal_prefix(make_decimal_blanks(&blank_set)), make_digits_to_string(&digits));
    EXPECT_EQ(run_rule<TypeParam>(decimal, " +12x"), (Outcome{true, 4}));
    EXPECT_EQ(digits, "12");
    EXPECT_EQ(run_rule<TypeParam>(decimal, "34"), (Outcome{true, 2}));
    EXPECT_EQ(digits, "34");
    EXPECT_EQ(run_rule<TypeParam>(decimal, " 34"), (Outcome{false, 0}));

    EXPECT_EQ(run_rule<TypeParam>(make_ref(&blank_set), " \t-5"), (Outcome{true, 3}));
    EXPECT_EQ(run_rule<TypeParam>(make_ref(&blank_set), " 5"), (Outcome{false, 1}));
}

TEST(LengthAction, StoresRangeLength)
{
    const std::string text = "abcdef";
    int length = 0;
    make_length_action(&length)(text.data() + 1, text.data() + 4);
    EXPECT_EQ(length, 3);
}

TEST(RealValue, FractionLengthBeyondDigitsScalesDown)
{
    EXPECT_EQ(real_value(false, 1, "5", 4, 0), 1.0005);
    EXPECT_EQ(real_value(false, 0, "000123", 6, 3), 0.123);
    EXPECT_EQ(real_value(false, 2, "", 0, -3), 0.002);
    EXPECT_EQ(real_value(false, 0, "5", 24, 0), 5e-24); // past 15 places: read from text
    EXPECT_EQ(trailing_digits("  +123"), "123");
    EXPECT_EQ(trailing_digits("9"), "9");
}

namespace {

// A real as text, random in each part: sign, integer digits, fraction,
// exponent, and what follows; mostly well formed, sometimes not.
std::string random_real_text(std::mt19937& random)
{
    const auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const auto digits = [&](int count) {
        std::string d;
        for (int i = 0; i < count; ++i)
            d += static_cast<char>('0' + pick(10));
        return d;
    };
    static const char* const signs[] = {"", "", "", "-", "+", " -", "-+", "- "};
    static const char* const exponent_signs[] = {"", "-", "-", "+", " -", "-+", "+-"};
    static const char* const after[] = {"", "", " ", "F", "fF", "\n", ")", ".", "e", "E5", "x"};
    std::string text = signs[pick(8)];
    text += digits(pick(13));
    if (pick(4) != 0) {
        text += pick(10) == 0 ? ". " : ".";
        text += digits(pick(4) == 0 ? pick(25) : pick(8));
    }
    if (pick(2) != 0) {
        text += pick(2) != 0 ? "e" : "E";
        text += exponent_signs[pick(7)];
        text += digits(pick(4) == 0 ? pick(12) : pick(5));
    }
    text += after[pick(11)];
    // Now and then a byte changed anywhere.
    if (!text.empty() && pick(8) == 0)
        text[static_cast<std::size_t>(pick(static_cast<int>(text.size())))] = "0.-+eE 9"[pick(8)];
    return text;
}

} // namespace

TEST(RealRule, TextInMemoryReadsAsEveryOtherInput)
{
    // Text in memory takes the one-pass reading of the common shapes; a
    // byte vector takes the general one. Both must give the same match,
    // stop and value, to the bit.
    std::mt19937 random(57);
    for (int i = 0; i < 200000; ++i) {
        const std::string text = random_real_text(random);
        double in_memory = unchanged;
        double in_vector = unchanged;
        const Outcome a = run_rule<TD::test::CharPointerInput>(RealRule(&in_memory), text);
        const Outcome b = run_rule<TD::test::ByteVectorInput>(RealRule(&in_vector), text);
        ASSERT_EQ(a, b) << "\"" << text << "\"";
        ASSERT_EQ(std::memcmp(&in_memory, &in_vector, sizeof in_memory), 0)
            << "\"" << text << "\": " << in_memory << " against " << in_vector;
    }
}
