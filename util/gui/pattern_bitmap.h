#pragma once
// The fill-style pictures as bitmaps: style n is the 8 x 8 picture of
// resource n mod 96 + 101, marked transparent in the automatic mode, for
// use as a brush pattern (brush colour white). Here, below the renderer,
// because the layer canvases, the project manager's layer grid and the
// style picker all fill with them.
#include "util/gui/bitmap.h"

namespace TD::Lithoscan {

// Styles of 96 and above wrap around: style 96 is style 0.
util::Bitmap load_pattern_bitmap(unsigned n);

} // namespace TD::Lithoscan
