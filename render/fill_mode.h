#pragma once
// How the shapes of a layer picture are filled: outlines only, solid in the
// layer's colour, or white with the layer's fill pattern. The layout
// window's three fill buttons pick one; thumbnails draw with the pattern.
// A value past `pattern` (a number cast in from elsewhere) fills with the
// pattern too, as any value other than outlines and solid always has.
namespace TD::Lithoscan {

enum class FillMode : int { outlines = 0, solid = 1, pattern = 2 };

} // namespace TD::Lithoscan
