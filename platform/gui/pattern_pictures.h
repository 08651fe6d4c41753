#pragma once
// The 96 fill-style pictures of the program, 8 x 8 pixels each, compiled
// in: style n is bitmap resource 101 + n (bitmap_resource.h finds them).
// Styles 0 to 8 are four-dot grids (style 0 black, 1 to 8 each in a colour
// of its own and shifted), 9 to 79 motifs of light tints, 80 to 95 solid
// colours.
#include <QImage>

namespace TD::platform {

constexpr int first_pattern_resource = 101;
constexpr int pattern_count = 96;

// The picture of `style` (0 to 95; others give a null image), RGB32.
QImage pattern_picture(int style);

} // namespace TD::platform
