#pragma once
// The texts of the draw entries' failures. Each entry catches everything
// and gives back, with what it has drawn so far, the text of the error box
// its failure asks for (see Drawn in render/cell_view_drawing.h). The texts
// name the source unit and line of each entry, as the program's own checks
// do.
#include <exception>
#include <string>

#include "model/cellview.h"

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

// Call inside a catch block: "Assertion failed. File: cellview, line:
// <line>", a line break and the exception's text.
std::string draw_failure_text(DrawReport line);
// "Graphic driver error.\n" and the text of `failure`.
std::string graphic_driver_error_text(const std::exception_ptr& failure);

// The cell's display settings from the bound draw settings; throws when
// they do not know the cell's file.
class CellParams;
const CellParams& cell_params_of(const CellView& view);

} // namespace TD::Lithoscan
