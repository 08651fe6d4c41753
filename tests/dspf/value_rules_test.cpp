#include <gtest/gtest.h>
#include <string>

#include "dspf/value_rules.h"
#include "tests/dspf/dspf_support.h"

using namespace TD::Lithoscan;
using TD::test::parse_text;
using TD::test::Stop;

namespace {

TEST(DspfScaleSuffix, EachOfTheFourteenLettersGivesItsMultiplier)
{
    struct Row {
        char letter;
        double multiplier;
    };
    const Row rows[] = {
        {'a', 1e-18}, {'A', 1e-18}, {'f', 1e-15}, {'F', 1e-15}, {'p', 1e-12}, {'P', 1e-12}, {'n', 1e-9},
        {'N', 1e-9},  {'u', 1e-6},  {'U', 1e-6},  {'m', 1e-3},  {'k', 1e3},   {'K', 1e3},   {'M', 1e6},
    };
    for (const Row& row : rows) {
        double multiplier = 0;
        const std::string text{row.letter, 'x'};
        EXPECT_EQ(parse_text(DspfScaleSuffixRule(&multiplier), text), (Stop{true, 1})) << row.letter;
        EXPECT_EQ(multiplier, row.multiplier) << row.letter;
    }
}

TEST(DspfScaleSuffix, AnyOtherByteFailsAndStillWritesOne)
{
    const std::string texts[] = {"g", "G", "O", "x", " f", "e", "", std::string(1, '\0'), "\xB5"};
    for (const std::string& text : texts) {
        double multiplier = 7;
        EXPECT_EQ(parse_text(DspfScaleSuffixRule(&multiplier), text), (Stop{false, 0})) << '"' << text << '"';
        EXPECT_EQ(multiplier, 1.0) << '"' << text << '"';
    }
}

// A value as the lines read it: number, scale letter, unit letter.
TEST(DspfValue, NumberScaleAndUnitReadOneDirectlyAfterTheOther)
{
    constexpr double unchanged = -7.0;
    struct Row {
        const char* text;
        char unit;
        Stop stop;
        double number;
        double multiplier;
    };
    const Row rows[] = {
        {"2f", 'F', {true, 2}, 2, 1e-15},
        {"2fF", 'F', {true, 3}, 2, 1e-15},
        // "F" right after the number is femto; the unit only as a second F.
        {"3F", 'F', {true, 2}, 3, 1e-15},
        {"2FF", 'F', {true, 3}, 2, 1e-15},
        {"1.5e-15", 'F', {true, 7}, 1.5e-15, 1.0},
        {"1.5e-15F", 'F', {true, 8}, 1.5e-15, 1e-15},
        {"4M", 'O', {true, 2}, 4, 1e6},
        {"4m", 'O', {true, 2}, 4, 1e-3},
        {"10kO", 'O', {true, 4}, 10, 1e3},
        // A blank ends the value.
        {"10 k", 'O', {true, 2}, 10, 1.0},
        {"1.5 PF", 'F', {true, 3}, 1.5, 1.0},
        // m is milli: "meg" is no mega, and "eg" stays.
        {"5meg", 'O', {true, 2}, 5, 1e-3},
        {"0.5pF", 'F', {true, 5}, 0.5, 1e-12},
        // A lower-case unit is not the unit: it stays for the line.
        {"0.5pf", 'F', {true, 4}, 0.5, 1e-12},
        {"7aO", 'O', {true, 3}, 7, 1e-18},
        {"-1.5", 'F', {true, 4}, -1.5, 1.0},
        {"-0.25", 'F', {true, 5}, -0.25, 1.0},
        {".5", 'F', {false, 0}, unchanged, 1.0},
        {"5.", 'F', {true, 1}, 5, 1.0},
        {"5.f", 'F', {true, 1}, 5, 1.0},
        {"0.12345678901234", 'F', {true, 16}, 0.12345678901234, 1.0},
        {"36.2567", 'O', {true, 7}, 36.2567, 1.0},
        {"7.20635e-16", 'F', {true, 11}, 7.20635e-16, 1.0},
        // Past the range of a double, before or after the scale letter: no
        // value, as "inf" is none, and both targets as they were.
        {"inf", 'F', {false, 0}, unchanged, 1.0},
        {"1e309", 'F', {false, 0}, unchanged, 1.0},
        {"1e309PF", 'F', {false, 0}, unchanged, 1.0},
        {"-1e309", 'F', {false, 0}, unchanged, 1.0},
        {"1e2147483647", 'O', {false, 0}, unchanged, 1.0},
        {"1e308k", 'O', {false, 0}, unchanged, 1.0},
        {"-1.7e308M", 'O', {false, 0}, unchanged, 1.0},
        // The largest double and an underflow to zero are values.
        {"1.7976931348623157e308", 'O', {true, 22}, 1.7976931348623157e308, 1.0},
        {"1e308a", 'F', {true, 6}, 1e308, 1e-18},
        {"1e-400", 'F', {true, 6}, 0.0, 1.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        double number = unchanged;
        double multiplier = 1.0;
        EXPECT_EQ(parse_text(make_dspf_value(&number, &multiplier, row.unit), row.text), row.stop);
        EXPECT_EQ(number, row.number);
        EXPECT_EQ(multiplier, row.multiplier);
    }
}

} // namespace
