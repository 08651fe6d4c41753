#pragma once
// The 3D tab of the layout window: the shapes of the first cell inside the
// window's export rectangle as a VTK model, written to a file the user
// names or to a private temporary file that an outside 3-D viewer is
// started on: ParaView when it is installed, or a program the user names.
#include <QObject>
#include <functional>
#include <string>

#include "layout_window/window_face.h"
#include "platform/message_box.h"

class QGroupBox;
class QLineEdit;
class QRadioButton;
class QToolButton;
class QWidget;

namespace TD::Lithoscan {

class LayersTab;

class ThreeDTab : public WindowTab {
public:
    // The tab's viewer program and where its models go.
    struct ThreeDState {
        // The ParaView program the last search found ("" when none); the
        // ParaView choice starts this path, never its caption.
        std::string paraview_path;
        // The search run when the tab is shown (tests replace it).
        std::function<std::string()> paraview_search;
        // Where the viewer's model goes: a private folder below this one
        // (empty: the system's temporary folder).
        std::string viewer_temp_base;
    };

    // Builds the tab's controls on `page`; the model's layers are named by
    // the captions of `layers`' tiles.
    ThreeDTab(WindowFace& face, const LayersTab& layers, QWidget* page);

    void ThreeDSheetShow();
    void ThreeDSheetHide();
    void ParaviewRBClick();
    void VtkViewerRBClick();
    void VtkFileRBClick();
    void ViewerNameEditChange();
    void VtkFileEditChange();
    void ViewerBtnClick();
    void VtkFileBtnClick();
    void Create3DBtnClick();
    void Update3DExportRect(QObject* sender);
    // The blink timer enables grid clipping only while a grid is set.
    void Enable3DGridClipping(bool enabled);
    // Writes the shapes of the visible layers inside the export rectangle as
    // a VTK model to `file`; true when the whole file was written. `quiet`:
    // the model is for a viewer, only warnings are boxed.
    bool ExportVtk(const std::string& file, bool quiet);

    ThreeDState& threeDState() { return three_d_state; }

    // ---- the controls ------------------------------------------------------
    QWidget* threeDSheet() const { return ThreeDSheet; }
    QGroupBox* groupBox19() const { return GroupBox19; }
    // The items of the colour scheme: "sequential", "layer style", "layer index".
    QRadioButton* vtkColorItem(int i) const { return VtkColorItems[i]; }
    QRadioButton* paraviewRB() const { return ParaviewRB; }
    QRadioButton* vtkViewerRB() const { return VtkViewerRB; }
    QRadioButton* vtkFileRB() const { return VtkFileRB; }
    QRadioButton* threeDNoClipping() const { return ThreeDNoClipping; }
    QRadioButton* threeDGridClipping() const { return ThreeDGridClipping; }
    QRadioButton* threeDSourceWindow() const { return ThreeDSourceWindow; }
    QRadioButton* threeDSourceSelection() const { return ThreeDSourceSelection; }
    QLineEdit* viewerNameEdit() const { return ViewerNameEdit; }
    QLineEdit* vtkFileEdit() const { return VtkFileEdit; }
    QLineEdit* vtkMaxPolyEdit() const { return VtkMaxPolyEdit; }
    QToolButton* viewerBtn() const { return ViewerBtn; }
    QToolButton* vtkFileBtn() const { return VtkFileBtn; }
    QToolButton* create3DBtn() const { return Create3DBtn; }

private:
    // The name of cell 1 ("" for a bare window).
    std::string CellName() const;

    WindowFace& window;
    const LayersTab& layers;
    ThreeDState three_d_state;
    QWidget* ThreeDSheet;
    QGroupBox *GroupBox19, *GroupBox20, *GroupBox17, *GroupBox18, *VtkColorScheme;
    QRadioButton* VtkColorItems[3];
    QRadioButton *ParaviewRB, *VtkViewerRB, *VtkFileRB, *ThreeDNoClipping, *ThreeDGridClipping, *ThreeDSourceWindow,
        *ThreeDSourceSelection;
    QLineEdit *ViewerNameEdit, *VtkFileEdit, *VtkMaxPolyEdit;
    QToolButton *ViewerBtn, *VtkFileBtn, *Create3DBtn;
    platform::FileDialogRequest Save3DDialog, ViewerDialog;
    // The context of the tab's handlers: they end with the tab.
    QObject events_;
};

} // namespace TD::Lithoscan
