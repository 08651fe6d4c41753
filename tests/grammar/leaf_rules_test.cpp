/*
 * Runs each leaf rule over the three input kinds and checks its matched flag and stop, given as an
 * offset from first, against tables of rows. Because the tests are typed, every row has to give
 * the same outcome for a pointer, a byte-vector iterator and a file iterator. Compile-time asserts
 * pin down which bytes count as blanks. A single untyped test checks that a file-backed rule stops
 * at last rather than reading past the end of the file.
 */
#include <gtest/gtest.h>
#include <string>

#include "grammar/leaf_rules.h"
#include "grammar/quoted_string_rule.h"
#include "tests/grammar/inputs.h"

using namespace TD::util;
using TD::test::expect_cases;
using TD::test::Outcome;
using TD::test::run_rule;

// The shared tables are built at compile time: no reader thread can see
// them half-made.
static_assert(blank_set.table[' '] && blank_set.table['\t'] && blank_set.table['\r'] && blank_set.table['\n']);
// Vertical tab, form feed, NUL and 0xA0 are outside the blank set, so the SpaceRule row "\v\f"
// stops at 0 and "\xA0 " never reaches its space.
static_assert(!blank_set.table['\v'] && !blank_set.table['\f'] && !blank_set.table[0] && !blank_set.table[0xA0]);
// The detail table must equal the set's table at compile time, so any code that uses either name
// sees the same blank class.
static_assert(grammar_detail::blank_table == blank_set.table);

// The fixture is empty; it exists only so TYPED_TEST_SUITE can build each test once for every type
// in InputKinds, which makes three runs per test.
template <class Input>
class LeafRules : public ::testing::Test {};
TYPED_TEST_SUITE(LeafRules, TD::test::InputKinds);

TYPED_TEST(LeafRules, LiteralComparesWholeKeywordCaseSensitively)
{
    // A literal needs all six bytes in order and leaves whatever follows, so "ENDLIBX" stops at 6.
    // A prefix, a mismatch, a difference in case or a leading blank fails at offset 0, not at the
    // byte that differed.
    expect_cases<TypeParam>(LiteralRule("ENDLIB"),
                            {
                                {"ENDLIB", true, 6},
                                {"ENDLIBX", true, 6},
                                {"ENDL", false, 0},
                                {"ENDLIX", false, 0},
                                {"endlib", false, 0},
                                {" ENDLIB", false, 0},
                                {"", false, 0},
                            },
                            "LiteralRule(ENDLIB)");
    // An empty literal consumes nothing on "x" but fails on empty input, so here even a
    // zero-length literal needs at least one byte left.
    expect_cases<TypeParam>(LiteralRule(""), {{"x", true, 0}, {"", false, 0}}, "LiteralRule(\"\")");
    // 0xC8 has to compare equal whether the iterator yields char or unsigned char.
    expect_cases<TypeParam>(LiteralRule("\xC8X"), {{"\xC8X", true, 2}, {"HX", false, 0}}, "LiteralRule(high)");
}

TYPED_TEST(LeafRules, SpaceTakesLongestBlankRun)
{
    // SpaceRule never fails. On a non-blank first byte, or on empty input, it matches with length
    // 0.
    expect_cases<TypeParam>(SpaceRule{},
                            {
                                {" \t\r\nX", true, 4},
                                {"X", true, 0},
                                {"", true, 0},
                                {"  ", true, 2},
                                {"\v\f", true, 0},
                                {"\xA0 ", true, 0},
                            },
                            "SpaceRule");
}

TYPED_TEST(LeafRules, CharMatchesOneEqualByte)
{
    // CharRule consumes exactly one byte, and only when that byte is equal to its own.
    expect_cases<TypeParam>(CharRule('a'), {{"a", true, 1}, {"ab", true, 1}, {"b", false, 0}, {"", false, 0}},
                            "CharRule(a)");
    expect_cases<TypeParam>(CharRule('\xE9'), {{"\xE9", true, 1}, {"i", false, 0}}, "CharRule(0xE9)");
}

TYPED_TEST(LeafRules, CharSetTakesLongestMemberRun)
{
    // Empty and null sets both match zero bytes rather than failing, just as a set with no member
    // at the first byte does.
    expect_cases<TypeParam>(CharSetRule(""), {{"abc", true, 0}, {"", true, 0}}, "CharSetRule(\"\")");
    expect_cases<TypeParam>(CharSetRule(nullptr), {{"abc", true, 0}}, "CharSetRule(null)");
    expect_cases<TypeParam>(CharSetRule("ab"), {{"abba c", true, 4}, {"\xC8", true, 0}, {"", true, 0}},
                            "CharSetRule(ab)");
    // The set's order does not matter: "\xFF\xC8x" takes both high bytes and stops at 2.
    expect_cases<TypeParam>(CharSetRule("\xC8\xFF"), {{"\xFF\xC8x", true, 2}, {"x", true, 0}},
                            "CharSetRule(high bytes)");
}

