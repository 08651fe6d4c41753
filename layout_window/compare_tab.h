#pragma once
// The Compare tab: the names of the two cells and the raster operation that
// combines cell 2's picture with cell 1's (enabled only when there are two).
#include <QObject>

#include "layout_window/window_face.h"

class QGroupBox;
class QLabel;
class QRadioButton;
class QWidget;

namespace TD::Lithoscan {

class CompareTab : public WindowTab {
public:
    // Builds the tab's controls on `page`.
    CompareTab(WindowFace& face, QWidget* page);

    void AndRBClick();
    // Showing the tab names the cells and enables the buttons for two cells.
    void TabSheet7Show();

    // The checked raster operation.
    void AddToRequest(RenderRequest& request) const override;

    // ---- the controls ------------------------------------------------------
    QLabel* cell1Label() const { return Cell1Label; }
    QLabel* cell2Label() const { return Cell2Label; }
    QGroupBox* rasterOpGB() const { return RasterOpGB; }
    QRadioButton* andRB() const { return AndRB; }
    QRadioButton* xorNotRB() const { return XorNotRB; }
    QRadioButton* orRB() const { return OrRB; }
    QRadioButton* sub12RB() const { return Sub12RB; }
    QRadioButton* sub21RB() const { return Sub21RB; }
    QRadioButton* showCell1RB() const { return ShowCell1RB; }
    QRadioButton* showCell2RB() const { return ShowCell2RB; }

private:
    WindowFace& window;
    QLabel *Cell1Label, *Cell2Label;
    QGroupBox* RasterOpGB;
    QRadioButton *AndRB, *XorNotRB, *OrRB, *Sub12RB, *Sub21RB, *ShowCell1RB, *ShowCell2RB;
    // The context of the tab's handlers: they end with the tab.
    QObject events_;
};

} // namespace TD::Lithoscan
