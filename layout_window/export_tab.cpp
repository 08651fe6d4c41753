// The Export tab of the layout window: the first cell written as a GDSII
// library of one flattened structure, binary or ASCII, limited to the
// export rectangle (the visible area or the last selection, optionally
// moved onto grid lines with the shapes cut there).
//
// The window's one export rectangle is shared with the 3D tab; each tab
// recomputes it from its own buttons while it is the page shown (through the
// window's face), and the blink timer draws it over the view.
//
// An export that could not create or complete its file says why in an
// "ERROR: " box and in the log and never reports "Export completed."; nor
// does one that left texts out, whose box and log say how many and why.
// An unclipped rectangle that holds the whole cell exports the whole cell.
#include "layout_window/export_tab.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "export/gds_export.h"
#include "layout_window/export_tab_rules.h"
#include "layout_window/tab_widgets.h"
#include "model/gds_file.h"
#include "platform/exception.h"
#include "util/gui/cursor_swapper.h"

namespace TD::Lithoscan {

using namespace tab_widgets;

ExportTab::ExportTab(WindowFace& face, QWidget* page) : window(face), ExportSheet(page)
{
    auto* row = new QHBoxLayout(ExportSheet);

    GroupBox11 = new QGroupBox("GDSII Export Options", ExportSheet);
    auto* options = new QGridLayout(GroupBox11);
    auto* format = new QVBoxLayout;
    BinaryRB = radio(GroupBox11, format, "Binary", "export to binary GDSII", true);
    AsciiRB = radio(GroupBox11, format, "ASCII", "export to ASCII-GDSII");
    options->addLayout(format, 0, 0);
    auto* kinds = new QVBoxLayout;
    ExportRectsCB = check_box(GroupBox11, kinds, "rectangles", "export rectangles", true);
    ExportPolysCB = check_box(GroupBox11, kinds, "polygons", "export polygons", true);
    ExportTextsCB = check_box(GroupBox11, kinds, "text", "export text", true);
    options->addLayout(kinds, 0, 1);
    auto* names = new QGridLayout;
    names->addWidget(new QLabel("Cell:", GroupBox11), 0, 0);
    ExportCellEdit = new QLineEdit(GroupBox11);
    ExportCellEdit->setToolTip("enter cell name");
    names->addWidget(ExportCellEdit, 0, 1);
    names->addWidget(new QLabel("Library:", GroupBox11), 1, 0);
    LibraryEdit = new QLineEdit(GroupBox11);
    LibraryEdit->setToolTip("enter library name");
    names->addWidget(LibraryEdit, 1, 1);
    names->addWidget(new QLabel("File:", GroupBox11), 2, 0);
    FileEdit = new QLineEdit(GroupBox11);
    FileEdit->setToolTip("enter file name");
    names->addWidget(FileEdit, 2, 1);
    auto* file_button = new QHBoxLayout;
    FileSB = speed_button(GroupBox11, file_button, "...", "pick file name");
    names->addLayout(file_button, 2, 2);
    options->addLayout(names, 1, 0, 1, 2);
    row->addWidget(GroupBox11);

    const ClipAndSource groups = clip_and_source(ExportSheet, row);
    GroupBox13 = groups.clipping;
    NoClippingRB = groups.no_clip;
    ClipGridRB = groups.clip;
    GroupBox14 = groups.source;
    ExportWindowRB = groups.window;
    ExportSelectionRB = groups.selection;

    auto* go = new QVBoxLayout;
    GdsExportBtn = new QPushButton("Export", ExportSheet);
    GdsExportBtn->setToolTip("click to write file");
    GdsExportBtn->setDefault(true);
    go->addStretch(1);
    go->addWidget(GdsExportBtn);
    row->addLayout(go);
    row->addStretch(1);

    SaveFileDialog1.kind = platform::FileDialogKind::save;
    SaveFileDialog1.title = "Select existing file or create new";
    SaveFileDialog1.filter = "Layout files (*.gds,*.gdsii,*.gds2,*.strm,*.agf,*.gdsasc,*.asc)|"
                             "*.gds;*.gdsii;*.gds2;*.strm;*.agf;*.gdsasc;*.asc|All Files (*)|*";
    SaveFileDialog1.overwrite_prompt = true;

    for (QRadioButton* b : {NoClippingRB, ClipGridRB, ExportWindowRB, ExportSelectionRB}) {
        QObject* sender = b;
        on_click(b, &events_, [this, sender] { UpdateExportRect(sender); });
    }
    on_click(static_cast<QAbstractButton*>(FileSB), &events_, [this] { FileSBClick(); });
    on_click(static_cast<QAbstractButton*>(GdsExportBtn), &events_, [this] { GdsExportBtnClick(); });
}

void ExportTab::ExportSheetShow()
{
    UpdateExportRect(ExportSheet);
}

void ExportTab::ExportSheetHide()
{
    // The next composition removes the flashing frame.
    window.RequestCompose();
}

void ExportTab::UpdateExportRect(QObject*)
{
    window.ComputeExportRect(ExportSheet, ClipGridRB, NoClippingRB, ExportWindowRB);
}

void ExportTab::FileSBClick()
{
    SaveFileDialog1.default_ext = BinaryRB->isChecked() ? "gds" : "asc";
    const platform::FileDialogResult chosen = platform::save_dialog(SaveFileDialog1);
    if (chosen.ok())
        FileEdit->setText(QString::fromStdString(chosen.file_name()));
}

void ExportTab::EnableExportGridClipping(bool enabled)
{
    ClipGridRB->setEnabled(enabled);
}

void ExportTab::GdsExportBtnClick()
{
    window.FollowViewInExportRect();
    const Rect& export_rect = window.ExportRect();
    CellView* cell_view1 = window.Cell1();
    GdsExportRequest request;
    request.cell_name = ExportCellEdit->text().toStdString();
    request.library_name = LibraryEdit->text().toStdString();
    request.file_name = FileEdit->text().toStdString();
    request.selection = ExportSelectionRB->isChecked();
    request.selection_valid = window.SelectionValid();
    request.binary = BinaryRB->isChecked();
    request.export_rect = export_rect;
    std::string refusal = gds_export_refusal(request);
    if (refusal.empty() && !cell_view1)
        refusal = "ERROR: Nothing to export.";
    if (!refusal.empty()) {
        platform::ShowMessage(refusal);
        return;
    }
    const RenderRequest drawn = window.ReadRenderRequest();
    const LayerSet layers = drawn.visible_layers();

    ExportResult result;
    {
        util::CursorSwapper hourglass(platform::crHourGlass);
        try {
            const GdsExportOptions options{.rects = ExportRectsCB->isChecked(),
                                           .polygons = ExportPolysCB->isChecked(),
                                           .texts = ExportTextsCB->isChecked(),
                                           .binary = request.binary,
                                           .clip_to_rect = ClipGridRB->isChecked()};
            // A rectangle around the whole cell exports the whole cell, so
            // no text on the edge of the rectangle is lost.
            if (!options.clip_to_rect && holds_whole_cell(export_rect, cell_view1->cell))
                result = GdsExport(*cell_view1, request.file_name, request.cell_name, request.library_name,
                                   WholeCell{}, layers, drawn.depth, options)
                             .result();
            else
                result = GdsExport(*cell_view1, request.file_name, request.cell_name, request.library_name,
                                   export_rect, layers, drawn.depth, options)
                             .result();
        } catch (...) {
            result.error = "ERROR: " + platform::current_exception_text();
        }
    }
    if (!result.warning.empty())
        window.AddMessage(result.warning);
    if (!result.ok()) {
        const std::string error =
            result.error.empty() ? "ERROR: cannot write the file \"" + request.file_name + "\"." : result.error;
        window.AddMessage(error);
        platform::ShowMessage(error);
        return;
    }
    window.AddMessage("Exported window to " + request.file_name);
    // "Export completed." only for a file that holds all it was asked for.
    platform::ShowMessage(result.left_out() ? result.warning : "Export completed.");
}

} // namespace TD::Lithoscan
