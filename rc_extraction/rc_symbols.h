#pragma once
// The schematic symbols of the RC overlay: a resistor between two nodes, a
// resistor from a node to ground, a capacitor from a node to ground and a
// coupling capacitor between two nodes.
//
// Each painter only moves the pen and draws straight lines (MoveTo/LineTo,
// so the canvas's line ends apply: a line stops one pixel short of its end
// point). The caller sets the pen; no painter touches pen, brush or mode, so
// one pen chosen before a loop applies to every symbol of that loop. Sizes
// are fixed in pixels. Points are pixels of the overlay, y down.
//
// Rounding: double points come back as floor(v + 0.5) per coordinate;
// midpoints of two integer points truncate toward zero (-25 / 2 = -12).
// Coordinates are taken in 64 bits and clamped, so no point overflows.
//
// The overloads taking a util::Bitmap draw on the bitmap's canvas (the
// handle is a shared copy, so the drawing lands in the caller's bitmap); a
// released bitmap draws nothing.
#include "platform/gui/canvas.h"
#include "util/geometry.h"
#include "util/gui/bitmap.h"

namespace TD::Lithoscan {

// Plain line when a and b are 32 px apart or less; otherwise leads from a
// and b to a 32 px zigzag (peaks 4 px to either side) centred on their
// midpoint, oriented from a to b.
void DrawResistor(platform::TCanvas& canvas, const util::Point<int>& a, const util::Point<int>& b);
void DrawResistor(util::Bitmap target, const util::Point<int>& a, const util::Point<int>& b);

// A 45-degree lead down to the right, a 24 px body and a ground triangle
// below it: the path (x,y) (x+8,y+8) (x+8,y+32) (x+12,y+36) (x+4,y+36)
// (x+8,y+32).
void DrawGroundResistor(platform::TCanvas& canvas, const util::Point<int>& p);
void DrawGroundResistor(util::Bitmap target, const util::Point<int>& p);

// A 45-degree lead down to the left, two 8 px plates 2 px apart at y+16 and
// y+18 and a ground triangle with its apex at (x-8, y+30).
void DrawGroundCapacitor(platform::TCanvas& canvas, const util::Point<int>& p);
void DrawGroundCapacitor(util::Bitmap target, const util::Point<int>& p);

// Plain line when a and b are less than 4 px apart; otherwise two 8 px
// plates 2 px either side of the midpoint, across the line, with leads to a
// and b. Vertical and horizontal lines use integer geometry only.
void DrawCouplingCapacitor(platform::TCanvas& canvas, const util::Point<int>& a, const util::Point<int>& b);
void DrawCouplingCapacitor(util::Bitmap target, const util::Point<int>& a, const util::Point<int>& b);

// The midpoint of two pixels, each coordinate's sum halved toward zero
// (also the centre of the overlay's hit boxes).
util::Point<int> symbol_midpoint(const util::Point<int>& a, const util::Point<int>& b);

} // namespace TD::Lithoscan
