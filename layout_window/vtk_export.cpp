// The 3-D export of a layout window: every visible layer's shapes inside
// the export rectangle become cells of a VTK model, a slab between the
// layer's two heights (voxels for rectangles, hexahedra for the boxes of
// turned placements, prisms for polygons; with grid clipping everything is
// cut at the rectangle first).
//
// The model is written before the final box, and the call says whether it
// was: a file that could not be created has its own box and no success box
// follows. A database unit or a height that gives no usable z level in the
// 32-bit range refuses the export with a box instead of a made-up model.
#include <QLineEdit>
#include <QRadioButton>
#include <QCheckBox>

#include "project/project_params.h"
#include "export/vtk_export_rules.h"
#include "layout_window/export_tab_rules.h"
#include "layout_window/layout_form.h"
#include "model/gds_file.h"
#include "model/selection_walk.h"
#include "util/gui/cursor_swapper.h"

using namespace TD;
using namespace TD::Lithoscan;

namespace {

VtkColorScheme scheme_of(QRadioButton* const (&items)[3])
{
    const VtkColorScheme schemes[3] = {VtkColorScheme::sequential, VtkColorScheme::layer_style,
                                       VtkColorScheme::layer_index};
    for (int i = 0; i < 3; ++i)
        if (items[i]->isChecked())
            return schemes[i];
    return VtkColorScheme::none;
}

} // namespace

bool TLayoutForm::ExportVtk(const std::string& file, bool quiet)
{
    if (!cell_view1 || !cell_view1->file)
        return false;
    if (export_rect_empty(export_state.export_rect))
        return false;
    auto log = [this](const std::string& line) { AddMessage(line); };
    if (!quiet)
        log(vtk_start_line(ThreeDSourceWindow->isChecked(), VtkFileEdit->text().toStdString()));

    const std::optional<double> units = units_per_micrometre(cell_view1->file->db_in_meters);
    if (!units) {
        log(vtk_unit_message);
        platform::ShowMessage(vtk_unit_message);
        return false;
    }
    Vtk grid(file);
    std::uint32_t self_intersections = 0;
    bool all_well = true;
    std::uint32_t tile_position = 0;

    const std::uint32_t limit = vtk_shape_limit(VtkMaxPolyEdit->text().toStdString());
    VtkMaxPolyEdit->setText(QString::number(limit));
    const Rect* clip = ThreeDGridClipping->isChecked() ? &export_state.export_rect : nullptr;
    const TD::Lithoscan::VtkColorScheme scheme = scheme_of(VtkColorItems);
    const Cell& cell = cell_view1->cell;
    const std::string& layout_file = cell_view1->file_name();

    const RenderRequest request = ReadRenderRequest();
    for (std::size_t i = 0; i < layer_stack.size(); ++i) {
        const StackItem& tile = layer_stack[i];
        const std::uint32_t position = tile_position++;
        if (!request.tiles[i].visible)
            continue;
        util::CursorSwapper hourglass(platform::crHourGlass);
        const std::string caption = tile.Caption();
        SelectionInserter shapes(limit);
        try {
            cell.for_each_rect(&shapes, export_state.export_rect, tile.layer_key, 0, request.depth);
            cell.for_each_polygon(&shapes, export_state.export_rect, tile.layer_key, 0, request.depth);
            if (shapes.size() > 0)
                log(vtk_exported_line(shapes.size(), caption));
        } catch (const SelectionFull&) {
            log(vtk_limit_line(limit, caption));
            all_well = false;
        } catch (...) {
            log(vtk_unknown_error_line(caption));
            all_well = false;
        }
        const LayerParams& params = layer_params(layout_file, tile.layer_key);
        grid.layer = vtk_scalar(scheme, grid.layer, position, params.style, tile.layer_key);
        const std::optional<std::int32_t> z0 = vtk_height(params.z0, *units);
        const std::optional<std::int32_t> z1 = vtk_height(params.z1, *units);
        if (!z0 || !z1) {
            grid.file_name.clear(); // nothing is written
            const std::string message = vtk_height_message(caption);
            log(message);
            platform::ShowMessage(message);
            return false;
        }
        self_intersections += add_layer_shapes(grid, shapes.rects, shapes.boxes, shapes.polygons, *z0, *z1, clip);
    }
    if (self_intersections > 0)
        log(vtk_self_intersection_line);

    const bool written = grid.write();
    const std::string message = vtk_final_message(written, !layer_stack.empty(), all_well, quiet);
    if (!message.empty())
        platform::ShowMessage(message);
    return written;
}
