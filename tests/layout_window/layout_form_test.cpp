// The layout window as an object: caption, depth range, fitted view,
// accessors, failure lines, the info pane, zoom and history buttons, the
// depth spin edit and flatten-all.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <gtest/gtest.h>

#include "layout_window/view_rules.h"
#include "tests/layout_window/layout_form_probe.h"
#include "tests/layout_window/window_fixture.h"
#include "util/geometry.h"

using namespace TD;
using namespace TD::Lithoscan;
using namespace TD::Lithoscan::test;

namespace {

// A top cell with a rectangle on layer 1 and, one level down, a child with
// a rectangle on layer 2.
struct TwoLevels {
    // Members initialize in declaration order, so the layout exists before either cell is made in
    // it, and CHILD exists before TOP places it by name.
    TestLayout layout{"two_levels"};
    CellView* child = layout.cell("CHILD", {{2, Rect(0, 0, 100, 100)}});
    CellView* top = layout.cell("TOP", {{1, Rect(0, 0, 10000, 5000)}});
    TwoLevels()
    {
        // CHILD's 100 x 100 square, placed at (500, 500), stays inside TOP's 10000 x 5000
        // rectangle. The box therefore stays (0, 0)-(10000, 5000), which later tests rely on for
        // the fitted origin (0, -5000).
        top->add_instance(Point(500, 500), "CHILD");
        // The box is recomputed after the placement and before publishing, because the window
        // reads it when it fits its first view.
        top->cell.compute_bounding_box();
        layout.publish();
    }
};

// Lists the layer key of each tile in stacking order, so a test sees which layers the current
// depth brings in: {1} at depth 0, and {1, 2} once CHILD's level is reached.
std::vector<unsigned> tile_keys(const TLayoutForm& w)
{
    std::vector<unsigned> keys;
    for (const auto& t : w.Layers().layerStack())
        keys.push_back(t.layer_key);
    return keys;
}

} // namespace

TEST(LayoutWindow, ASingleCellWindowShowsOneNameAtPathPart)
{
    TwoLevels l;
    auto w = quiet_window(l.top);
    // The caption is the cell name and its file path joined by "@".
    EXPECT_EQ(w->windowTitle().toStdString(), "TOP@/layout-window-tests/two_levels.gds");
    // The second-cell visibility box is usable only when a second cell is shown.
    EXPECT_FALSE(w->Layers().cell2visibleCB()->isEnabled());
    EXPECT_EQ(w->Cell1Name(), "TOP");
    EXPECT_EQ(w->Cell1FileName(), "/layout-window-tests/two_levels.gds");
    // No second cell: an empty text, the same object every time.
    EXPECT_EQ(w->Cell2FileName(), "");
    EXPECT_EQ(&w->Cell2FileName(), &w->Cell2FileName());
}

TEST(LayoutWindow, ACompareWindowJoinsBothPartsWithADash)
{
    TwoLevels l;
    TestLayout other("other");
    CellView* b = other.cell("B", {{1, Rect(0, 0, 10, 10)}});
    other.publish();
    auto w = quiet_window(l.top, b);
    // With a second cell, the two "name@path" parts are joined by " - ".
    EXPECT_EQ(w->windowTitle().toStdString(),
              "TOP@/layout-window-tests/two_levels.gds - B@/layout-window-tests/other.gds");
    EXPECT_TRUE(w->Layers().cell2visibleCB()->isEnabled());
    EXPECT_EQ(w->Cell2FileName(), "/layout-window-tests/other.gds");
}

TEST(LayoutWindow, ABareWindowKeepsItsCaptionAndRequestsNothing)
{
    auto w = quiet_window(nullptr);
    EXPECT_EQ(w->windowTitle().toStdString(), "Layout");
    EXPECT_TRUE(w->Layers().layerStack().empty());
    EXPECT_FALSE(w->render_needed);
    // A draw timer tick does not raise a render request when there is no cell to draw.
    w->DrawTimerTimer();
    EXPECT_FALSE(w->render_needed);
    EXPECT_EQ(w->Cell1Name(), "");
}

