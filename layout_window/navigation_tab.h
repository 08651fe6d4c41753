#pragma once
// The Navigation tab: the thumbnail of the cell's visible layers with the
// view framed in red, a rectangle dragged on it becoming the view, "Go To",
// which centres the view on a typed point at the current zoom, and "Find
// Text (top cell)", which steps through the cell's own texts equal to the
// entered one and goes to each.
#include <QObject>

#include "layout_window/find_text_rules.h"
#include "layout_window/mouse_rules.h"
#include "layout_window/window_face.h"
#include "platform/gui/paint_box.h"
#include "util/gui/bitmap.h"

class QLineEdit;
class QPushButton;
class QWidget;

namespace TD::Lithoscan {

class LayersTab;

class NavigationTab : public WindowTab {
public:
    // The thumbnail of the visible layers and the drag on it.
    struct NavigationState {
        util::Bitmap nav_thumbnail;
        MouseState nav_drag;
    };

    // Builds the tab's controls on `page`; the thumbnail is made of the
    // thumbnails of `layers`' visible tiles.
    NavigationTab(WindowFace& face, const LayersTab& layers, QWidget* page);

    void NavigationBoxPaint();
    void NavigationBoxMouseDown(platform::TMouseButton button, platform::TShiftState shift, int x, int y);
    void NavigationBoxMouseMove(platform::TShiftState shift, int x, int y);
    void NavigationBoxMouseUp(platform::TMouseButton button, platform::TShiftState shift, int x, int y);
    void GotoBtnClick();
    void NavEditChange();
    // Showing the tab composes the thumbnail anew and checks the typed point.
    void TabSheet5Show();

    bool FindText(int n);
    void FindBtnClick();
    void FindNextBtnClick();
    void FindPrevBtnClick();
    void FindEditChange();

    // The red frame follows the view.
    void ViewChanged() override;
    // New tiles (another depth): the thumbnail is composed anew.
    void LayersChanged() override;
    // A thumbnail made before these tile thumbnails arrived takes them in.
    void ThumbnailsDrawn() override;

    const NavigationState& navigationState() const { return navigation_state; }
    // The occurrence index of Find text and its buttons' states.
    const TextFinder& Finder() const { return finder; }

    // ---- the controls ------------------------------------------------------
    platform::TPaintBox* navigationBox() const { return NavigationBox; }
    QLineEdit* xNavEdit() const { return XNavEdit; }
    QLineEdit* yNavEdit() const { return YNavEdit; }
    QPushButton* gotoBtn() const { return GotoBtn; }
    QLineEdit* findEdit() const { return FindEdit; }
    QPushButton* findBtn() const { return FindBtn; }
    QPushButton* findNextBtn() const { return FindNextBtn; }
    QPushButton* findPrevBtn() const { return FindPrevBtn; }

private:
    QWidget* BuildFindGroup(QWidget* page);
    // The navigation thumbnail from the thumbnails of the visible tiles.
    void ComposeNavThumbnail();
    // The rubber rectangle on the navigation box, XOR: drawn twice it is gone.
    void DrawNavBand(const Point& to);
    void ShowFinder();

    WindowFace& window;
    const LayersTab& layers;
    NavigationState navigation_state;
    TextFinder finder{[this](int n) { return FindText(n); }};
    platform::TPaintBox* NavigationBox;
    QLineEdit *XNavEdit, *YNavEdit;
    QPushButton* GotoBtn;
    QLineEdit* FindEdit;
    QPushButton *FindBtn, *FindNextBtn, *FindPrevBtn;
    // The context of the tab's handlers: they end with the tab.
    QObject events_;
};

} // namespace TD::Lithoscan
