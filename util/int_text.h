#pragma once
// Integers written into and read back from controls. Writing uses the
// "%i" form (and "%hd" for 16-bit values, "%u" for unsigned ones); reading
// accepts an optional sign followed by decimal digits and nothing else.
#include <optional>
#include <string>
#include <string_view>

namespace TD::util {

std::string int_to_text(int value);
std::string short_to_text(short value);
std::string unsigned_to_text(unsigned value);

// The integer the whole text spells, or nothing for an empty text, stray
// characters or a number outside the int range.
std::optional<int> text_to_int(std::string_view text);

// The convention of numeric edits: text that is not an integer counts as 0.
int text_to_int_or_zero(std::string_view text);

} // namespace TD::util
