#pragma once
// The Export tab of the layout window: the first cell written as a GDSII
// library of one flattened structure, binary or ASCII, limited to the
// window's export rectangle (the visible area or the last selection,
// optionally moved onto grid lines with the shapes cut there).
#include <QObject>

#include "layout_window/window_face.h"
#include "platform/message_box.h"

class QAbstractButton;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class QWidget;

namespace TD::Lithoscan {

class ExportTab : public WindowTab {
public:
    // Builds the tab's controls on `page`.
    ExportTab(WindowFace& face, QWidget* page);

    // Showing the tab takes the export rectangle from its buttons; leaving
    // it recomposes, which clears the flashing frame.
    void ExportSheetShow();
    void ExportSheetHide();
    void FileSBClick();
    void GdsExportBtnClick();
    void UpdateExportRect(QObject* sender);
    // The blink timer enables grid clipping only while a grid is set.
    void EnableExportGridClipping(bool enabled);

    // ---- the controls ------------------------------------------------------
    QWidget* exportSheet() const { return ExportSheet; }
    QGroupBox* groupBox11() const { return GroupBox11; }
    QGroupBox* groupBox13() const { return GroupBox13; }
    QGroupBox* groupBox14() const { return GroupBox14; }
    QRadioButton* binaryRB() const { return BinaryRB; }
    QRadioButton* asciiRB() const { return AsciiRB; }
    QRadioButton* noClippingRB() const { return NoClippingRB; }
    QRadioButton* clipGridRB() const { return ClipGridRB; }
    QRadioButton* exportWindowRB() const { return ExportWindowRB; }
    QRadioButton* exportSelectionRB() const { return ExportSelectionRB; }
    QCheckBox* exportRectsCB() const { return ExportRectsCB; }
    QCheckBox* exportPolysCB() const { return ExportPolysCB; }
    QCheckBox* exportTextsCB() const { return ExportTextsCB; }
    QLineEdit* exportCellEdit() const { return ExportCellEdit; }
    QLineEdit* libraryEdit() const { return LibraryEdit; }
    QLineEdit* fileEdit() const { return FileEdit; }
    QToolButton* fileSB() const { return FileSB; }
    QPushButton* gdsExportBtn() const { return GdsExportBtn; }
    platform::FileDialogRequest& saveFileDialog1() { return SaveFileDialog1; }

private:
    WindowFace& window;
    QWidget* ExportSheet;
    QGroupBox *GroupBox11, *GroupBox13, *GroupBox14;
    QRadioButton *BinaryRB, *AsciiRB, *NoClippingRB, *ClipGridRB, *ExportWindowRB, *ExportSelectionRB;
    QCheckBox *ExportRectsCB, *ExportPolysCB, *ExportTextsCB;
    QLineEdit *ExportCellEdit, *LibraryEdit, *FileEdit;
    QToolButton* FileSB;
    QPushButton* GdsExportBtn;
    platform::FileDialogRequest SaveFileDialog1;
    // The context of the tab's handlers: they end with the tab.
    QObject events_;
};

} // namespace TD::Lithoscan
