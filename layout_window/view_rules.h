#pragma once
// The rules of the layout window's view: the cell box that bounds it, the
// visible rectangle, zooming (to a scale, in, out, to fit), centring on a
// point, and the scroll bars. Plain functions over the view transform, the
// history and the paint box size (width, height in pixels); the window
// wires its buttons and scroll bars to them and updates its scroll bars
// (which requests a render) whenever one of them reports a change.
#include "layout_window/view_history.h"
#include "render/canvas_transform.h"
#include "util/geometry.h"

namespace TD::Lithoscan {

// A zoom never leaves the open range (1e-10, 1e10).
inline constexpr double kMinScale = 1e-10;
inline constexpr double kMaxScale = 1e10;

// The view mapping from a pixel of the paint box to layout coordinates:
// (nearest(px s) + ox, -(nearest(py s) + oy)) with nearest(v) = floor(v + 0.5)
// (halves upward, also for negative values: -2.5 gives -2) and px s
// evaluated as px / (1 / s). Sums are formed in 64 bits and saturate. The
// one-point form of layout_window (render/canvas_transform.h); the other
// direction is CanvasTransform::to_pixel.
util::Point<int> pixel_to_layout(const CanvasTransform& view, const util::Point<int>& pixel);

// The box the view works with: the cell's bounding box, or, when it has no
// width or no height, the fixed box whose corners are both (0, 1).
util::Rect<int> view_cell_box(const util::Rect<int>& cell_box);

// The normalised layout rectangle spanned by the pixels (0, 0) and
// (width, height): (x0, y0) the bottom-left, (x1, y1) the top-right.
util::Rect<int> visible_rect(const CanvasTransform& view, const util::Point<int>& box_size);

// Sets the scale, keeping the layout point at the centre of the paint box.
// Refuses (false, view untouched) a scale equal to the current one, one at
// or beyond either limit, and a scale that is not a number.
bool zoom_to(CanvasTransform& view, const util::Point<int>& box_size, double s);

// The scales one zoom step asks for: scale x 5/7 (the factor held in
// extended precision, the product stored as a double) and scale x 1.4.
double zoom_in_scale(double scale);
double zoom_out_scale(double scale);

// The first view of a window: the cell box framed in the paint box with
// its top-left corner on pixel (0, 0) and its far edges on the last pixel
// column or row at most, so that a frame on the right or bottom edge is
// drawn (framing it in W x H pixels would map those edges onto pixel W or
// H, just outside). A box without pixels to spare frames in one pixel.
CanvasTransform first_view(const util::Point<int>& box_size, const util::Rect<int>& cell_box);

// The scale that fits the cell box with a margin: s = max(width / W,
// height / H) plus one unit per pixel where that is at most a twentieth of
// s (s >= 20), else plus s / 20, so that the margin never swallows a small
// cell. A box without extent (s = 0) gets the one unit per pixel.
double fit_scale(const util::Rect<int>& cell_box, const util::Point<int>& box_size);

// The recorded zooms: remember, zoom, push. They return whether the view
// changed (a refused zoom is still recorded, leaving two equal entries).
bool zoom_in(CanvasTransform& view, HistoryRec& history, const util::Point<int>& box_size);
bool zoom_out(CanvasTransform& view, HistoryRec& history, const util::Point<int>& box_size);
// Fit: remember, zoom to fit_scale, put the box's top-left corner on pixel
// (0, 0) whether or not the scale changed, push. The view always counts as
// changed.
void zoom_fit(CanvasTransform& view, HistoryRec& history, const util::Rect<int>& cell_box,
              const util::Point<int>& box_size);

// Centres the view on a layout point, recorded in the history. Refuses
// (false, nothing changed) a point outside the cell box widened on every
// side by a quarter of its larger side, the left and bottom edges included,
// the right and top ones excluded.
bool centre_view(CanvasTransform& view, HistoryRec& history, const util::Rect<int>& cell_box,
                 const util::Point<int>& box_size, const util::Point<int>& point);

// What the view asks of one scroll bar.
struct ScrollBarParams {
    int position = 0;
    int min = 0;
    int max = 0;
    int page = 0;
    int small_change = 0;
    friend bool operator==(const ScrollBarParams&, const ScrollBarParams&) = default;
};

struct ScrollBarsParams {
    ScrollBarParams horz;
    ScrollBarParams vert;
};

// Horizontal: position origin.x - x0, range -w/10 .. w, page W x scale / 2.
// Vertical: position y1 + origin.y, range -h/10 .. h, page H x scale / 2.
// Divisions and truncations toward zero; values saturate at the int range.
ScrollBarsParams scroll_bar_params(const CanvasTransform& view, const util::Rect<int>& cell_box,
                                   const util::Point<int>& box_size);

// A scroll bar as the window's rules see it: the position is brought into
// [min, max] (the view itself is not clamped), and a page size above the
// maximum is not applied, the previous one staying.
struct ScrollBarState {
    int position = 0;
    int min = 0;
    int max = 100;
    int page = 0;
    int small_change = 1;

    void set(const ScrollBarParams& p);
};

enum class ScrollCode { LineUp, LineDown, PageUp, PageDown, Position, Track, Top, Bottom, EndScroll };

// The position a scroll event leaves: page up steps one page down to the
// minimum, page down one page up to the maximum; for every other code the
// position the bar reports stays.
int scroll_position(ScrollCode code, const ScrollBarState& bar, int reported);

// The view after scrolling to a bar position: origin.y = position - y1
// (vertical), origin.x = x0 + position (horizontal). Not recorded.
void scroll_vertically(CanvasTransform& view, const util::Rect<int>& cell_box, int position);
void scroll_horizontally(CanvasTransform& view, const util::Rect<int>& cell_box, int position);

} // namespace TD::Lithoscan
