#pragma once
// The rules of the Export and 3D tabs of the layout window that know no
// widget: the export rectangle moved onto grid lines, and the checks an
// export request passes before anything is written.
#include <string>

#include "util/geometry.h"

namespace TD::Lithoscan {

// One coordinate moved to the nearest grid line of step g > 0,
// floor(v / g + 0.5) * g, so a value halfway between two lines goes to the
// upper one (-1500 -> -1000 for g = 1000). A line beyond the 32-bit range
// is replaced by the nearest line inside it.
int snap_to_grid_line(int v, int g);

// The rectangle with each corner moved onto grid lines of step g and then
// normalised; unchanged when g is not above 0.
util::Rect<int> snap_export_rect(const util::Rect<int>& r, int g);

// Neither a positive width nor a positive height: nothing to export. A
// rectangle of zero width but positive height (or the reverse) is a line
// of the layout and is exported.
bool export_rect_empty(const util::Rect<int>& r);

// What the Export button is asked to do, as typed and chosen in the tab.
struct GdsExportRequest {
    std::string cell_name;
    std::string library_name;
    std::string file_name;
    bool selection = false;       // source: the selection, else the window
    bool selection_valid = false; // the last selection found a shape
    bool binary = true;           // else ASCII
    util::Rect<int> export_rect;
};

// The first reason to refuse the request, as its message box says it; ""
// when the export may run. The checks, in order: cell name, library name,
// file name (each empty), a selection source without a valid selection, a
// name the ASCII reader could not read back (ASCII only: a blank, tab, line
// break or double quote ends a name there), an export rectangle without
// extent.
std::string gds_export_refusal(const GdsExportRequest& request);

// Whether a name can be written into an ASCII file and read back whole.
bool ascii_name_readable(const std::string& name);

} // namespace TD::Lithoscan
