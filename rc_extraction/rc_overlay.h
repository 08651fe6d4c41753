#pragma once
// The RC overlay of a layout window: a small square marker at every node of
// the checked nets of a DSPF subcircuit, resistor and capacitor symbols at
// and between those markers, and a hit box per symbol drawn, which the
// hover readout searches. The layout window redraws it after every render
// and whenever the RC tab changes what it shows, and ANDs it over its
// picture, so everything left white leaves the picture unchanged.
//
// Knows no widget: the window passes in what its controls and its view hold
// (RcOverlayInput) and keeps the bitmap and the hit lists that come back.
//
// Node positions are micrometres; a node's pixel is
//   X = trunc(x * k), Y = trunc(y * k)           (database units, clamped)
//   sx = floor((X - origin.x) / scale + 0.5),  sy = floor((-Y - origin.y) / scale + 0.5)
// (the cell picture's own mapping, CanvasTransform::to_pixel) with k = 1e-6 / (metres per database unit). A node is not placed (no
// marker, and every resistor and capacitor that needs it is skipped) when
// the file gave it no position, when its pixel is not finite or lies
// outside +-rc_overlay_pixel_limit, or when the metres per database unit is
// not a finite number > 0.
#include <span>
#include <string>
#include <vector>

#include "dspf/dspf.h"
#include "platform/color.h"
#include "platform/gui/canvas.h"
#include "render/canvas_transform.h"
#include "util/geometry.h"
#include "util/gui/bitmap.h"

namespace TD::Lithoscan {

// One drawn capacitor: the record inside the window's document (not owned)
// and its screen box, normalised and half-open (x0 <= x < x1, y0 <= y < y1).
struct CapRec {
    const DspfCap* cap = nullptr;
    util::Rect<int> box;
    friend bool operator==(const CapRec&, const CapRec&) = default;
};

// One drawn resistor, as CapRec.
struct ResRec {
    const DspfRes* res = nullptr;
    util::Rect<int> box;
    friend bool operator==(const ResRec&, const ResRec&) = default;
};

// The hit lists of one overlay, in drawing order. They point into the
// document the overlay was drawn from: clear them before it is released.
struct RcHitLists {
    std::vector<CapRec> groundCaps;
    std::vector<CapRec> couplingCaps;
    std::vector<ResRec> resistors;

    void clear();
};

// Pixels further than this from the overlay's origin are not placed: it
// keeps the sums of two points and the symbols' offsets inside int.
inline constexpr int rc_overlay_pixel_limit = 1 << 30;

// What one overlay drawing reads from the layout window.
struct RcOverlayInput {
    // The window's document (null before a file is opened) and the name of
    // its first cell, looked up ignoring case.
    const Dspf* dspf = nullptr;
    std::string cellName;
    // The checked items of the nets list, in list order; null entries (items
    // without a net) are passed over.
    std::span<const DspfNet* const> checkedNets;
    // The window's view (database units per pixel, origin in the y-flipped
    // plane) and the layout file's metres per database unit.
    CanvasTransform view;
    double metresPerUnit = 1e-9;
    // The tab's check boxes and colour boxes.
    bool showResistors = false;
    bool showGroundCaps = false;
    bool showCouplingCaps = false;
    platform::TColor resistorColor = platform::clRed;
    platform::TColor groundCapColor = platform::clBlue;
    platform::TColor couplingCapColor = platform::clBlue;
    // Capacitors take part only when value >= minimum (a NaN value never);
    // resistors always (see rc_readout.h for the minimum of the filter box).
    double minCapacitance = 0.0;
};

// Draws the overlay onto `canvas`, which must be fresh (the markers use its
// pen and brush; they are set to a black pen of width 1 and a white brush
// first), and rebuilds `hits` from scratch. Order: markers (nets in list
// order; pins, instance pins, sub-nodes; the first record of a name places
// it), then resistors (pen resistorColor, width 2), ground capacitors and
// coupling capacitors (their colours, width 1), each pen set once before
// its loop. Ground is the subcircuit's ground net name, compared byte for
// byte. Without a document or a subcircuit of the cell's name only markers
// are drawn and the lists stay empty.
void DrawRcOverlay(platform::TCanvas& canvas, const RcOverlayInput& input, RcHitLists& hits);

// The same on a new white bitmap of width x height, which it returns (the
// window's rcOverlay).
util::Bitmap DrawRcOverlay(int width, int height, const RcOverlayInput& input, RcHitLists& hits);

} // namespace TD::Lithoscan
