#pragma once
// The RC Extraction tab of the layout window: the extraction window, the
// DSPF file with its parse errors, the nets list, what the overlay shows,
// the capacitance filter and the readout of the resistor and capacitor
// under the mouse; and the overlay picture, drawn anew with every picture
// of the view.
#include <QObject>
#include <memory>
#include <string>
#include <vector>

#include "layout_window/window_face.h"
#include "platform/message_box.h"
#include "rc_extraction/rc_overlay.h"
#include "util/gui/bitmap.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollArea;
class QToolButton;
class QWidget;

namespace TD::Lithoscan {

class Dspf;
struct DspfNet;
class TColorBox;

class RcTab : public WindowTab {
public:
    // The tab's document, its overlay picture and hit lists: a capacitor or
    // resistor of the document and the screen box it was drawn in.
    struct RcState {
        // Owned; released after the hit lists and the nets list items that
        // point into it (declared first, so destroyed last).
        std::unique_ptr<Dspf> dspf;
        util::Bitmap overlay_bitmap;
        std::vector<CapRec> groundCaps, couplingCaps;
        std::vector<ResRec> resistors;
    };

    // Builds the tab's controls on `page`.
    RcTab(WindowFace& face, QWidget* page);
    // The nets list items point into the document: emptied first.
    ~RcTab() override;

    // The overlay and its hit lists, drawn anew for the view as it is.
    void DrawRcOverlay();
    // The readouts of the capacitor and resistor under `pixel`, while the
    // tab is shown.
    void ShowRcUnderMouse(const Point& pixel);
    void BitBtn1Click();
    void DsfpOpenSBClick();
    // Reads the DSPF file at `path` onto the tab (what the open button does
    // once a file is chosen): its nets, its parse error or why it holds
    // nothing for this window's cell.
    void OpenDspfFile(const std::string& path);
    void ShowRsCBClick();
    void NetsLBClickCheck();
    void NetsCheckAllSBClick();
    void NetsUncheckAllSBClick();
    void CFilterCBClick();
    void CFilterEditChange();
    // The net of nets list item `row` (null for an item without one).
    const DspfNet* NetOfItem(int row) const;

    void MouseOver(const Point& pixel) override;
    void ViewChanged() override;
    // The overlay picture, drawn with the canvas's copy mode.
    void DrawOverlay(platform::TCanvas* canvas, const RenderRequest& request) override;

    RcState& rcState() { return rc_state; }
    const RcState& rcState() const { return rc_state; }

    // ---- the controls ------------------------------------------------------
    QWidget* extractionSheet() const { return ExtractionSheet; }
    platform::FileDialogRequest& fileOpenDialog() { return FileOpenDialog; }
    QScrollArea* scrollBox3() const { return ScrollBox3; }
    QPushButton* bitBtn1() const { return BitBtn1; }
    QLabel* label4() const { return Label4; }
    QLineEdit* dspfFileName() const { return DspfFileName; }
    QToolButton* dsfpOpenSB() const { return DsfpOpenSB; }
    QCheckBox* showRsCB() const { return ShowRsCB; }
    QCheckBox* showGndCsCB() const { return ShowGndCsCB; }
    QCheckBox* showCouplingCB() const { return ShowCouplingCB; }
    QCheckBox* cFilterCB() const { return CFilterCB; }
    TColorBox* rColorBox() const { return RColorBox; }
    TColorBox* gndCColorBox() const { return GndCColorBox; }
    TColorBox* cColorBox() const { return CColorBox; }
    QLineEdit* cFilterEdit() const { return CFilterEdit; }
    QLabel* netsLabel() const { return NetsLabel; }
    QToolButton* netsCheckAllSB() const { return NetsCheckAllSB; }
    QToolButton* netsUncheckAllSB() const { return NetsUncheckAllSB; }
    QListWidget* netsLB() const { return NetsLB; }
    QLabel* label26() const { return Label26; }
    QLabel* resLabel() const { return ResLabel; }
    QLabel* label29() const { return Label29; }
    QLabel* capLabel() const { return CapLabel; }
    QLabel* errLabel() const { return ErrLabel; }
    QScrollArea* scrollBox10() const { return ScrollBox10; }
    QLabel* errLabel1() const { return ErrLabel1; }
    QLabel* errLabel2() const { return ErrLabel2; }

private:
    // Empties the nets list and the hit lists, then releases the document
    // they point into.
    void ReleaseDspf();
    // The name of cell 1 ("" for a bare window).
    std::string CellName() const;

    WindowFace& window;
    RcState rc_state;
    QWidget* ExtractionSheet;
    // The tab's open dialog.
    platform::FileDialogRequest FileOpenDialog;
    QScrollArea* ScrollBox3;
    QPushButton* BitBtn1;
    QLabel* Label4;
    QLineEdit* DspfFileName;
    QToolButton* DsfpOpenSB;
    QCheckBox *ShowRsCB, *ShowGndCsCB, *ShowCouplingCB, *CFilterCB;
    TColorBox *RColorBox, *GndCColorBox, *CColorBox;
    QLineEdit* CFilterEdit;
    QLabel* NetsLabel;
    QToolButton *NetsCheckAllSB, *NetsUncheckAllSB;
    QListWidget* NetsLB;
    QLabel *Label26, *ResLabel, *Label29, *CapLabel, *ErrLabel;
    QScrollArea* ScrollBox10;
    QLabel *ErrLabel1, *ErrLabel2;
    // The context of the tab's handlers: they end with the tab.
    QObject events_;
};

} // namespace TD::Lithoscan