TEST(LayoutWindow, StartsFittedWithTheDepthRangeAndARenderRequest)
{
    TwoLevels l;
    auto w = quiet_window(l.top);
    // The first view is what first_view gives for the paint box and the cell box. Fitting is not
    // recorded, so the history starts empty.
    EXPECT_EQ(w->view, first_view(w->BoxSize(), l.top->cell.box()));
    // The paint box has its place in the 901 x 811 window before it is shown.
    EXPECT_GT(w->BoxSize().x, 800);
    EXPECT_GT(w->BoxSize().y, 400);
    // "of 1" is the deepest placement level: TOP holds CHILD one level down.
    EXPECT_EQ(probe(*w).MaxHierDepth->text().toStdString(), "of 1");
    EXPECT_TRUE(probe(*w).DepthEdit->isEnabled());
    EXPECT_TRUE(probe(*w).FlatAllBtn->isEnabled());
    EXPECT_EQ(probe(*w).DepthEdit->value(), 0);
    EXPECT_TRUE(w->render_needed);
    EXPECT_TRUE(w->history.views.empty());
    // Depth 0: only the top cell's own layer has a tile.
    EXPECT_EQ(tile_keys(*w), std::vector<unsigned>{1});
    EXPECT_FALSE(w->Preferences().loadingPreferences());
}

TEST(LayoutWindow, ACellWithoutPlacementsDisablesTheDepthControls)
{
    TestLayout layout("flat");
    CellView* top = layout.cell("TOP", {{1, Rect(0, 0, 10, 10)}});
    layout.publish();
    auto w = quiet_window(top);
    // A cell without placements has a maximum depth of 0, so the spin edit and flatten-all have
    // nothing to change.
    EXPECT_EQ(probe(*w).MaxHierDepth->text().toStdString(), "of 0");
    EXPECT_FALSE(probe(*w).DepthEdit->isEnabled());
    EXPECT_FALSE(probe(*w).FlatAllBtn->isEnabled());
}

TEST(LayoutWindow, ShapeCountingStartsOnBelowTwoMillionShapes)
{
    // Flattened counts: an array of 1999 x 1000 placements of a one-shape
    // cell plus own rectangles.
    for (const auto& [own, counted] : {std::pair{999, true}, std::pair{1000, false}}) {
        TestLayout layout("counts" + std::to_string(own));
        layout.cell("ONE", {{1, Rect(0, 0, 1, 1)}});
        CellView* top = layout.cell("TOP", {});
        // Each own rectangle has a different height, so the cell holds own distinct shapes.
        for (int i = 0; i < own; ++i)
            top->cell.add_rect(Rect(0, 0, 2, 2 + i), 1);
        // 1999 columns by 1000 rows of ONE's single shape give 1,999,000 shapes. With 999 own
        // rectangles the total is 1,999,999, below two million, so counting is on. With 1000 the
        // total reaches 2,000,000 and counting stays off.
        top->add_array("ONE", Point(0, 0), Point(1999 * 2, 0), Point(0, 1000 * 2), 1999, 1000, nullptr);
        layout.publish();
        auto w = quiet_window(top);
        // The count checkbox, the detail and auto drawing choices and the cell's speed flag all
        // switch on the same threshold.
        EXPECT_EQ(w->Layers().countShapesCB()->isChecked(), counted) << own;
        EXPECT_EQ(w->Preferences().drawDetailRB()->isChecked(), counted) << own;
        EXPECT_EQ(w->Preferences().drawAutoRB()->isChecked(), !counted) << own;
        // "prefer detail" clears the cell's speed flag.
        EXPECT_EQ(top->cell.prefer_speed.load(), !counted) << own;
    }
}

