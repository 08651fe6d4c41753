#pragma once
// How the draw entries report a failure, and the entries' forms that also
// tell their caller whether they reported one (the thumbnail cache never
// keeps a picture whose drawing failed).
//
// Each entry catches everything, shows one error box (through the
// message-box seam) and returns what it has drawn so far. The texts name
// the source unit and line of each entry, as the program's own checks do.
#include <exception>
#include <string>

#include "model/cellview.h"
#include "render/canvas_transform.h"
#include "util/gui/bitmap.h"

namespace TD::Lithoscan {

// Source lines named by the entries' error boxes.
enum class DrawReport : int {
    single_layer = 44,
    composite = 76,
    texts = 185,
    outlines = 213,
    cache_load = 327,
    thumbnail = 346,
};

// Call inside a catch block: shows "Assertion failed. File: cellview,
// line: <line>", a line break and the exception's text.
void report_draw_failure(DrawReport line);
// Call inside a catch block: shows "Graphic driver error.\n" and the
// exception's text.
void report_graphic_driver_error();
// The same for a failure caught before.
void report_graphic_driver_error(const std::exception_ptr& failure);

// The cell's display settings from the bound draw settings; throws when
// they do not know the cell's file.
class CellParams;
const CellParams& cell_params_of(const CellView& view);

// The entries, with `failed` (when not null) set when they reported one.
util::Bitmap draw_layer_checked(const CellView& view, const CanvasTransform& transform, const Rect& window,
                                unsigned key, unsigned depth, FillMode fill_mode, bool* failed);
util::Bitmap draw_outlines_checked(const CellView& view, const CanvasTransform& transform, const Rect& window,
                                   unsigned depth, bool names, bool* failed);
util::Bitmap draw_composite_checked(const CellView& view, const CanvasTransform& transform, int height, int width,
                                    FillMode fill_mode, bool* failed);

} // namespace TD::Lithoscan
