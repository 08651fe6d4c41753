#pragma once
// The rules of the mouse on the layout view: the pan click, the zoom to a
// rubber-band rectangle and the drag states. Plain functions over the view
// and its history, so the window only wires its mouse events to them.
#include "layout_window/view_history.h"
#include "render/canvas_transform.h"
#include "util/geometry.h"

namespace TD::Lithoscan {

// What a press and drag on the layout box does: set by the toolbar's
// zoom area, select and pan buttons (none when no button is down).
enum class MouseMode { none = 0, zoom_area = 1, select = 2, pan = 3 };

// Where a press is between press, moves and release.
enum class DragState { idle = 0, pressed = 1, released = 2, moving = 3, dragging = 4 };

// Pointer state of a paint box: where a press started and ended, where the
// pointer is, and the press's mode and drag state.
struct MouseState {
    util::Point<int> start, end, current;
    MouseMode mode = MouseMode::zoom_area;
    DragState drag = DragState::idle;
};

// The drag state after a move: pressed or dragging becomes dragging,
// anything else moving without a press.
DragState drag_after_move(DragState drag);

// Pan: centres the view on pixel p, recorded in the history (remember,
// shift, push). The origin moves by nearest(d x scale) with d = p - the
// box centre (halves of the box size truncated), sums saturating. A click
// on the centre pixel changes nothing but still records two entries.
void pan_to_pixel(CanvasTransform& view, HistoryRec& history, const util::Point<int>& box_size,
                  const util::Point<int>& p);

// The scale a zoom to the normalised pixel rectangle r asks for: the
// larger of its two sides relative to the box, times the scale.
double zoom_rect_scale(double scale, const util::Rect<int>& r, const util::Point<int>& box_size);

// Zoom to r, recorded in the history: the rectangle's top-left pixel
// becomes the view's top-left and the new scale is zoom_rect_scale, unless
// that falls outside (1e-10, 1e10) (or the box has no pixels), which
// leaves the view alone but still records two entries. True when the view
// changed.
bool zoom_to_pixel_rect(CanvasTransform& view, HistoryRec& history, const util::Point<int>& box_size,
                        const util::Rect<int>& r);

} // namespace TD::Lithoscan
