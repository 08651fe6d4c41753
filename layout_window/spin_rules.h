#pragma once
// The depth spin edit's rules (the edit with its up-down beside it): what
// a typed text and an arrow click do to the value, the range of the
// up-down, and the caption "of N" next to it. The up-down holds 16-bit
// signed values; the frame writes its own controls under a busy flag so
// that their change events are ignored.
#include <string>

namespace TD::Lithoscan {

// The state of one spin edit: the up-down's range and position and the
// value other code reads as the hierarchy depth.
struct SpinState {
    short min = 0;
    short max = 0;
    short position = 0;
    int value = 0;
    bool busy = false;
};

// What a change of the edit's text leads to.
struct SpinEditOutcome {
    // The text did not read as an integer: show it in red and change
    // nothing else.
    bool invalid = false;
    // The text to write back ("%i" of the clamped value); written only when
    // it differs from what the edit holds.
    std::string text;
};

// SEditChange: ignored while busy (returns an outcome with the text
// unchanged); otherwise clamps the typed integer into [min, max], stores it
// as `value` and as the up-down's position.
SpinEditOutcome spin_edit_changed(SpinState& state, const std::string& text);

// SUpDownChangingEx: whether the up-down may move to new_value (min <=
// new_value <= max); when it may, `value` becomes new_value and the edit
// text is `text_out` ("%hd"). While busy nothing is decided: the result is
// `allow_in`, the platform's own choice.
bool spin_updown_changing(SpinState& state, short new_value, bool allow_in, std::string& text_out);

// The range the window gives the spin edit for a cell of hierarchy depth
// `depth`: minimum 0, maximum the depth (held in 16 bits: a deeper cell
// gets the largest 16-bit maximum), position and value 0.
SpinState depth_spin_range(unsigned depth);
// The spin edit and the flatten-all button are enabled when the maximum is
// above 0.
bool depth_spin_enabled(const SpinState& state);
// The caption of MaxHierDepth: "of " and the maximum.
std::string depth_range_text(const SpinState& state);

// Flatten all: value and position become the maximum.
void flatten_all(SpinState& state);

} // namespace TD::Lithoscan
