#pragma once
// The texts a shape selection writes to the window's Messages tab, and the
// size threshold it walks with: pure rules, no widget.
//
// Per visible layer the window writes the count line (or the limit warning,
// or the error line), then one line per collected shape: the rectangles,
// then the boxes, then the polygons, in collection order. Coordinates are
// database units, sizes differences of them (formed in 64 bits).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "model/selection_walk.h"

namespace TD::Lithoscan {

// "Selected <n> shape on <caption>", "shapes" unless n is 1.
std::string selected_shapes_line(std::size_t n, const std::string& caption);
// "Warning: selection exceeds limit of <limit> polygons on <caption>".
std::string selection_limit_line(std::uint32_t limit, const std::string& caption);
// Any other failure of a layer's walks.
inline constexpr const char* selection_error_line = "Selection: Unknown error!";

// "( x0 y0, x1 y1 ) : width = w, height = h": blanks inside the parentheses.
std::string selection_rect_line(const Rect& r);
// A box whose corners form an axis-parallel rectangle (either corner
// order): "(x0 y0, x1 y1) : width = w, height = h" of the normalised
// rectangle of its first and third corners, no blanks inside the
// parentheses. Any other box as a polygon line.
std::string selection_box_line(const util::Polygon<int, 4>& b);
// "{ x y, x y, ... } : BBox = (x0 y0, x1 y1), width = w, height = h".
std::string selection_polygon_line(const Poly& p);

// One line per shape of the list: rectangles, boxes, polygons.
std::vector<std::string> selection_shape_lines(const SelectionInserter& list);

// The size threshold of the walks: trunc(4 x scale) (database units per
// pixel) with the screen filter chosen, else 0 (no filter).
int selection_threshold(bool screen_filter, double scale);

} // namespace TD::Lithoscan
