// The 3D tab of the layout window: the shapes of the first cell inside the
// export rectangle as a VTK model (vtk_export.cpp), written to a file the
// user names or to a private temporary file that an outside 3-D viewer is
// started on: ParaView when it is installed, or a program the user names.
//
// The viewer is started from an argument vector, never through a shell:
// the model's path is one argument (or the end of one after "="), and the
// temporary file name keeps only safe characters of the cell name. No
// viewer is started when the model was not written.
#include <QGridLayout>
#include <QHBoxLayout>
#include <QTabWidget>
#include <QVBoxLayout>

#include "export/viewer_launch.h"
#include "layout_window/layout_form.h"
#include "layout_window/tab_widgets.h"

using namespace TD;
using namespace TD::Lithoscan;
using namespace TD::Lithoscan::tab_widgets;

namespace {

// The 3D tab's three output buttons.
struct OutputButtons {
    QRadioButton *paraview, *file, *viewer;
};

ThreeDOutput output_of(const OutputButtons& b)
{
    if (b.paraview->isChecked())
        return ThreeDOutput::paraview;
    if (b.file->isChecked())
        return ThreeDOutput::file;
    return ThreeDOutput::viewer;
}

QRadioButton* button_of(const OutputButtons& b, ThreeDOutput output)
{
    switch (output) {
    case ThreeDOutput::paraview:
        return b.paraview;
    case ThreeDOutput::file:
        return b.file;
    case ThreeDOutput::viewer: break;
    }
    return b.viewer;
}

} // namespace

void TLayoutForm::Build3DTab()
{
    auto* row = new QHBoxLayout(ThreeDSheet);

    GroupBox19 = new QGroupBox("Vtk Parameters", ThreeDSheet);
    auto* parameters = new QHBoxLayout(GroupBox19);
    GroupBox20 = new QGroupBox("Output", GroupBox19);
    auto* output = new QGridLayout(GroupBox20);
    ParaviewRB = new QRadioButton("ParaView --data=<file.vtk>", GroupBox20);
    ParaviewRB->setEnabled(false);
    output->addWidget(ParaviewRB, 0, 0, 1, 3);
    VtkViewerRB = new QRadioButton("3D Vtk Viewer:", GroupBox20);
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
    VtkMaxPolyEdit = edit(GroupBox19, limit_row, nullptr, "1000000");
    scheme_column->addLayout(limit_row);
    parameters->addLayout(scheme_column);
    row->addWidget(GroupBox19);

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
    Create3DBtn->setEnabled(false);
    row->addLayout(go);
    row->addStretch(1);

    Save3DDialog.kind = platform::FileDialogKind::save;
    Save3DDialog.default_ext = "vtk";
    Save3DDialog.overwrite_prompt = true;
    ViewerDialog.kind = platform::FileDialogKind::open;
    ViewerDialog.title = "Select 3D Vtk file viewer";
    ViewerDialog.filter = "Executable Files (*.exe)|*.exe|All Files (*)|*";

    for (QRadioButton* b : {ThreeDNoClipping, ThreeDGridClipping, ThreeDSourceWindow, ThreeDSourceSelection}) {
        QObject* sender = b;
        on_click(b, this, [this, sender] { Update3DExportRect(sender); });
    }
    on_click(ParaviewRB, this, [this] { ParaviewRBClick(); });
    on_click(VtkViewerRB, this, [this] { VtkViewerRBClick(); });
    on_click(VtkFileRB, this, [this] { VtkFileRBClick(); });
    on_change(ViewerNameEdit, this, [this] { ViewerNameEditChange(); });
    on_change(VtkFileEdit, this, [this] { VtkFileEditChange(); });
    on_click(static_cast<QAbstractButton*>(ViewerBtn), this, [this] { ViewerBtnClick(); });
    on_click(static_cast<QAbstractButton*>(VtkFileBtn), this, [this] { VtkFileBtnClick(); });
    on_click(static_cast<QAbstractButton*>(Create3DBtn), this, [this] { Create3DBtnClick(); });
}

