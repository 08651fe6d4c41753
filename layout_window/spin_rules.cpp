/*
 * Applies the spin edit's rules to a SpinState that the edit and the up-down share. A typed text
 * is clamped into [min, max], and an arrow step outside that range is refused; either way the
 * result is copied into value and position. While busy, both functions return at once, so the
 * frame's own writes to its controls decide nothing.
 */
#include "layout_window/spin_rules.h"

#include <limits>

#include "util/int_text.h"

namespace TD::Lithoscan {

SpinEditOutcome spin_edit_changed(SpinState& state, const std::string& text)
{
    SpinEditOutcome outcome;
    outcome.text = text;
    if (state.busy)
        return outcome;
    auto a = util::text_to_int(text);
    if (!a) {
        outcome.invalid = true;
        return outcome;
    }
    // Example with min 0 and max 5: "9" gives 5, "-3" gives 0, and the text written back is "5" or
    // "0".
    if (*a > state.max)
        state.value = state.max;
    else if (*a < state.min)
        state.value = state.min;
    else
        state.value = *a;
    outcome.text = util::int_to_text(state.value);
    state.position = static_cast<short>(state.value);
    return outcome;
}

bool spin_updown_changing(SpinState& state, short new_value, bool allow_in, std::string& text_out)
{
    if (state.busy)
        return allow_in;
    bool allow = state.min <= new_value && new_value <= state.max;
    if (allow) {
        text_out = util::short_to_text(new_value);
        state.value = new_value;
        state.position = new_value;
    }
    return allow;
}

SpinState depth_spin_range(unsigned depth)
{
    SpinState state;
    // A depth of 40000 gives max 32767, and a depth of 0 gives max 0, which depth_spin_enabled
    // reads as disabled.
    unsigned top = std::numeric_limits<short>::max();
    state.max = static_cast<short>(depth < top ? depth : top);
    return state;
}

bool depth_spin_enabled(const SpinState& state)
{
    return state.max > 0;
}

std::string depth_range_text(const SpinState& state)
{
    return "of " + util::int_to_text(state.max);
}

void flatten_all(SpinState& state)
{
    state.value = state.max;
    state.position = state.max;
}

} // namespace TD::Lithoscan