TEST(LayoutWindow, TheTagGridAndTheMicroSignAreSetUp)
{
    auto w = quiet_window(nullptr);
    // The grid has one header row and one data row over four columns. The header starts with
    // "index" and ends with "Y", and column 1 is 150 pixels wide and current.
    ASSERT_EQ(w->Tags().tagGrid()->rowCount(), 2);
    ASSERT_EQ(w->Tags().tagGrid()->columnCount(), 4);
    EXPECT_EQ(w->Tags().tagGrid()->item(0, 0)->text().toStdString(), "index");
    EXPECT_EQ(w->Tags().tagGrid()->item(0, 3)->text().toStdString(), "Y");
    EXPECT_EQ(w->Tags().tagGrid()->columnWidth(1), 150);
    EXPECT_EQ(w->Tags().tagGrid()->currentColumn(), 1);
    EXPECT_EQ(w->Measurements().umRB()->text().toStdString(), "\u00B5m");
}

TEST(LayoutWindow, TheFrameHasItsToolbarStatusBarTabsAndTimers)
{
    // The window is constructed directly, with no cells, and its frame and timers are read
    // straight after construction.
    auto w = std::make_unique<TLayoutForm>(nullptr, nullptr, nullptr);
    EXPECT_EQ(probe(*w).ZoomRectBtn->toolTip().toStdString(), "zoom rectangle");
    EXPECT_TRUE(probe(*w).ZoomRectBtn->isChecked());
    EXPECT_TRUE(probe(*w).HatchedBtn->isChecked());
    EXPECT_FALSE(probe(*w).InvertSB->isChecked());
    EXPECT_EQ(probe(*w).DepthEdit->SEdit->text().toStdString(), "0");
    EXPECT_EQ(probe(*w).FlatAllBtn->text().toStdString(), "all");
    // The loop casts 0 to 5 to StatusPanel, so this array must follow the enum's order.
    const char* panels[] = {"dbu", "X: 0 Y: 100", "1000000, -10000000 : 10000000, -99000000",
                            "mouse operation", "zoom", "grid"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(w->StatusText(static_cast<StatusPanel>(i)), panels[i]);
    const char* tabs[] = {"Layers", "Tags", "Messages", "Preferences", "Navigation",
                          "Measurements", "Compare", "Export", "3D", "RC Extraction"};
    // There are ten tabs in this order, and TabSheet2 is the page shown first.
    ASSERT_EQ(probe(*w).PageControl1->count(), 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(probe(*w).PageControl1->tabText(i).toStdString(), tabs[i]);
    EXPECT_EQ(probe(*w).PageControl1->currentWidget(), probe(*w).TabSheet2);
    EXPECT_EQ(probe(*w).DrawTimer.Interval(), 100u);
    EXPECT_EQ(probe(*w).BlinkTimer.Interval(), 200u);
    // Both timers run from construction on.
    EXPECT_TRUE(probe(*w).DrawTimer.running());
    EXPECT_TRUE(probe(*w).BlinkTimer.running());
    // Closing frees the window and stops its timers first.
    w->FormClose();
    // The window is still read after FormClose, so FormClose stops the timers and marks the window
    // delete-on-close without deleting the object itself. The unique_ptr frees it when the test
    // ends.
    EXPECT_FALSE(probe(*w).DrawTimer.running());
    EXPECT_FALSE(probe(*w).BlinkTimer.running());
    EXPECT_TRUE(w->testAttribute(Qt::WA_DeleteOnClose));
}

TEST(LayoutWindow, CollapseThenExpandRestoresTheInfoPaneAt240)
{
    auto w = quiet_window(nullptr);
    w->CollapseBtnClick();
    // Collapsing pins the info pane to height 0 by setting both limits, and expanding pins both
    // limits back to 240. Only one of the two buttons is enabled at a time.
    EXPECT_EQ(probe(*w).PageControl1->maximumHeight(), 0);
    EXPECT_EQ(probe(*w).PageControl1->minimumHeight(), 0);
    EXPECT_FALSE(probe(*w).CollapseBtn->isEnabled());
    EXPECT_TRUE(probe(*w).ExpandBtn->isEnabled());
    w->ExpandBtnClick();
    EXPECT_EQ(probe(*w).PageControl1->maximumHeight(), 240);
    EXPECT_EQ(probe(*w).PageControl1->minimumHeight(), 240);
    EXPECT_TRUE(probe(*w).CollapseBtn->isEnabled());
    EXPECT_FALSE(probe(*w).ExpandBtn->isEnabled());
}

TEST(LayoutWindow, LogExceptionDescribesEachKindOfFailure)
{
    auto w = quiet_window(nullptr);
    // Each value is thrown and caught by catch(...), so LogException runs inside an active handler
    // and works out the failure's kind from the current exception alone.
    auto log = [&](auto thrown, const char* context) {
        try {
            throw thrown;
        } catch (...) {
            w->LogException(context);
        }
    };
    // An int is no known kind of failure and logs as "internal error".
    log(42, "");
    log(std::runtime_error("disk full"), "Printing failed: ");
    // auto deduces const char* from the literal, so this throws a C string, which is logged as its
    // text.
    log("file seek error", "");
    log(std::string("bad"), "x: ");
    log(platform::Exception("Out of system resources"), "");
    // Each failure adds a newline and then one line, context first: a std::exception contributes
    // its what() text, and a std::string its contents.
    EXPECT_EQ(w->Messages().messageMemo()->toPlainText().toStdString(),
              "\ninternal error\nPrinting failed: disk full\nfile seek error\nx: bad\nOut of system resources");
}

TEST(LayoutWindow, ZoomButtonsKeepTheCentreAndRecordTheHistory)
{
    TwoLevels l;
    auto w = quiet_window(l.top);
    // The scale is layout units per pixel, so zooming in lowers it: 1.0 becomes
    // 0.7142857142857143.
    w->view = CanvasTransform(1.0);
    const Point centre(w->BoxSize().x / 2, w->BoxSize().y / 2);
    // The layout point under the paint box centre is taken before zooming, so the test can check
    // that the zoom pivots on it.
    const Point before = pixel_to_layout(w->view, centre);
    // Cleared so the test sees that the click itself requests a render.
    w->render_needed = false;
    w->ZoomInBtnClick();
    EXPECT_EQ(w->view.scale, 0.7142857142857143);
    EXPECT_EQ(pixel_to_layout(w->view, centre), before);
    EXPECT_TRUE(w->render_needed);
    w->ZoomInBtnClick();
    w->BackwardBtnClick();
    // Two backward steps undo both zooms, which shows that each zoom recorded its view.
    w->BackwardBtnClick();
    EXPECT_EQ(w->view.scale, 1.0);
    // The backward and forward buttons are updated on the draw timer tick, so a tick runs before
    // they are read.
    w->DrawTimerTimer();
    EXPECT_FALSE(probe(*w).BackwardBtn->isEnabled());
    EXPECT_TRUE(probe(*w).ForwardBtn->isEnabled());
    w->ForwardBtnClick();
    w->ForwardBtnClick();
    // The second forward step lands on zoom_in_scale applied to the first zoomed scale.
    EXPECT_EQ(w->view.scale, zoom_in_scale(0.7142857142857143));
    w->BackwardBtnClick();
    // Zooming while not at the newest entry drops the forward entries, so forward ends disabled
    // while backward stays enabled.
    w->ZoomOutBtnClick();
    w->DrawTimerTimer();
    EXPECT_FALSE(probe(*w).ForwardBtn->isEnabled());
    EXPECT_TRUE(probe(*w).BackwardBtn->isEnabled());
}

TEST(LayoutWindow, ARefusedZoomLeavesTheViewAndTwoEqualEntries)
{
    TwoLevels l;
    auto w = quiet_window(l.top);
    w->view = CanvasTransform(1.2e-10);
    const CanvasTransform before = w->view;
    // At a scale this small a further zoom-in is refused. The view stays, yet the history records
    // the old view and the unchanged new one, so backward becomes enabled.
    w->ZoomInBtnClick();
    EXPECT_EQ(w->view, before);
    ASSERT_EQ(w->history.views.size(), 2u);
    EXPECT_EQ(w->history.views[0], w->history.views[1]);
    w->DrawTimerTimer();
    EXPECT_TRUE(probe(*w).BackwardBtn->isEnabled());
}

TEST(LayoutWindow, TheViewOfAFreshWindowIs877By470AndFitsWithAMargin)
{
    TestLayout layout("fit");
    CellView* top = layout.cell("TOP", {{1, Rect(0, 0, 10000, 5000)}});
    layout.publish();
    auto w = quiet_window(top);
    EXPECT_EQ(w->BoxSize(), Point(877, 470));
    w->ZoomFitBtnClick();
    // 10500 / 877: the 10000 width plus a 5% margin, spread over 877 pixels. The height would need
    // only 5250 / 470, about 11.17, so the width decides. The origin (0, -5000) puts the cell's
    // top edge, y = 5000, on pixel row 0.
    EXPECT_EQ(w->view.scale, 11.972633979475486);
    EXPECT_EQ(w->view.origin, Point(0, -5000));
    w->DrawTimerTimer();
    // The zoom panel shows the scale rounded to three decimals.
    EXPECT_EQ(w->StatusText(StatusPanel::zoom), "zoom: 11.973");
}

TEST(LayoutWindow, FitPutsTheCellTopLeftOnTheFirstPixel)
{
    TwoLevels l;
    auto w = quiet_window(l.top);
    w->ZoomInBtnClick();
    w->ZoomFitBtnClick();
    // Fitting after a zoom gives the fit scale and the same top-left origin, because the fit is
    // computed from the box and not from the current view.
    EXPECT_EQ(w->view.scale, fit_scale(l.top->cell.box(), w->BoxSize()));
    EXPECT_EQ(w->view.origin, Point(0, -5000));
}

TEST(LayoutWindow, AOneLineCellStaysUsable)
{
    // A cell of one horizontal line has a box without height: its view
    // works with the fixed box and never gets a scale of 0 or infinity.
    TestLayout layout("line");
    CellView* top = layout.cell("LINE", {});
    std::string a = "a", b = "b";
    top->cell.add_text(Point(0, 0), a, 1);
    top->cell.add_text(Point(5000, 0), b, 1);
    layout.publish();
    auto w = quiet_window(top);
    // Texts at (0, 0) and (5000, 0) enclose no area, so CellBox falls back to (0, 1)-(0, 1).
    // Fitting that box gives scale 1.0 and origin (0, -1).
    EXPECT_EQ(w->CellBox(), Rect(0, 1, 0, 1));
    EXPECT_TRUE(std::isfinite(w->view.scale));
    EXPECT_GT(w->view.scale, 0.0);
    w->ZoomFitBtnClick();
    EXPECT_EQ(w->view.scale, 1.0);
    EXPECT_EQ(w->view.origin, Point(0, -1));
    w->ZoomInBtnClick();
    EXPECT_EQ(w->view.scale, 0.7142857142857143);
    w->ZoomOutBtnClick();
    w->DrawTimerTimer();
    // Nothing is logged, and a whole scale shows without decimals.
    EXPECT_EQ(w->Messages().messageMemo()->toPlainText().toStdString(), "");
    EXPECT_EQ(w->StatusText(StatusPanel::zoom), "zoom: 1");
}

TEST(LayoutWindow, ScrollingMovesTheViewWithoutRecordingIt)
{
    TwoLevels l;
    auto w = quiet_window(l.top);
    w->render_needed = false;
    const int max = probe(*w).VertBar->maximum();
    w->VertBarScroll(ScrollCode::PageDown, max);
    // The second page-down stays at the maximum, so the bar clamps. The origin's y is then the bar
    // value minus the 5000 top edge.
    w->VertBarScroll(ScrollCode::PageDown, max);
    EXPECT_EQ(probe(*w).VertBar->value(), max);
    EXPECT_EQ(w->view.origin.y, max - 5000);
    EXPECT_TRUE(w->render_needed);
    w->HorzBarScroll(ScrollCode::Track, 100);
    EXPECT_EQ(w->view.origin.x, 100);
    // Scrolling moves the origin but adds no history entry.
    EXPECT_TRUE(w->history.views.empty());
}

// ---- hierarchy depth ------------------------------------------------------

TEST(DepthEdit, TypingClampsShowsRedForNonNumbersAndRequestsNothing)
{
    // A spin frame on its own, with maximum 5, shows the edit rules without a window.
    TSpinFrame frame;
    frame.state.max = 5;
    frame.SEdit->setText("x");
    EXPECT_EQ(frame.SEdit->palette().color(QPalette::Text), QColor(Qt::red));
    EXPECT_EQ(frame.value(), 0);
    frame.SEdit->setText("2");
    EXPECT_EQ(frame.SEdit->palette().color(QPalette::Text), QColor(Qt::black));
    EXPECT_EQ(frame.value(), 2);
    EXPECT_EQ(frame.SUpDown->Position(), 2);
    // Out-of-range numbers are clamped into 0 to max and written back: 99 becomes 5 and -4 becomes
    // 0. Leading zeros are dropped, so "003" shows "3".
    frame.SEdit->setText("99");
    EXPECT_EQ(frame.value(), 5);
    EXPECT_EQ(frame.SEdit->text().toStdString(), "5");
    frame.SEdit->setText("-4");
    EXPECT_EQ(frame.value(), 0);
    EXPECT_EQ(frame.SEdit->text().toStdString(), "0");
    frame.SEdit->setText("003");
    EXPECT_EQ(frame.SEdit->text().toStdString(), "3");
}

TEST(DepthEdit, AnArrowStepRebuildsTheTilesAndRendersAndTheEndsRefuse)
{
    TwoLevels l;
    auto w = quiet_window(l.top);
    w->render_needed = false;
    // At 0 the down arrow changes nothing and requests no render.
    probe(*w).DepthEdit->SUpDown->Click(updDown); // at 0: refused
    EXPECT_EQ(probe(*w).DepthEdit->value(), 0);
    EXPECT_FALSE(w->render_needed);
    // Stepping from 0 to 1 rebuilds the tiles at once, adding layer 2, and requests a render.
    probe(*w).DepthEdit->SUpDown->Click(updUp);
    EXPECT_EQ(probe(*w).DepthEdit->value(), 1);
    EXPECT_EQ(probe(*w).DepthEdit->SEdit->text().toStdString(), "1");
    EXPECT_EQ(tile_keys(*w), (std::vector<unsigned>{1, 2}));
    EXPECT_TRUE(w->render_needed);
    w->render_needed = false;
    probe(*w).DepthEdit->SUpDown->Click(updUp); // at the maximum: refused
    EXPECT_EQ(probe(*w).DepthEdit->value(), 1);
    EXPECT_FALSE(w->render_needed);
}

TEST(DepthEdit, TypingADepthWaitsForTheNextRender)
{
    TwoLevels l;
    auto w = quiet_window(l.top);
    w->render_needed = false;
    // Typing changes the value, but the tiles stay {1} and no render is requested, so the rebuild
    // waits.
    probe(*w).DepthEdit->SEdit->setText("1");
    EXPECT_EQ(probe(*w).DepthEdit->value(), 1);
    EXPECT_FALSE(w->render_needed);
    EXPECT_EQ(tile_keys(*w), std::vector<unsigned>{1});
}

TEST(DepthEdit, FlattenAllVisiblyFlattens)
{
    TwoLevels l;
    auto w = quiet_window(l.top);
    w->render_needed = false;
    // Flatten-all moves to the maximum depth and keeps the value, the arrow position and the text
    // in step.
    w->FlatAllBtnClick();
    EXPECT_EQ(probe(*w).DepthEdit->value(), 1);
    EXPECT_EQ(probe(*w).DepthEdit->SUpDown->Position(), 1);
    EXPECT_EQ(probe(*w).DepthEdit->SEdit->text().toStdString(), "1");
    EXPECT_EQ(tile_keys(*w), (std::vector<unsigned>{1, 2}));
    EXPECT_TRUE(w->render_needed);
}

TEST(LayoutWindow, OpeningDocksThroughTheHookAndRefusesEmptyComparisons)
{
    TwoLevels l;
    TestLayout empty("empty");
    CellView* nothing = empty.cell("NOTHING", {});
    empty.publish();
    {
        // The scripted boxes record each message box instead of showing it. Comparing with the
        // empty NOTHING cell refuses with one box and returns nullptr.
        platform::ScopedScriptedMessageBoxes boxes;
        EXPECT_EQ(open_layout_window(nullptr, l.top, nothing), nullptr);
        ASSERT_EQ(boxes.asked().size(), 1u);
        EXPECT_EQ(boxes.asked()[0].text, "Cannot perform operation. Some cells are empty");
    }

    TLayoutForm* docked = nullptr;
    // The hook is cleared right after the open and before the ASSERT that could leave the test, so
    // later tests never see it set.
    TLayoutForm::dock_hook = [&](TLayoutForm& w) { docked = &w; };
    TLayoutForm* w = open_layout_window(nullptr, *l.layout.file, "TOP");
    TLayoutForm::dock_hook = nullptr;
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(docked, w);
    EXPECT_TRUE(w->isVisible());
    // Naming a cell the file lacks opens nothing.
    EXPECT_EQ(open_layout_window(nullptr, *l.layout.file, "MISSING"), nullptr);
    w->close();
    // Closing deletes the window later. Processing events and the posted deferred deletes frees it
    // before the test ends.
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(LayoutWindow, AFreshWindowCannotGoBackOrForward)
{
    TwoLevels l;
    auto w = quiet_window(l.top);
    // After the first tick neither direction is possible, because the fitted view is not in the
    // history.
    w->DrawTimerTimer();
    EXPECT_FALSE(probe(*w).BackwardBtn->isEnabled());
    EXPECT_FALSE(probe(*w).ForwardBtn->isEnabled());
}

TEST(LayoutWindow, OnlyALargerPaintBoxRendersAnew)
{
    TwoLevels l;
    auto w = quiet_window(l.top);
    // This tick settles the initial render request, so only the resizes below can raise a new one.
    w->DrawTimerTimer();
    ASSERT_FALSE(w->render_needed);
    const QSize size = probe(*w).LayoutBox->size();
    // Shrinking both sides by 50 needs no new render, but growing the height one pixel past the
    // old size does.
    probe(*w).LayoutBox->resize(size.width() - 50, size.height() - 50);
    w->Panel6Resize();
    EXPECT_FALSE(w->render_needed);
    probe(*w).LayoutBox->resize(size.width(), size.height() + 1);
    w->Panel6Resize();
    EXPECT_TRUE(w->render_needed);
}

TEST(LayoutWindow, AWindowOwnedByAFrameIsAWindowOfItsOwn)
{
    QWidget frame;
    // With a parent frame the window is still top-level. As a Qt child it is deleted along with
    // the frame when the frame leaves scope.
    auto* w = new TLayoutForm(&frame, nullptr, nullptr);
    EXPECT_TRUE(w->isWindow());
    EXPECT_EQ(w->parent(), &frame);
}
