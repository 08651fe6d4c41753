/*
 * Tests the rules of the hierarchy-depth spin control: its range set from a cell's depth, how
 * typed text is parsed, clamped and written back, how the up-down arrows move it, and what
 * flatten_all does. Every call works on a SpinState passed in, where value and position are kept
 * equal; text that is no integer marks the outcome invalid and leaves the state alone. While busy
 * is set, edits and arrows change nothing.
 */
#include <gtest/gtest.h>
#include <string>

#include "layout_window/spin_rules.h"

using namespace TD::Lithoscan;

namespace {

SpinState range_of(unsigned depth)
{
    // Every test starts from the fresh range for a depth, with value and position at 0.
    return depth_spin_range(depth);
}

} // namespace

TEST(DepthSpin, RangeFollowsTheCellDepth)
{
    SpinState flat = range_of(0);
    // A depth of 0 leaves nothing to choose, so the spin is disabled.
    EXPECT_EQ(flat.max, 0);
    EXPECT_FALSE(depth_spin_enabled(flat));
    EXPECT_EQ(depth_range_text(flat), "of 0");

    SpinState deep = range_of(3);
    EXPECT_EQ(deep.min, 0);
    EXPECT_EQ(deep.max, 3);
    EXPECT_EQ(deep.position, 0);
    EXPECT_EQ(deep.value, 0);
    EXPECT_TRUE(depth_spin_enabled(deep));
    EXPECT_EQ(depth_range_text(deep), "of 3");

    // The up-down holds 16-bit values.
    EXPECT_EQ(range_of(100000).max, 32767);
}

TEST(DepthSpin, TypedTextIsClampedAndWrittenBack)
{
    struct Case {
        const char* text;
        int value;
        const char* written;
    };
    // Leading zeros and a plus sign are accepted, and values are clamped into 0 to 5: "99" becomes
    // 5 and "-4" becomes 0, then written back in plain form.
    const Case cases[] = {
        {"2", 2, "2"}, {"002", 2, "2"}, {"99", 5, "5"}, {"-4", 0, "0"}, {"5", 5, "5"}, {"+1", 1, "1"},
    };
    for (const auto& c : cases) {
        SpinState state = range_of(5);
        SpinEditOutcome outcome = spin_edit_changed(state, c.text);
        EXPECT_FALSE(outcome.invalid) << c.text;
        EXPECT_EQ(state.value, c.value) << c.text;
        EXPECT_EQ(state.position, c.value) << c.text;
        EXPECT_EQ(outcome.text, c.written) << c.text;
    }
}

TEST(DepthSpin, TextThatIsNoIntegerTurnsRedAndKeepsTheDepth)
{
    SpinState state = range_of(5);
    spin_edit_changed(state, "3");
    // An empty string, a lone sign, a decimal and a number past the int range all count as no
    // integer; the text stays as typed.
    for (const char* text : {"a", "", "-", "99999999999", "1.5"}) {
        SpinEditOutcome outcome = spin_edit_changed(state, text);
        EXPECT_TRUE(outcome.invalid) << text;
        EXPECT_EQ(outcome.text, text);
        EXPECT_EQ(state.value, 3);
        EXPECT_EQ(state.position, 3);
    }
    // A valid entry after invalid ones is taken normally.
    SpinEditOutcome fixed = spin_edit_changed(state, "2");
    EXPECT_FALSE(fixed.invalid);
    EXPECT_EQ(state.value, 2);
}

TEST(DepthSpin, WhileBusyTheEditAndArrowsAreIgnored)
{
    SpinState state = range_of(5);
    state.busy = true;
    // While busy the typed text is handed back unchanged and the value stays 0.
    SpinEditOutcome outcome = spin_edit_changed(state, "4");
    EXPECT_FALSE(outcome.invalid);
    EXPECT_EQ(outcome.text, "4");
    EXPECT_EQ(state.value, 0);
    std::string text = "untouched";
    // The return values differ, but neither call changes the text or the value while busy.
    EXPECT_TRUE(spin_updown_changing(state, 9, true, text));
    EXPECT_FALSE(spin_updown_changing(state, 1, false, text));
    EXPECT_EQ(text, "untouched");
    EXPECT_EQ(state.value, 0);
}

TEST(DepthSpin, ArrowsMoveWithinTheRangeOnly)
{
    SpinState state = range_of(3);
    std::string text;
    // An arrow move to a value in range writes it to the text.
    EXPECT_TRUE(spin_updown_changing(state, 1, true, text));
    EXPECT_EQ(text, "1");
    EXPECT_EQ(state.value, 1);
    EXPECT_TRUE(spin_updown_changing(state, 3, true, text));
    EXPECT_EQ(state.value, 3);
    text = "3";
    // Moving past the maximum is refused, leaving value and text at 3.
    EXPECT_FALSE(spin_updown_changing(state, 4, true, text));
    EXPECT_EQ(state.value, 3);
    EXPECT_EQ(text, "3");
    SpinState bottom = range_of(3);
    // Moving below 0 is refused as well.
    EXPECT_FALSE(spin_updown_changing(bottom, -1, true, text));
    EXPECT_EQ(bottom.value, 0);
}

TEST(DepthSpin, FlattenAllGoesToTheMaximum)
{
    SpinState state = range_of(7);
    // Sets value and position to the maximum, 7 for a depth of 7.
    flatten_all(state);
    EXPECT_EQ(state.value, 7);
    EXPECT_EQ(state.position, 7);
}
