/*
 * Holds the widget-free rules of the export tabs. It snaps coordinates and rectangles to grid
 * lines, tells whether a rectangle has no extent, and checks names an ASCII file can read back.
 * gds_export_refusal then chains these checks in a fixed order and returns the first failing
 * message.
 */
#include "layout_window/export_tab_rules.h"

#include <climits>
#include <cmath>

namespace TD::Lithoscan {

int snap_to_grid_line(int v, int g)
{
    if (g <= 0)
        return v;
    // Working in double keeps v / g + 0.5 and the product from overflowing int: v = 1499, g = 1000
    // gives floor(1.999) * 1000 = 1000; v = 1500 gives 2000.
    const double line = std::floor(static_cast<double>(v) / g + 0.5) * g;
    // Near the edge the nearest line may lie outside int: v = INT_MAX, g = 1000 rounds to
    // 2147484000, so the last line inside, floor(2147483.647) * 1000 = 2147483000, is used.
    if (line > static_cast<double>(INT_MAX))
        return static_cast<int>(std::floor(static_cast<double>(INT_MAX) / g) * g);
    if (line < static_cast<double>(INT_MIN))
        return static_cast<int>(std::ceil(static_cast<double>(INT_MIN) / g) * g);
    return static_cast<int>(line);
}

util::Rect<int> snap_export_rect(const util::Rect<int>& r, int g)
{
    if (g <= 0)
        return r;
    return util::Rect<int>(snap_to_grid_line(r.x0, g), snap_to_grid_line(r.y0, g), snap_to_grid_line(r.x1, g),
                           snap_to_grid_line(r.y1, g), true);
}

bool export_rect_empty(const util::Rect<int>& r)
{
    // 64 bits: the difference of two extreme corners does not fit an int.
    const long long w = static_cast<long long>(r.x1) - r.x0;
    const long long h = static_cast<long long>(r.y1) - r.y0;
    // Empty only when both sides are at most zero; one positive side is enough to export.
    return w <= 0 && h <= 0;
}

bool ascii_name_readable(const std::string& name)
{
    // Rejects blank, tab, carriage return, line feed and double quote; an empty name passes here,
    // since the refusal checks emptiness first.
    for (char c : name)
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '"')
            return false;
    return true;
}

std::string gds_export_refusal(const GdsExportRequest& request)
{
    if (request.cell_name.empty())
        return "ERROR: Cell name is empty.";
    if (request.library_name.empty())
        return "ERROR: Library name is empty.";
    if (request.file_name.empty())
        return "ERROR: File name is empty.";
    if (request.selection && !request.selection_valid)
        return "ERROR: No valid selection.";
    // The name checks apply to ASCII only; binary names are not checked.
    if (!request.binary && !ascii_name_readable(request.cell_name))
        return "ERROR: An ASCII cell name cannot hold a blank or a double quote.";
    if (!request.binary && !ascii_name_readable(request.library_name))
        return "ERROR: An ASCII library name cannot hold a blank or a double quote.";
    // The rectangle is checked last, so a missing name is reported before an empty rectangle.
    if (export_rect_empty(request.export_rect))
        return "ERROR: Nothing to export.";
    return {};
}

} // namespace TD::Lithoscan
