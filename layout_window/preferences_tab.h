#pragma once
// The Preferences tab: cell 1's settings kept in the project (selection
// maximum, frames, names, texts, fonts), the size filter of the shape
// selection, the draw mode and the module-wide acceleration, and the grid
// (shown or not, its step typed or automatic from the zoom, its colour, and
// the cursor cross that follows the mouse).
#include <QObject>

#include "layout_window/font_dialog.h"
#include "layout_window/grid_rules.h"
#include "layout_window/preference_rules.h"
#include "layout_window/window_face.h"

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QWidget;

// The module-wide layer batch size: 2 to 50, 10 at start, shared by every
// layout window and printing.
extern int acceleration;

namespace TD::Lithoscan {

class PreferencesTab : public WindowTab {
public:
    // The grid's step and where its cursor cross was last drawn.
    struct GridState {
        int grid_step = 1000;
        GridCursor grid_cursor;
    };

    // Builds the tab's controls on `page`.
    PreferencesTab(WindowFace& face, QWidget* page);

    void LoadCellPreferences();
    // Stores the one setting `edit` of the controls into cell 1's settings;
    // true when a render is due.
    bool StoreCellPreferences(PreferenceEdit edit);
    void MaxEditChange();
    void ShowBBoxesCBClick();
    void ShowNamesCBClick();
    void ShowTextCBClick();
    void CellFontBtnClick();
    void TextFontBtnClick();
    void PrintFontBtnClick();
    void TabSheet4Show();
    void DrawSpeedRBClick();
    void AccelerationBarChange();
    void AccHelpLabelClick();

    // The grid's crosses in `color` (the composition draws it when shown).
    void DrawGrid(platform::TCanvas* canvas, platform::TColor color);
    // The cursor cross moved to the grid point nearest the mouse at `pixel`.
    void UpdateGridCursor(platform::TCanvas* canvas, const Point& pixel);
    void DrawGridCursorCross(platform::TCanvas* canvas);
    void UpdateAutoGrid();
    void GridEditChange();
    void ShowGridCBClick();
    void GridColorBoxChange();
    void AutoGridCBClick();
    platform::TColor GridColor() const;

    // Texts, frames, draw mode, size filter and grid.
    void AddToRequest(RenderRequest& request) const override;
    // The grid, when shown.
    void DrawOverlay(platform::TCanvas* canvas, const RenderRequest& request) override;
    // The automatic grid follows the zoom.
    void ViewChanged() override;
    // The cursor cross follows the mouse.
    void MouseOver(const Point& pixel) override;

    GridState& gridState() { return grid_state; }
    const GridState& gridState() const { return grid_state; }
    // The controls are being filled from the settings (nothing is stored).
    bool loadingPreferences() const { return loading_preferences; }

    // ---- the controls ------------------------------------------------------
    QLineEdit* maxPolyEdit() const { return MaxPolyEdit; }
    QRadioButton* selectionFilterRB() const { return SelectionFilterRB; }
    QCheckBox* showBBoxesCB() const { return ShowBBoxesCB; }
    QCheckBox* showNamesCB() const { return ShowNamesCB; }
    QCheckBox* showTextCB() const { return ShowTextCB; }
    QPushButton* cellFontBtn() const { return CellFontBtn; }
    QPushButton* textFontBtn() const { return TextFontBtn; }
    QPushButton* printFontBtn() const { return PrintFontBtn; }
    TFontDialog& cellFD() { return CellFD; }
    TFontDialog& textFD() { return TextFD; }
    TFontDialog& hiResFD() { return HiResFD; }
    QRadioButton* drawAutoRB() const { return DrawAutoRB; }
    QRadioButton* drawSpeedRB() const { return DrawSpeedRB; }
    QRadioButton* drawDetailRB() const { return DrawDetailRB; }
    QLabel* accelerationLabel() const { return AccelerationLabel; }
    QLabel* accHelpLabel() const { return AccHelpLabel; }
    QSlider* accelerationBar() const { return AccelerationBar; }
    QCheckBox* showGridCB() const { return ShowGridCB; }
    QCheckBox* autoGridCB() const { return AutoGridCB; }
    QLineEdit* gridEdit() const { return GridEdit; }
    QComboBox* gridColorBox() const { return GridColorBox; }

private:
    void BuildCellPreferenceGroups(QWidget* page, QBoxLayout* row);
    // The font buttons the three boxes enable.
    void ShowEnables();

    WindowFace& window;
    bool loading_preferences = true;
    GridState grid_state;
    QLineEdit* MaxPolyEdit;
    QRadioButton* SelectionFilterRB;
    QCheckBox *ShowBBoxesCB, *ShowNamesCB, *ShowTextCB;
    QPushButton *CellFontBtn, *TextFontBtn, *PrintFontBtn;
    TFontDialog CellFD, TextFD, HiResFD{true};
    QRadioButton *DrawAutoRB, *DrawSpeedRB, *DrawDetailRB;
    QLabel *AccelerationLabel, *AccHelpLabel;
    QSlider* AccelerationBar;
    QCheckBox *ShowGridCB, *AutoGridCB;
    QLineEdit* GridEdit;
    QComboBox* GridColorBox;
    // The context of the tab's handlers: they end with the tab.
    QObject events_;
};

} // namespace TD::Lithoscan