void TLayoutForm::ThreeDSheetShow()
{
    three_d_state.paraview_path = three_d_state.paraview_search ? three_d_state.paraview_search() : find_paraview();
    const bool found = !three_d_state.paraview_path.empty();
    ParaviewRB->setText(QString::fromStdString(found ? three_d_state.paraview_path : std::string(paraview_not_found)));
    ParaviewRB->setEnabled(found);
    const ThreeDOutput now = output_of({ParaviewRB, VtkFileRB, VtkViewerRB});
    const ThreeDOutput next = output_after_search(found, now, ViewerNameEdit->text().toStdString());
    if (next != now)
        button_of({ParaviewRB, VtkFileRB, VtkViewerRB}, next)->setChecked(true); // its click handler runs
    Update3DExportRect(ThreeDSheet);
    if (VtkViewerRB->isChecked())
        VtkViewerRBClick();
    if (VtkFileRB->isChecked())
        VtkFileRBClick();
}

void TLayoutForm::ThreeDSheetHide()
{
    compose_needed = true;
}

void TLayoutForm::Update3DExportRect(QObject*)
{
    // Unlike the Export tab, the selection source takes selection_rect as
    // it is, the zero rectangle before the first selection.
    ComputeExportRect(ThreeDSheet, ThreeDGridClipping, ThreeDNoClipping, ThreeDSourceWindow);
}

void TLayoutForm::Enable3DGridClipping(bool enabled)
{
    ThreeDGridClipping->setEnabled(enabled);
}

void TLayoutForm::ParaviewRBClick()
{
    if (!ParaviewRB->isChecked())
        return;
    ViewerNameEdit->setEnabled(false);
    ViewerBtn->setEnabled(false);
    VtkFileEdit->setEnabled(false);
    VtkFileBtn->setEnabled(false);
    Create3DBtn->setText(create_button_caption(ThreeDOutput::paraview));
    Create3DBtn->setEnabled(true);
}

void TLayoutForm::VtkViewerRBClick()
{
    ViewerNameEdit->setEnabled(true);
    ViewerBtn->setEnabled(true);
    VtkFileEdit->setEnabled(false);
    VtkFileBtn->setEnabled(false);
    Create3DBtn->setText(create_button_caption(ThreeDOutput::viewer));
    ViewerNameEditChange();
}

void TLayoutForm::VtkFileRBClick()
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
void TLayoutForm::ViewerNameEditChange()
{
    Create3DBtn->setEnabled(create_button_enabled(output_of({ParaviewRB, VtkFileRB, VtkViewerRB}),
                                                  ViewerNameEdit->text().toStdString(),
                                                  VtkFileEdit->text().toStdString()));
}

void TLayoutForm::VtkFileEditChange()
{
    ViewerNameEditChange();
}

void TLayoutForm::ViewerBtnClick()
{
    ViewerDialog.file_name = ViewerNameEdit->text().toStdString();
    const platform::FileDialogResult chosen = platform::open_dialog(ViewerDialog);
    if (chosen.ok())
        ViewerNameEdit->setText(QString::fromStdString(chosen.file_name()));
}

void TLayoutForm::VtkFileBtnClick()
{
    Save3DDialog.filter = "Vtk files (*.vtk)|*.vtk|All files (*)|*";
    Save3DDialog.title = "Select existing Vtk file or create new";
    const std::string typed = VtkFileEdit->text().toStdString();
    Save3DDialog.file_name = typed.empty() ? Cell1Name() : typed;
    const platform::FileDialogResult chosen = platform::save_dialog(Save3DDialog);
    if (chosen.ok())
        VtkFileEdit->setText(QString::fromStdString(chosen.file_name()));
}

void TLayoutForm::Create3DBtnClick()
{
    FollowViewInExportRect();
    if (ParaviewRB->isChecked() || VtkViewerRB->isChecked()) {
        std::string error;
        const std::string folder = three_d_state.viewer_temp_base.empty()
                                       ? private_temp_folder(&error)
                                       : private_temp_folder(three_d_state.viewer_temp_base, &error);
        if (folder.empty()) {
            AddMessage(error);
            platform::ShowMessage(error);
            return;
        }
        const std::string path = viewer_model_path(folder, Cell1Name());
        if (!ExportVtk(path, true)) {
            AddMessage("No 3D viewer started: nothing was written to " + path);
            return;
        }
        const std::vector<std::string> command = ParaviewRB->isChecked()
                                                     ? paraview_command(three_d_state.paraview_path, path)
                                                     : viewer_command(ViewerNameEdit->text().toStdString(), path);
        const ViewerLaunchReport report = launch_viewer(command);
        if (!report.box.empty())
            platform::ShowMessage(report.box);
        AddMessage(report.log_line);
    } else if (VtkFileRB->isChecked()) {
        ExportVtk(VtkFileEdit->text().toStdString(), false);
    }
}
