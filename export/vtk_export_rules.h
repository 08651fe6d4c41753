#pragma once
// The rules of the 3-D export of a layout window that know no widget: the
// slab heights in database units, the shape limit typed by the user, the
// cell scalar of each colour scheme, the shapes of one layer turned into
// cells, and the texts of the log and the final box. The window's export
// collects the shapes and calls these.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "export/vtk.h"
#include "util/geometry.h"

namespace TD::Lithoscan {

// Database units per micrometre, 1e-6 / metres_per_unit; nothing when the
// file's unit is not a finite number above 0.
std::optional<double> units_per_micrometre(double metres_per_unit);

// A height in micrometres as a z level in database units,
// floor(micrometres * units + 0.5); nothing when that is not a finite
// number inside the 32-bit range.
std::optional<std::int32_t> vtk_height(double micrometres, double units_per_um);

// The refusals of the two checks above, shown instead of a model with
// made-up heights.
inline constexpr char vtk_unit_message[] = "ERROR: Vtk Export: the layout file has no usable database unit.";
std::string vtk_height_message(const std::string& caption);

// The shape limit from the text of its edit box: a decimal integer
// (leading blanks and one sign allowed) in the 32-bit signed range, taken as
// an unsigned count (-1 is 4294967295); 10000 for any other text. The box
// then shows the count as an unsigned number.
std::uint32_t vtk_shape_limit(const std::string& text);

enum class VtkColorScheme { none, sequential, layer_style, layer_index };

// The cell scalar of a layer: its tile position (hidden tiles counted), its
// fill style, or its layer key; with no scheme chosen, the previous scalar.
std::uint32_t vtk_scalar(VtkColorScheme scheme, std::uint32_t previous, std::uint32_t tile_position,
                         std::uint32_t style, std::uint32_t key);

// Adds the collected shapes of one layer between z0 and z1: rectangles as
// voxels, boxes as hexahedra, polygons as prisms. With `clip`, every shape
// is cut at it first: a rectangle to the intersection (left out when they
// only touch), a box or polygon left out unless it covers part of `clip`,
// else cut and added as a prism when the cut has an area. Returns how many
// prisms could not be triangulated (they add nothing).
std::uint32_t add_layer_shapes(Vtk& grid, const std::vector<util::Rect<int>>& rects,
                               const std::vector<util::Polygon<int, 4>>& boxes,
                               const std::vector<util::Polygon<int>>& polygons, std::int32_t z0, std::int32_t z1,
                               const util::Rect<int>* clip);

// Log lines.
std::string vtk_start_line(bool window, const std::string& file_text);
std::string vtk_exported_line(std::uint64_t shapes, const std::string& caption);
std::string vtk_limit_line(std::uint32_t limit, const std::string& caption);
std::string vtk_unknown_error_line(const std::string& caption);
inline constexpr char vtk_self_intersection_line[] = "Self-intersecting polygons found - they were not exported.";

// The final box once the file has been written; "" when none is due. A
// file that was not written has had its own box, and no other follows.
std::string vtk_final_message(bool written, bool has_tiles, bool all_well, bool quiet);

} // namespace TD::Lithoscan
