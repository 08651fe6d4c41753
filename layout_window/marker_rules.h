#pragma once
// The rules of the two markers and the Measurements tab: snapping a marker
// (grid, edge, vertex, free), the readout texts in the chosen unit, the
// unit's name, lengths in the status bar, and where a marker is drawn.
// Marker positions are database units; differences between them are
// formed in 64 bits.
#include <string>
#include <string_view>

#include "model/cell.h"
#include "render/canvas_transform.h"
#include "util/float_text.h"
#include "util/geometry.h"

namespace TD::Lithoscan {

enum class SnapMode { Edge, Vertex, Grid, Free };
enum class LengthUnit { Dbu, Nm, Um, Mm };

// A marker edit's text read back: any text that is not an integer reads 0.
int read_marker_coordinate(std::string_view text);

// Grid snapping: each coordinate grid-rounded by the step.
util::Point<int> snap_to_grid(const util::Point<int>& p, int step);

// The corner of r farthest from p by squared distance, the corners taken
// in the order top-left, top-right, bottom-right, bottom-left, a later one
// winning a tie.
util::Point<int> farthest_corner(const util::Rect<int>& r, const util::Point<int>& p);

// Everything a snap of one marker needs besides the marker itself.
struct SnapContext {
    const Cell* cell = nullptr;     // cell 1, searched in Edge and Vertex modes
    util::Rect<int> visible;        // the visible rectangle
    LayerSet layers;                // keys of the visible layer tiles
    double scale = 1.0;             // view scale; truncated, it is the size threshold
    int depth = 0;                  // the hierarchy depth
    int grid_step = 1;
};

// The marker position after snapping p in `mode`. Edge and Vertex search
// the cell from the farthest corner of the visible rectangle, so a view
// without shapes moves the marker to that corner.
util::Point<int> snap_marker(SnapMode mode, const util::Point<int>& p, const SnapContext& context);

// The factor from database units to the unit: 1 for dbu, else the size of
// a database unit in metres times 1e9, 1e6 or 1e3.
long double unit_factor(LengthUnit unit, double metres_per_dbu);
// "dbu", "nm", "µm" (the micro sign) or "mm".
std::string unit_name(LengthUnit unit);

// The angle of d in degrees: atan(dy / dx) scaled to -90..90, ignoring the
// quadrant; 90 for dx = 0 and dy > 0, else -90 (coinciding markers too).
long double marker_angle(long long dx, long long dy);

// The four readout labels for markers m1 and m2.
struct MeasurementTexts {
    std::string dx;        // "dX = " ...
    std::string dy;        // "dY = " ...
    std::string distance;  // "Distance = " ...
    std::string angle;     // "Angle = " ...
};
MeasurementTexts measurement_texts(const util::Point<int>& m1, const util::Point<int>& m2, long double factor,
                                   const util::FormatSettings& settings = util::FormatSettings::user());

// A length in database units shown in the unit: value x factor formatted
// by the pattern ("0.###," in the status bar).
std::string format_length(int value, long double factor, std::string_view pattern,
                          const util::FormatSettings& settings = util::FormatSettings::user());

// Where a marker is drawn: its pixel, and whether it is drawn at all (only
// the right and bottom sides of the paint box are tested; a marker above
// or left of it is drawn and clipped).
struct MarkerPlacement {
    util::Point<int> pixel;
    bool drawn = false;
};
MarkerPlacement marker_placement(const CanvasTransform& view, const util::Point<int>& box_size,
                                 const util::Point<int>& marker);

// The drawing of a marker at pixel (x, y), with a the larger of the height
// and width of the text "1": the label's top-left corner at
// (x + a / 2, y - a), a line from (x - 4, y) to (x + a, y) and one from
// (x, y - a) to (x, y + 5) (end pixels excluded), so the long arms point
// right and up towards the label.
struct MarkerCross {
    util::Point<int> label;
    util::Point<int> h_from, h_to;
    util::Point<int> v_from, v_to;
};
MarkerCross marker_cross(const util::Point<int>& pixel, int a);

} // namespace TD::Lithoscan