TYPED_TEST(LeafRules, RunRulesNeedOneClassByte)
{
    // Only the four blank bytes end a word, so ';' is part of it and "abc;def ghi" stops at 7. A
    // blank first byte or empty input makes the rule fail.
    expect_cases<TypeParam>(WordRule{},
                            {
                                {"abc;def ghi", true, 7},
                                {"abc\tx", true, 3},
                                {"abc\rx", true, 3},
                                {"abc\nx", true, 3},
                                {"\x80\xFF", true, 2},
                                {" abc", false, 0},
                                {"\tabc", false, 0},
                                {"", false, 0},
                            },
                            "WordRule");
    expect_cases<TypeParam>(DigitsRule{}, {{"0123a", true, 4}, {"9", true, 1}, {"a1", false, 0}, {"+1", false, 0}, {"", false, 0}},
                            "DigitsRule");
    expect_cases<TypeParam>(IdentifierRule{},
                            {{"Ab_9-x", true, 4}, {"_", true, 1}, {"z9Z", true, 3}, {"-a", false, 0}, {"", false, 0}},
                            "IdentifierRule");
    // Both "until" rules need at least one byte before their stop byte. A quote or newline at
    // offset 0 fails.
    expect_cases<TypeParam>(UntilQuoteRule{},
                            {{"abc", true, 3}, {"ab\"c", true, 2}, {"\"abc", false, 0}, {"", false, 0}},
                            "UntilQuoteRule");
    // '\r' is not a stop byte: "a b\r\nc" takes the '\r' and stops at the '\n', offset 4.
    expect_cases<TypeParam>(UntilNewlineRule{},
                            {{"ab", true, 2}, {"a b\r\nc", true, 4}, {"\nab", false, 0}, {"", false, 0}},
                            "UntilNewlineRule");
}

TYPED_TEST(LeafRules, EmptyAndRefRules)
{
    expect_cases<TypeParam>(EmptyRule{}, {{"abc", true, 0}, {"", true, 0}}, "EmptyRule");
    // RefRule parses through the pointed-to rule, so blank_set and keyword must outlive it. Here
    // both do, one as a global and one as a local.
    expect_cases<TypeParam>(RefRule<CharSetRule>(&blank_set), {{"  x", true, 2}, {"x", true, 0}},
                            "RefRule(blank_set)");
    const LiteralRule keyword("UNITS");
    expect_cases<TypeParam>(RefRule<LiteralRule>(&keyword), {{"UNITS 1", true, 5}, {"UNIT", false, 0}},
                            "RefRule(UNITS)");
}

TYPED_TEST(LeafRules, AnyCharStoresTheByte)
{
    // The rule writes into target only when it matches; the empty-input case checks that '?'
    // survives a failure.
    char target = '?';
    EXPECT_EQ(run_rule<TypeParam>(AnyCharRule(&target), "|x"), (Outcome{true, 1}));
    EXPECT_EQ(target, '|');
    target = '?';
    EXPECT_EQ(run_rule<TypeParam>(AnyCharRule(&target), ""), (Outcome{false, 0}));
    EXPECT_EQ(target, '?');
}

TYPED_TEST(LeafRules, QuotedStringAssignsInsideBeforeClosingQuote)
{
    struct Row {
        const char* input;
        Outcome outcome;
        const char* target_after;
    };
    // Each row gives the parse outcome and the target after it. "\"\"" fails at 1 with target
    // "old": an empty inside does not match, so nothing is assigned.
    const Row rows[] = {
        {"\"7.3\" more", {true, 5}, "7.3"},
        {"\"a b\nc\"", {true, 7}, "a b\nc"},
        // The inside matched, so the target is written although the
        // closing quote is missing; the stop is where that quote was due.
        {"\"7.3", {false, 4}, "7.3"},
        {"\"\"", {false, 1}, "old"},
        {"x\"a\"", {false, 0}, "old"},
        {"", {false, 0}, "old"},
    };
    for (const Row& row : rows) {
        // Resetting the target for each row lets a failure that left it untouched show up as
        // "old".
        std::string target = "old";
        EXPECT_EQ(run_rule<TypeParam>(QuotedStringRule(&target), row.input), row.outcome) << row.input;
        EXPECT_EQ(target, row.target_after) << row.input;
    }
}

// This test is untyped because it concerns only File64 bounds. "ENDL" is four bytes, shorter than
// the six-byte keyword.
TEST(FileLeafRules, RuleNeverReadsPastTheEndOfTheFile)
{
    // A keyword longer than the file fails cleanly: the rule stops at
    // `last` instead of asking the file for a byte past its size (which
    // would throw "file seek error").
    TD::test::FileInput input("ENDL");
    EXPECT_NO_THROW({
        auto m = LiteralRule("ENDLIB").parse(input.first(), input.last());
        EXPECT_FALSE(m.matched);
        EXPECT_EQ(m.stop, input.first());
    });
    // WordRule has no blank to stop at, so it has to end exactly at last.
    EXPECT_NO_THROW({
        auto m = WordRule{}.parse(input.first(), input.last());
        EXPECT_TRUE(m.matched);
        EXPECT_EQ(m.stop, input.last());
    });
}
