// The 3D tab of the layout window: the shapes of the first cell inside the
// export rectangle as a VTK model, written to a file the user names or to a
// private temporary file that an outside 3-D viewer is started on: ParaView
// when it is installed, or a program the user names.
//
// The viewer is started from an argument vector, never through a shell:
// the model's path is one argument (or the end of one after "="), and the
// temporary file name keeps only safe characters of the cell name. No
// viewer is started when the model was not written.
//
// The model: every visible layer's shapes inside the export rectangle
// become cells of a VTK model, a slab between the layer's two heights
// (voxels for rectangles, hexahedra for the boxes of turned placements,
// prisms for polygons; with grid clipping everything is cut at the
// rectangle first). It is written before the final box, and the call says
// whether it was: a file that could not be created has its own box and no
// success box follows. A database unit or a height that gives no usable z
// level in the 32-bit range refuses the export with a box instead of a
// made-up model.
#include "layout_window/three_d_tab.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "export/viewer_launch.h"
#include "export/vtk_export_rules.h"
#include "layout_window/export_tab_rules.h"
#include "layout_window/layers_tab.h"
#include "layout_window/tab_widgets.h"
#include "model/gds_file.h"
#include "model/selection_walk.h"
#include "project/project_params.h"
#include "util/gui/cursor_swapper.h"

