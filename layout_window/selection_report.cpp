/*
 * Builds the Messages-tab strings for a selection and the size threshold its walks use. Each shape
 * kind gets its own line format, and selection_shape_lines concatenates them in the rectangles,
 * boxes, polygons order. The threshold scales with the view only when the screen filter is on.
 */
#include "layout_window/selection_report.h"

#include <sstream>

#include "model/walk_geometry.h"
#include "util/rounding.h"

namespace TD::Lithoscan {

namespace {

void write_size(std::ostream& os, const Rect& r)
{
    os << "width = " << width(r) << ", height = " << height(r);
}

template <class Vertices>
std::string outline_line(const Vertices& v, const Rect& bounds)
{
    std::ostringstream os;
    // The vertices are printed by the vertex container's own stream operator.
    os << "{ " << v << " } : BBox = " << bounds << ", ";
    write_size(os, bounds);
    return os.str();
}

} // namespace

std::string selected_shapes_line(std::size_t n, const std::string& caption)
{
    // Zero shapes also take the plural, giving "Selected 0 shapes on ...".
    return "Selected " + std::to_string(n) + (n == 1 ? " shape" : " shapes") + " on " + caption;
}

std::string selection_limit_line(std::uint32_t limit, const std::string& caption)
{
    return "Warning: selection exceeds limit of " + std::to_string(limit) + " polygons on " + caption;
}

std::string selection_rect_line(const Rect& r)
{
    std::ostringstream os;
    os << "( " << r.x0 << ' ' << r.y0 << ", " << r.x1 << ' ' << r.y1 << " ) : ";
    write_size(os, r);
    return os.str();
}

std::string selection_box_line(const util::Polygon<int, 4>& b)
{
    if (!util::is_axis_parallel(b))
        return outline_line(b, b.bounding_box());
    // The rectangle is normalised so that the corner order does not change the printed coordinates
    // or sizes.
    const Rect r(b[0], b[2], true);
    std::ostringstream os;
    os << r << " : ";
    write_size(os, r);
    return os.str();
}

std::string selection_polygon_line(const Poly& p)
{
    return outline_line(p, p.bounding_box());
}

std::vector<std::string> selection_shape_lines(const SelectionInserter& list)
{
    std::vector<std::string> lines;
    lines.reserve(list.size());
    for (const Rect& r : list.rects)
        lines.push_back(selection_rect_line(r));
    for (const auto& b : list.boxes)
        lines.push_back(selection_box_line(b));
    // The three loops fix the line order independently of how the walks interleaved the shapes.
    for (const Poly& p : list.polygons)
        lines.push_back(selection_polygon_line(p));
    return lines;
}

int selection_threshold(bool screen_filter, double scale)
{
    // E.g. a scale of 2.6 gives 10.4, which becomes 10. Saturating keeps huge scales from
    // overflowing int.
    return screen_filter ? util::saturate_to_int(4.0 * scale) : 0;
}

} // namespace TD::Lithoscan
