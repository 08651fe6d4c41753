/*
 * Tests the generic grammar combinators: sequence, alternative, optional, not, repeat and action
 * rules, plus the keyword builders. A typed suite runs each test once for every input kind in
 * TD::test::InputKinds. expect_cases runs a rule on each string and compares an Outcome of matched
 * flag and stop offset, while run_rule does a single run. The cases pin down the stop that a
 * failed composite reports, which is the stop of its failing part, and check that actions write
 * their targets only on a match.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "grammar/actions.h"
#include "grammar/builders.h"
#include "grammar/composite_rules.h"
#include "grammar/leaf_rules.h"
#include "grammar/number_rules.h"
#include "tests/grammar/inputs.h"

using namespace TD::util;
using TD::test::expect_cases;
using TD::test::Outcome;
using TD::test::run_rule;

namespace {
// This value is passed as the maximum count for repeats with no upper limit, the {n,} cases.
constexpr std::uint32_t unbounded = 0xffffffffu;
}

template <class Input>
class CompositeRules : public ::testing::Test {};
// Each TYPED_TEST below is instantiated once for every type in InputKinds, as TypeParam.
TYPED_TEST_SUITE(CompositeRules, TD::test::InputKinds);

TYPED_TEST(CompositeRules, SequenceReportsStopOfFailingPart)
{
    // The value 7 marks an unwritten target until a run matches.
    unsigned version = 7;
    const auto rule = make_keyword_uint(make_keyword_blank(make_keyword(space_rule, "VERSION"), space_rule),
                                        make_signed<unsigned>(&version, &blank_set));
    // Leading blanks are skipped and a newline counts as a blank, so "  VERSION\n3 x" stops at 11,
    // after the 3. "VERSION x" stops at 8, just past the keyword's blank, where the number failed.
    expect_cases<TypeParam>(rule,
                            {
                                {"VERSION 600", true, 11},
                                {"  VERSION\n3 x", true, 11},
                                // The number failed, after the keyword and its blanks.
                                {"VERSION x", false, 8},
                                {"VERSION", false, 7},
                                // The keyword failed: its own first, after the empty blank run.
                                {"VERSIO 1", false, 0},
                                {"", false, 0},
                            },
                            "VERSION number");
    run_rule<TypeParam>(rule, "VERSION 600");
    EXPECT_EQ(version, 600u);
}

// Branch 1 is the left operand and branch 2 the right. Because the right operand is tried last, a
// failed match leaves the branch at 2. "eE" takes only the left e and stops at 1.
TYPED_TEST(CompositeRules, AlternativeRecordsBranch)
{
    struct Row {
        const char* input;
        Outcome outcome;
        int branch;
    };
    const Row rows[] = {
        {"e", {true, 1}, 1},
        {"E", {true, 1}, 2},
        {"eE", {true, 1}, 1},
        {"x", {false, 0}, 2},
        {"", {false, 0}, 2},
    };
    for (const Row& row : rows) {
        const auto rule = make_char_alternative('e', 'E');
        EXPECT_EQ(run_rule<TypeParam>(rule, row.input), row.outcome) << row.input;
        EXPECT_EQ(rule.branch, row.branch) << row.input;
    }
    // The right operand's failure is reported: here after its first part.
    expect_cases<TypeParam>(AlternativeRule(CharRule('a'), SequenceRule(CharRule('b'), CharRule('c'))),
                            {{"bx", false, 1}, {"bc", true, 2}}, "a | bc");
}

TYPED_TEST(CompositeRules, OptionalAndNot)
{
    // An optional rule always matches: without the operand it stops at 0.
    expect_cases<TypeParam>(OptionalRule(CharRule('a')), {{"b", true, 0}, {"ab", true, 1}, {"", true, 0}},
                            "optional a");
    // A partly matched operand consumes nothing.
    expect_cases<TypeParam>(OptionalRule(LiteralRule("ab")), {{"ax", true, 0}}, "optional ab");
    // NotRule never consumes. It matches at 0 exactly when its operand fails, including on empty
    // input.
    expect_cases<TypeParam>(NotRule(CharRule('a')), {{"a", false, 0}, {"b", true, 0}, {"", true, 0}}, "not a");
}

// A separator that matched stays consumed when the loop goes on: "a,a," stops at 4. At the maximum
// count the loop ends before the separator, so "a,a,a" with max 2 stops at 3.
TYPED_TEST(CompositeRules, RepeatCountsMatchedBodiesAndKeepsMatchedSeparator)
{
    auto repeat = [](std::uint32_t min, std::uint32_t max) {
        return make_repeat(CharRule('a'), CharRule(','), min, max);
    };
    expect_cases<TypeParam>(repeat(0, unbounded),
                            {
                                {"a,a,ab", true, 5},
                                {"a,a,", true, 4},
                                {"a,a,b", true, 4},
                                {"aa", true, 1},
                                {"b", true, 0},
                                {"", true, 0},
                            },
                            "a{0,} sep ,");
    expect_cases<TypeParam>(repeat(1, unbounded), {{"b", false, 0}, {"", false, 0}, {"a", true, 1}},
                            "a{1,} sep ,");
    // With min 2, "a" fails at stop 1: after the first body there is no separator left.
    expect_cases<TypeParam>(repeat(2, unbounded), {{"a", false, 1}, {"a,a", true, 3}}, "a{2,} sep ,");
    // Not enough bodies: the stop of the failing body, after the separator.
    expect_cases<TypeParam>(repeat(3, unbounded), {{"a,a,b", false, 4}}, "a{3,} sep ,");
    expect_cases<TypeParam>(repeat(0, 2), {{"a,a,a", true, 3}}, "a{0,2} sep ,");
    expect_cases<TypeParam>(repeat(0, 0), {{"a", true, 0}}, "a{0,0} sep ,");
}

// With min 5 above max 3, the loop ends at 3 bodies, which is below the minimum, so the match
// fails at stop 0.
TYPED_TEST(CompositeRules, RepeatOfEmptyMatchesEndsWithTheResultOfTheFullLoop)
{
    // Bodies and separators that match empty would repeat unchanged until
    // the count reaches max; the result is that of running them all.
    expect_cases<TypeParam>(make_repeat(EmptyRule{}, EmptyRule{}, 0, unbounded), {{"abc", true, 0}}, "empty{0,}");
    expect_cases<TypeParam>(make_repeat(EmptyRule{}, EmptyRule{}, 5, unbounded), {{"abc", true, 0}}, "empty{5,}");
    expect_cases<TypeParam>(make_repeat(EmptyRule{}, EmptyRule{}, 5, 3), {{"abc", false, 0}}, "empty{5,3}");
    const auto maybe_a = OptionalRule(CharRule('a'));
    // On "ab" the body takes "a" and then matches empty twice, reaching three bodies at stop 1.
    expect_cases<TypeParam>(make_repeat(maybe_a, EmptyRule{}, 3, unbounded),
                            {
                                {"ab", true, 1},
                                // At the end of input the loop ends first: one body only.
                                {"a", false, 1},
                                {"", false, 0},
                            },
                            "(a?){3,} no sep");
    // An empty first body does not end the loop: the separator may move on.
    expect_cases<TypeParam>(make_repeat(maybe_a, OptionalRule(CharRule(',')), 0, unbounded),
                            {{",a", true, 2}, {"a,aXYZ", true, 3}}, "(a?){0,} sep ,?");
}

// The push_back action runs only after WordRule matches. A word cannot start with a blank, so " x"
// adds nothing.
TYPED_TEST(CompositeRules, ActionRunsOnlyOnMatch)
{
    std::vector<std::string> words;
    const auto word = ActionRule(WordRule{}, make_push_back_action(&words));
    EXPECT_EQ(run_rule<TypeParam>(word, "ab cd"), (Outcome{true, 2}));
    EXPECT_EQ(run_rule<TypeParam>(word, " x"), (Outcome{false, 0}));
    EXPECT_EQ(words, (std::vector<std::string>{"ab"}));

    words.clear();
    // The space separator takes "\t " as one run and also the trailing "\n", so the stop is 10,
    // the whole input.
    EXPECT_EQ(run_rule<TypeParam>(make_repeat(word, space_rule, 0, unbounded), "a bb\t ccc\n"),
              (Outcome{true, 10}));
    EXPECT_EQ(words, (std::vector<std::string>{"a", "bb", "ccc"}));
}

TYPED_TEST(CompositeRules, CopyActionCollectsEachValue)
{
    int value = 0;
    std::vector<int> xs;
    // The signed rule writes into value, and the copy action appends that value after each match.
    // "+3" is accepted, and the stop at 8 includes the comma before x.
    const auto number = ActionRule(make_signed<int>(&value, &blank_set), make_copy_action(&xs, &value));
    EXPECT_EQ(run_rule<TypeParam>(make_repeat(number, CharRule(','), 0, unbounded), "1,-2,+3,x"),
              (Outcome{true, 8}));
    EXPECT_EQ(xs, (std::vector<int>{1, -2, 3}));
}

TYPED_TEST(CompositeRules, AssignAndLengthActions)
{
    std::string text = "old";
    int length = -1;
    // Both nested actions run only when the inner word matches. On "\tabc" the word fails at 0,
    // and text and length keep their old values.
    const auto rule = ActionRule(ActionRule(WordRule{}, AssignAction(&text)), make_length_action(&length));
    EXPECT_EQ(run_rule<TypeParam>(rule, "abc def"), (Outcome{true, 3}));
    EXPECT_EQ(text, "abc");
    EXPECT_EQ(length, 3);
    text = "old";
    length = -1;
    EXPECT_EQ(run_rule<TypeParam>(rule, "\tabc"), (Outcome{false, 0}));
    EXPECT_EQ(text, "old");
    EXPECT_EQ(length, -1);
}

TYPED_TEST(CompositeRules, KeywordBuilders)
{
    // The head of an attribute: blanks, name, blanks, "=", blanks.
    const auto head = make_keyword_char_blank(
        make_keyword_char(make_keyword_blank(make_keyword(space_rule, "W"), space_rule), '='), space_rule);
    // "  W = 5" stops at 6, just before the 5. In "W 5" the '=' is missing after "W ", so the
    // match fails at 2. Keywords are case-sensitive, so "w=" fails at 0.
    expect_cases<TypeParam>(head, {{"  W = 5", true, 6}, {"W=5", true, 2}, {"W 5", false, 2}, {"w=", false, 0}},
                            "W =");

    std::string name = "old";
    const auto library_name = make_blank_word_to_string(space_rule, make_word_to_string(WordRule{}, &name));
    // The blanks " \n " are skipped, and the stop at 6 falls just after LIB, before " ;".
    EXPECT_EQ(run_rule<TypeParam>(library_name, " \n LIB ;"), (Outcome{true, 6}));
    EXPECT_EQ(name, "LIB");
    name = "old";
    // Two blanks hold no word, so the rule fails and name keeps "old".
    EXPECT_EQ(run_rule<TypeParam>(make_word_to_string(&name), "  "), (Outcome{false, 0}));
    EXPECT_EQ(name, "old");

    short format = 0;
    const auto format_record = make_keyword_short(make_keyword_blank(make_keyword(space_rule, "FORMAT"), space_rule),
                                                  make_signed<short>(&format, &blank_set));
    // The signed rule fills a short, and "FORMAT -3" matches all 9 characters.
    EXPECT_EQ(run_rule<TypeParam>(format_record, "FORMAT -3"), (Outcome{true, 9}));
    EXPECT_EQ(format, -3);
}

// This test is not typed: it parses plain char pointers directly.
TEST(RepeatRule, FormatMaskListNeedsOneMask)
{
    // FORMAT 1 ENDMASK: a mask list of minimum 1 with no MASK fails.
    const auto mask = SequenceRule(make_keyword(space_rule, "MASK"), make_blank_word_to_string(space_rule, WordRule{}));
    const auto masks = make_repeat(mask, EmptyRule{}, 1, unbounded);
    const std::string none = " ENDMASK";
    EXPECT_FALSE(masks.parse(none.data(), none.data() + none.size()).matched);
    const std::string two = " MASK a MASK b ENDMASK";
    auto m = masks.parse(two.data(), two.data() + two.size());
    EXPECT_TRUE(m.matched);
    // Each " MASK x" is 7 characters, so two masks stop at 14. " ENDMASK" is left for the caller.
    EXPECT_EQ(m.stop - two.data(), 14);
}