namespace TD::Lithoscan {

using namespace tab_widgets;

namespace {

VtkColorScheme scheme_of(QRadioButton* const (&items)[3])
{
    // The order matches the captions the constructor gives VtkColorItems, so index 0
    // ("sequential") maps to VtkColorScheme::sequential, 1 to layer_style and 2 to layer_index.
    const VtkColorScheme schemes[3] = {VtkColorScheme::sequential, VtkColorScheme::layer_style,
                                       VtkColorScheme::layer_index};
    for (int i = 0; i < 3; ++i)
        if (items[i]->isChecked())
            return schemes[i];
    // Reached only when none of the three items is checked; the constructor checks the first, so
    // this needs all three cleared.
    return VtkColorScheme::none;
}

// The 3D tab's three output buttons.
struct OutputButtons {
    // The three output radio buttons of the tab, grouped so output_of and button_of can take them
    // in one argument.
    QRadioButton *paraview, *file, *viewer;
};

// ParaView is tested first, then the file; the viewer is the fallback, so it is returned both when
// the viewer button is checked and when none is.
ThreeDOutput output_of(const OutputButtons& b)
{
    if (b.paraview->isChecked())
        return ThreeDOutput::paraview;
    if (b.file->isChecked())
        return ThreeDOutput::file;
    return ThreeDOutput::viewer;
}

// The reverse of output_of: picks the radio button that stands for `output`, so ThreeDSheetShow
// can check the output that output_after_search chose.
QRadioButton* button_of(const OutputButtons& b, ThreeDOutput output)
{
    switch (output) {
    case ThreeDOutput::paraview:
        return b.paraview;
    case ThreeDOutput::file:
        return b.file;
    // The viewer case falls out of the switch so that the function ends on a return for every
    // value, including ones outside the enum.
    case ThreeDOutput::viewer: break;
    }
    return b.viewer;
}

} // namespace

// Builds the controls into `page`: the VTK parameter group (output choice and colour scheme with
// the polygon limit), the shared clipping and source groups, and the launch button, then wires
// each control to its handler through events_.
ThreeDTab::ThreeDTab(WindowFace& face, const LayersTab& layer_tiles, QWidget* page)
    : window(face), layers(layer_tiles), ThreeDSheet(page)
{
    auto* row = new QHBoxLayout(ThreeDSheet);

    GroupBox19 = new QGroupBox("Vtk Parameters", ThreeDSheet);
    auto* parameters = new QHBoxLayout(GroupBox19);
    GroupBox20 = new QGroupBox("Output", GroupBox19);
    auto* output = new QGridLayout(GroupBox20);
    ParaviewRB = new QRadioButton("ParaView --data=<file.vtk>", GroupBox20);
    // Stays disabled until ThreeDSheetShow finds a ParaView program and puts its path in the
    // caption.
    ParaviewRB->setEnabled(false);
    output->addWidget(ParaviewRB, 0, 0, 1, 3);
    VtkViewerRB = new QRadioButton("3D Vtk Viewer:", GroupBox20);
    // The viewer starts checked, so the file edit and its button below start disabled to match.
    VtkViewerRB->setChecked(true);
    output->addWidget(VtkViewerRB, 1, 0);
    ViewerNameEdit = new QLineEdit(GroupBox20);
    ViewerNameEdit->setToolTip("enter file name");
    output->addWidget(ViewerNameEdit, 1, 1);
    ViewerBtn = new QToolButton(GroupBox20);
    ViewerBtn->setText("...");
    ViewerBtn->setToolTip("pick exe file");
    output->addWidget(ViewerBtn, 1, 2);
    VtkFileRB = new QRadioButton("output to file:", GroupBox20);
    output->addWidget(VtkFileRB, 2, 0);
    VtkFileEdit = new QLineEdit(GroupBox20);
    VtkFileEdit->setToolTip("enter file name");
    VtkFileEdit->setEnabled(false);
    output->addWidget(VtkFileEdit, 2, 1);
    VtkFileBtn = new QToolButton(GroupBox20);
    VtkFileBtn->setText("...");
    VtkFileBtn->setToolTip("pick file name");
    VtkFileBtn->setEnabled(false);
    output->addWidget(VtkFileBtn, 2, 2);
    parameters->addWidget(GroupBox20);

    auto* scheme_column = new QVBoxLayout;
    VtkColorScheme = new QGroupBox("Color Scheme", GroupBox19);
    auto* items = new QVBoxLayout(VtkColorScheme);
    const char* item_captions[3] = {"sequential", "layer style", "layer index"};
    for (int i = 0; i < 3; ++i)
        VtkColorItems[i] = radio(VtkColorScheme, items, item_captions[i], nullptr, i == 0);
    scheme_column->addWidget(VtkColorScheme);
    auto* limit_row = new QHBoxLayout;
    limit_row->addWidget(new QLabel("Max # polygons per layer:", GroupBox19));
    // The default limit; ExportVtk reads it back through vtk_shape_limit and writes the value it
    // used into the edit.
    VtkMaxPolyEdit = edit(GroupBox19, limit_row, nullptr, "1000000");
    scheme_column->addLayout(limit_row);
    parameters->addLayout(scheme_column);
    row->addWidget(GroupBox19);

    // clip_and_source builds the clipping and source groups; only their handles are kept here.
    const ClipAndSource groups = clip_and_source(ThreeDSheet, row);
    GroupBox17 = groups.clipping;
    ThreeDNoClipping = groups.no_clip;
    ThreeDGridClipping = groups.clip;
    GroupBox18 = groups.source;
    ThreeDSourceWindow = groups.window;
    ThreeDSourceSelection = groups.selection;

    auto* go = new QVBoxLayout;
    go->addStretch(1);
    Create3DBtn = speed_button(ThreeDSheet, go, "Launch 3D Viewer", nullptr);
    // Enabled later by the output handlers, once the chosen output has what it needs.
    Create3DBtn->setEnabled(false);
    row->addLayout(go);
    row->addStretch(1);

    // The save dialog's filter and title are set again in VtkFileBtnClick before each use; only
    // kind, extension and overwrite prompt are fixed here.
    Save3DDialog.kind = platform::FileDialogKind::save;
    Save3DDialog.default_ext = "vtk";
    Save3DDialog.overwrite_prompt = true;
    ViewerDialog.kind = platform::FileDialogKind::open;
    ViewerDialog.title = "Select 3D Vtk file viewer";
    ViewerDialog.filter = "Executable Files (*.exe)|*.exe|All Files (*)|*";

    // Each clipping or source button recomputes the export rectangle; the sender is passed along,
    // though Update3DExportRect does not read it.
    for (QRadioButton* b : {ThreeDNoClipping, ThreeDGridClipping, ThreeDSourceWindow, ThreeDSourceSelection}) {
        QObject* sender = b;
        on_click(b, &events_, [this, sender] { Update3DExportRect(sender); });
    }
    on_click(ParaviewRB, &events_, [this] { ParaviewRBClick(); });
    on_click(VtkViewerRB, &events_, [this] { VtkViewerRBClick(); });
    on_click(VtkFileRB, &events_, [this] { VtkFileRBClick(); });
    on_change(ViewerNameEdit, &events_, [this] { ViewerNameEditChange(); });
    on_change(VtkFileEdit, &events_, [this] { VtkFileEditChange(); });
    on_click(static_cast<QAbstractButton*>(ViewerBtn), &events_, [this] { ViewerBtnClick(); });
    on_click(static_cast<QAbstractButton*>(VtkFileBtn), &events_, [this] { VtkFileBtnClick(); });
    on_click(static_cast<QAbstractButton*>(Create3DBtn), &events_, [this] { Create3DBtnClick(); });
}

void ThreeDTab::ThreeDSheetShow()
{
    // The search runs every time the tab is shown, so a ParaView installed meanwhile is found;
    // tests replace it through paraview_search.
    three_d_state.paraview_path = three_d_state.paraview_search ? three_d_state.paraview_search() : find_paraview();
    const bool found = !three_d_state.paraview_path.empty();
    // The caption shows the found path, or the paraview_not_found text with the button disabled.
    ParaviewRB->setText(QString::fromStdString(found ? three_d_state.paraview_path : std::string(paraview_not_found)));
    ParaviewRB->setEnabled(found);
    const ThreeDOutput now = output_of({ParaviewRB, VtkFileRB, VtkViewerRB});
    // output_after_search picks the output to use now from whether ParaView was found, the current
    // choice and the typed viewer name.
    const ThreeDOutput next = output_after_search(found, now, ViewerNameEdit->text().toStdString());
    if (next != now)
        button_of({ParaviewRB, VtkFileRB, VtkViewerRB}, next)->setChecked(true); // its click handler runs
    Update3DExportRect(ThreeDSheet);
    // Called directly so the edits and the launch button are set for the current choice even when
    // the choice did not change.
    if (VtkViewerRB->isChecked())
        VtkViewerRBClick();
    if (VtkFileRB->isChecked())
        VtkFileRBClick();
}

void ThreeDTab::ThreeDSheetHide()
{
    // Leaving the tab asks the window to compose its picture again.
    window.RequestCompose();
}

void ThreeDTab::Update3DExportRect(QObject*)
{
    // Unlike the Export tab, the selection source takes selection_rect as
    // it is, the zero rectangle before the first selection.
    window.ComputeExportRect(ThreeDSheet, ThreeDGridClipping, ThreeDNoClipping, ThreeDSourceWindow);
}

void ThreeDTab::Enable3DGridClipping(bool enabled)
{
    ThreeDGridClipping->setEnabled(enabled);
}

void ThreeDTab::ParaviewRBClick()
{
    // Acts only when the button became checked.
    if (!ParaviewRB->isChecked())
        return;
    ViewerNameEdit->setEnabled(false);
    ViewerBtn->setEnabled(false);
    VtkFileEdit->setEnabled(false);
    VtkFileBtn->setEnabled(false);
    Create3DBtn->setText(create_button_caption(ThreeDOutput::paraview));
    // No edit has to be filled for ParaView, because the path comes from the search, so the button
    // is enabled at once.
    Create3DBtn->setEnabled(true);
}

void ThreeDTab::VtkViewerRBClick()
{
    ViewerNameEdit->setEnabled(true);
    ViewerBtn->setEnabled(true);
    VtkFileEdit->setEnabled(false);
    VtkFileBtn->setEnabled(false);
    Create3DBtn->setText(create_button_caption(ThreeDOutput::viewer));
    // Ends through ViewerNameEditChange so the launch button follows what is already typed in the
    // viewer edit.
    ViewerNameEditChange();
}

void ThreeDTab::VtkFileRBClick()
{
    ViewerNameEdit->setEnabled(false);
    ViewerBtn->setEnabled(false);
    VtkFileEdit->setEnabled(true);
    VtkFileBtn->setEnabled(true);
    Create3DBtn->setText(create_button_caption(ThreeDOutput::file));
    VtkFileEditChange();
}

// Both edits decide for the output chosen now, so typing in one never
// enables the button for the other's choice.
void ThreeDTab::ViewerNameEditChange()
{
    // create_button_enabled judges the typed texts against the output that is checked now.
    Create3DBtn->setEnabled(create_button_enabled(output_of({ParaviewRB, VtkFileRB, VtkViewerRB}),
                                                  ViewerNameEdit->text().toStdString(),
                                                  VtkFileEdit->text().toStdString()));
}

void ThreeDTab::VtkFileEditChange()
{
    // The file edit needs the same decision as the viewer edit.
    ViewerNameEditChange();
}

void ThreeDTab::ViewerBtnClick()
{
    // The dialog opens at the typed name; a cancelled dialog leaves the edit unchanged.
    ViewerDialog.file_name = ViewerNameEdit->text().toStdString();
    const platform::FileDialogResult chosen = platform::open_dialog(ViewerDialog);
    if (chosen.ok())
        ViewerNameEdit->setText(QString::fromStdString(chosen.file_name()));
}

void ThreeDTab::VtkFileBtnClick()
{
    Save3DDialog.filter = "Vtk files (*.vtk)|*.vtk|All files (*)|*";
    Save3DDialog.title = "Select existing Vtk file or create new";
    const std::string typed = VtkFileEdit->text().toStdString();
    // With an empty edit the dialog proposes the cell name, which is also empty for a window
    // without cell 1.
    Save3DDialog.file_name = typed.empty() ? CellName() : typed;
    const platform::FileDialogResult chosen = platform::save_dialog(Save3DDialog);
    if (chosen.ok())
        VtkFileEdit->setText(QString::fromStdString(chosen.file_name()));
}

void ThreeDTab::Create3DBtnClick()
{
    // Brings the export rectangle up to date with the view before anything is exported.
    window.FollowViewInExportRect();
    if (ParaviewRB->isChecked() || VtkViewerRB->isChecked()) {
        std::string error;
        // The model goes to a private folder below viewer_temp_base when one is set, otherwise
        // below the system's temporary folder; when no folder can be made the error is logged and
        // boxed, and nothing is written.
        const std::string folder = three_d_state.viewer_temp_base.empty()
                                       ? private_temp_folder(&error)
                                       : private_temp_folder(three_d_state.viewer_temp_base, &error);
        if (folder.empty()) {
            window.AddMessage(error);
            platform::ShowMessage(error);
            return;
        }
        const std::string path = viewer_model_path(folder, CellName());
        // Written quietly; when ExportVtk fails, for example with no cell or an empty export
        // rectangle, no viewer is started.
        if (!ExportVtk(path, true)) {
            window.AddMessage("No 3D viewer started: nothing was written to " + path);
            return;
        }
        // ParaView is started from the path of the last search, any other viewer from the program
        // typed in the edit; both get the model path as an argument.
        const std::vector<std::string> command = ParaviewRB->isChecked()
                                                     ? paraview_command(three_d_state.paraview_path, path)
                                                     : viewer_command(ViewerNameEdit->text().toStdString(), path);
        const ViewerLaunchReport report = launch_viewer(command);
        // The box appears only when the launch report has one; its log line is always added.
        if (!report.box.empty())
            platform::ShowMessage(report.box);
        window.AddMessage(report.log_line);
    } else if (VtkFileRB->isChecked()) {
        // The result is not used: a failed export already logged or boxed its reason.
        ExportVtk(VtkFileEdit->text().toStdString(), false);
    }
}

bool ThreeDTab::ExportVtk(const std::string& file, bool quiet)
{
    const CellView* cell_view1 = window.Cell1();
    // A window without cell 1 or without its file gives false with no message.
    if (!cell_view1 || !cell_view1->file)
        return false;
    const Rect& export_rect = window.ExportRect();
    if (export_rect_empty(export_rect))
        return false;
    auto log = [this](const std::string& line) { window.AddMessage(line); };
    if (!quiet)
        log(vtk_start_line(ThreeDSourceWindow->isChecked(), VtkFileEdit->text().toStdString()));

    // When the file's database unit gives no usable scale, the export is refused with a box
    // instead of a made-up model.
    const std::optional<double> units = units_per_micrometre(cell_view1->file->db_in_meters);
    if (!units) {
        log(vtk_unit_message);
        platform::ShowMessage(vtk_unit_message);
        return false;
    }
    Vtk grid(file);
    std::uint32_t self_intersections = 0;
    bool all_well = true;
    // Counts every tile, visible or not, so a layer's position is its index in the request; with
    // tiles 0 and 2 visible, they get positions 0 and 2.
    std::uint32_t tile_position = 0;

    // The typed limit is normalised and written back so the edit shows the value in use.
    const std::uint32_t limit = vtk_shape_limit(VtkMaxPolyEdit->text().toStdString());
    VtkMaxPolyEdit->setText(QString::number(limit));
    // Only with grid clipping are shapes cut at the export rectangle.
    const Rect* clip = ThreeDGridClipping->isChecked() ? &export_rect : nullptr;
    const TD::Lithoscan::VtkColorScheme scheme = scheme_of(VtkColorItems);
    const Cell& cell = cell_view1->cell;
    const std::string& layout_file = cell_view1->file_name();

    const RenderRequest request = window.ReadRenderRequest();
    for (std::size_t i = 0; i < request.tiles.size(); ++i) {
        const TileState& tile = request.tiles[i];
        const std::uint32_t position = tile_position++;
        if (!tile.visible)
            continue;
        // The hourglass lasts for one visible tile and is restored when the iteration ends.
        util::CursorSwapper hourglass(platform::crHourGlass);
        const std::string caption = layers.TileCaption(i);
        // Collects the layer's rectangles, boxes and polygons up to `limit`; when it is full it
        // throws SelectionFull, and the shapes gathered until then are still added below.
        SelectionInserter shapes(limit);
        try {
            cell.for_each_rect(&shapes, export_rect, tile.key, 0, request.depth);
            cell.for_each_polygon(&shapes, export_rect, tile.key, 0, request.depth);
            if (shapes.size() > 0)
                log(vtk_exported_line(shapes.size(), caption));
        } catch (const SelectionFull&) {
            log(vtk_limit_line(limit, caption));
            all_well = false;
        } catch (...) {
            log(vtk_unknown_error_line(caption));
            all_well = false;
        }
        const LayerParams& params = layer_params(layout_file, tile.key);
        // The layer's scalar is derived from the previous one with the chosen scheme, its
        // position, its style and its key.
        grid.layer = vtk_scalar(scheme, grid.layer, position, params.style, tile.key);
        // Both heights are converted with the same units; if either lies outside the 32-bit range,
        // the whole export stops.
        const std::optional<std::int32_t> z0 = vtk_height(params.z0, *units);
        const std::optional<std::int32_t> z1 = vtk_height(params.z1, *units);
        if (!z0 || !z1) {
            grid.file_name.clear(); // nothing is written
            const std::string message = vtk_height_message(caption);
            log(message);
            platform::ShowMessage(message);
            return false;
        }
        // add_layer_shapes returns the self-intersections it met; they are summed over all layers.
        self_intersections += add_layer_shapes(grid, shapes.rects, shapes.boxes, shapes.polygons, *z0, *z1, clip);
    }
    // One log line stands for any number of self-intersections.
    if (self_intersections > 0)
        log(vtk_self_intersection_line);

    const bool written = grid.write();
    // vtk_final_message weighs the write, whether there were any tiles, whether every layer went
    // well and quietness; an empty message shows no box.
    const std::string message = vtk_final_message(written, !request.tiles.empty(), all_well, quiet);
    if (!message.empty())
        platform::ShowMessage(message);
    return written;
}

std::string ThreeDTab::CellName() const
{
    // Cell 1 is looked up again on each call; without it the name is "".
    return window.Cell1() ? window.Cell1()->cell.name : std::string();
}

} // namespace TD::Lithoscan
