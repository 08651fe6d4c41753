/*
 * Checks the integer text helpers: writing covers each type's full range, and text_to_int accepts
 * only an optional single sign followed by digits whose value fits in int, giving nullopt for
 * anything else.
 */
#include <gtest/gtest.h>
#include <optional>
#include <string>

#include "util/int_text.h"

using TD::util::int_to_text;
using TD::util::short_to_text;
using TD::util::text_to_int;
using TD::util::text_to_int_or_zero;
using TD::util::unsigned_to_text;

TEST(IntText, WritesDecimalIntegers)
{
    EXPECT_EQ(int_to_text(0), "0");
    // Written as -2147483647 - 1 because 2147483648 does not fit in int before the minus applies.
    EXPECT_EQ(int_to_text(-2147483647 - 1), "-2147483648");
    EXPECT_EQ(short_to_text(-32768), "-32768");
    EXPECT_EQ(unsigned_to_text(4294967295u), "4294967295");
}

TEST(IntText, ReadsOnlyASignAndDigits)
{
    struct Case {
        const char* text;
        std::optional<int> expected;
    };
    const Case cases[] = {
        {"0", 0},
        {"007", 7},
        {"-4", -4},
        {"+12", 12},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"+", std::nullopt},
        {"+-1", std::nullopt},
        {"a", std::nullopt},
        {"12a", std::nullopt},
        {" 12", std::nullopt},
        {"1.5", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text_to_int(c.text), c.expected) << '"' << c.text << '"';
}

TEST(IntText, NumericEditsReadNonIntegersAsZero)
{
    // Where text_to_int would give nullopt, text_to_int_or_zero gives 0.
    EXPECT_EQ(text_to_int_or_zero("x"), 0);
    EXPECT_EQ(text_to_int_or_zero(""), 0);
    EXPECT_EQ(text_to_int_or_zero("-15"), -15);
}
