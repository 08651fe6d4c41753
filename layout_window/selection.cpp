// Shape selection: the shapes of the first cell under a rectangle of the
// layout view, per visible layer in the order of the Layers tab, listed on
// the Messages tab and outlined in red on the selection bitmap that the
// composition lays over the view. The walks are model/selection_walk.h,
// the texts selection_report.h, the outline geometry selection_outline.h.
#include <QRadioButton>

#include "layout_window/layout_form.h"
#include "layout_window/selection_outline.h"
#include "layout_window/selection_report.h"
#include "model/selection_walk.h"
#include "project/project_params.h"
#include "util/gui/cursor_swapper.h"

using namespace TD;
using namespace TD::Lithoscan;

namespace {

void draw_outline(platform::TCanvas* canvas, const SelectionOutline& o)
{
    if (o.rectangle) {
        canvas->Rectangle(o.pixels.x0, o.pixels.y0, o.pixels.x1, o.pixels.y1);
        return;
    }
    std::vector<platform::TPoint> points;
    points.reserve(o.points.size());
    for (const util::Point<int>& p : o.points)
        points.push_back({p.x, p.y});
    canvas->Polyline(points);
}

} // namespace

void TLayoutForm::SelectShapes(const Rect& pixels)
{
    if (!cell_view1)
        return;
    // A rectangle without width or height keeps the previous selection.
    if (pixels.x1 == pixels.x0 || pixels.y1 == pixels.y0)
        return;
    util::CursorSwapper hourglass(platform::crHourGlass);

    const Point size = BoxSize();
    selection_bitmap = Bitmap(size.x, size.y);
    platform::TCanvas* canvas = selection_bitmap->Canvas();
    canvas->Pen.Color = platform::clRed;
    canvas->Pen.Style = platform::psSolid;
    canvas->Pen.Width = 2;
    canvas->Brush.Style = platform::bsClear;
    canvas->CopyMode = platform::SRCAND;
    selection_valid = false;

    selection_rect = Rect(pixel_to_layout(view, Point(pixels.x0, pixels.y0)),
                          pixel_to_layout(view, Point(pixels.x1, pixels.y1)), true);

    // A negative count typed by the user selects nothing rather than ~4e9.
    const std::uint32_t limit = selection_limit(
        find_file_params(cell_view1->file_name()).cell_params(cell_view1->cell.name).MaxPolySelect);
    const RenderRequest request = ReadRenderRequest();
    const bool screen_filter = request.screen_filter;
    const unsigned depth = request.depth;
    const Cell& cell = cell_view1->cell;

    for (std::size_t i = 0; i < request.tiles.size(); ++i) {
        const TileState& t = request.tiles[i];
        if (!t.visible)
            continue;
        SelectionInserter list(limit);
        const std::string caption = layers_tab_->TileCaption(i);
        std::string head;
        try {
            int threshold = selection_threshold(screen_filter, view.scale);
            cell.for_each_rect(&list, selection_rect, t.key, threshold, depth);
            threshold = selection_threshold(screen_filter, view.scale);
            cell.for_each_polygon(&list, selection_rect, t.key, threshold, depth);
            if (list.size() > 0)
                head = selected_shapes_line(list.size(), caption);
        } catch (const SelectionFull&) {
            head = selection_limit_line(limit, caption);
        } catch (...) {
            head = selection_error_line;
        }
        if (!head.empty())
            AddMessage(head);
        for (const std::string& line : selection_shape_lines(list))
            AddMessage(line);

        for (const Rect& r : list.rects)
            draw_outline(canvas, rect_outline(view, r));
        for (const auto& b : list.boxes)
            draw_outline(canvas, box_outline(view, b));
        for (const Poly& p : list.polygons)
            draw_outline(canvas, polygon_outline(view, p));
        if (list.size() > 0)
            selection_valid = true;
    }
    // Composed also after a selection that found nothing, so that the
    // outlines of an earlier one leave the screen.
    compose_needed = true;
}
