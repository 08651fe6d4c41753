/*
 * Tests SkipPastRule, which passes over input until its inner rule matches and stops right after
 * that match, on each input kind of TD::test::InputKinds. It also tests make_sequence, which runs
 * its steps in turn. Each case gives the text, whether it matches and where parsing stops. On
 * failure the stop is the end of the text or the place where the failing step began.
 */
#include <gtest/gtest.h>
#include <string>

#include "grammar/makers.h"
#include "grammar/skip_past_rule.h"
#include "tests/grammar/inputs.h"

using namespace TD::util;
using TD::test::expect_cases;

template <class Input>
class SkipPast : public ::testing::Test {};
TYPED_TEST_SUITE(SkipPast, TD::test::InputKinds);

TYPED_TEST(SkipPast, StopsRightAfterTheFirstOccurrence)
{
    // In " $X=1\r\nR2" the LF is at index 6, so the stop is 7; the CR before it is passed over
    // like any other byte.
    expect_cases<TypeParam>(SkipPastRule(LiteralRule("\n")),
                            {
                                {"\n", true, 1},
                                {"abc\ndef\n", true, 4},
                                {" $X=1\r\nR2", true, 7},
                                // No occurrence: fails at the end.
                                {"abc", false, 3},
                                {"", false, 0},
                            },
                            "SkipPastRule(LF)");
    // In "ENENDx" the E at index 0 does not start END, so the search goes on, finds END at index 2
    // and stops at 5.
    expect_cases<TypeParam>(SkipPastRule(LiteralRule("END")),
                            {
                                {"xxENDyy", true, 5},
                                {"ENENDx", true, 5},
                                // A keyword cut off by the end does not count.
                                {"xxEN", false, 4},
                            },
                            "SkipPastRule(END)");
}

TEST(MakeSequence, RunsStepsInOrderAndStopsWhereOneFails)
{
    // For "ab  cd" the space rule takes both blanks and c matches at 4, stopping at 5. In "ab x"
    // the step for c fails at 3, where it began, and "x" fails at 0 on the first step.
    const auto abc = make_sequence(CharRule('a'), CharRule('b'), SpaceRule{}, CharRule('c'));
    const std::string texts[] = {"ab  cd", "ab x", "x"};
    const std::ptrdiff_t stops[] = {5, 3, 0};
    const bool matched[] = {true, false, false};
    for (int i = 0; i < 3; ++i) {
        const Match<const char*> m = abc.parse(texts[i].data(), texts[i].data() + texts[i].size());
        EXPECT_EQ(m.matched, matched[i]) << texts[i];
        EXPECT_EQ(m.stop - texts[i].data(), stops[i]) << texts[i];
    }
}
