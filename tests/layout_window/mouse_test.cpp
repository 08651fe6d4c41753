// The mouse on the layout view: the pan click and the zoom rectangle as
// rules, then the window's rubber band, readout, position edits and modes.
#include <gtest/gtest.h>

#include "layout_window/mouse_rules.h"
#include "layout_window/view_rules.h"
#include "tests/layout_window/layout_form_probe.h"
#include "tests/layout_window/window_fixture.h"

using namespace TD;
using namespace TD::Lithoscan;
using namespace TD::Lithoscan::test;

namespace {

// 877 is odd so the centre pixel is (877 / 2, 470 / 2) = (438, 235) by integer division, the point
// the pan tests measure their offsets from.
const Point box_size(877, 470);

// Builds a CanvasTransform from a scale and an origin, so tests can set up a view in one call and
// compare a whole view with an expected one.
CanvasTransform make_view(double scale, Point origin)
{
    CanvasTransform v(scale);
    v.origin = origin;
    return v;
}

} // namespace

// Only a press turns the next move into a drag, and a drag stays a drag while moving; every other
// state becomes a plain move.
TEST(MouseRules, TheDragStatesFollowPressMoveAndRelease)
{
    EXPECT_EQ(drag_after_move(DragState::pressed), DragState::dragging);
    EXPECT_EQ(drag_after_move(DragState::dragging), DragState::dragging);
    for (DragState other : {DragState::idle, DragState::released, DragState::moving})
        EXPECT_EQ(drag_after_move(other), DragState::moving) << static_cast<int>(other);
}

// The clicked pixel is the centre, so the offset is (0, 0) and the view stays as it was; the
// history still gains two entries, and they are equal.
TEST(MouseRules, APanClickOnTheCentreRecordsTwoEntriesAndChangesNothing)
{
    CanvasTransform view = make_view(2.0, {100, -200});
    HistoryRec history;
    pan_to_pixel(view, history, box_size, Point(877 / 2, 470 / 2));
    EXPECT_EQ(view, make_view(2.0, {100, -200}));
    ASSERT_EQ(history.views.size(), 2u);
    EXPECT_EQ(history.views[0], history.views[1]);
}

TEST(MouseRules, APanClickBringsTheClickedPointToTheCentre)
{
    CanvasTransform view = make_view(2.0, {0, 0});
    HistoryRec history;
    const Point clicked(10, 400);
    const Point target = pixel_to_layout(view, clicked);
    pan_to_pixel(view, history, box_size, clicked);
    // d = (10 - 438, 400 - 235) = (-428, 165)
    EXPECT_EQ(view.origin, Point(-856, 330));
    // The origin moved by the pixel offset times the scale: -428 x 2 = -856 and 165 x 2 = 330, so
    // the centre pixel now reads the point that was clicked.
    EXPECT_EQ(pixel_to_layout(view, Point(438, 235)), target);
}

// At scale 9e9 the offsets multiplied by the scale leave the int range: the pan offset (439, -235)
// clamps x to the int maximum and y to the int minimum, and the zoom's corner at pixel -800 clamps
// x to the minimum.
TEST(MouseRules, FarZoomedOutViewsSaturateInsteadOfOverflowing)
{
    CanvasTransform view = make_view(9e9, {2000000000, -2000000000});
    HistoryRec history;
    pan_to_pixel(view, history, box_size, Point(877, 0));
    EXPECT_EQ(view.origin, Point(2147483647, -2147483648));
    CanvasTransform zoom = make_view(9e9, {-2000000000, 0});
    EXPECT_TRUE(zoom_to_pixel_rect(zoom, history, box_size, Rect(-800, 0, -700, 10)));
    EXPECT_EQ(zoom.origin.x, -2147483648);
}

TEST(MouseRules, AZoomRectangleTakesTheLargerRelativeSide)
{
    const Rect r(0, 0, 100, 50);
    // The width side gives 2 x 100 / 877 = 0.22805 and the height side 2 x 50 / 470 = 0.21277; the
    // larger one is taken so the whole rectangle fits.
    EXPECT_DOUBLE_EQ(zoom_rect_scale(2.0, r, box_size), 0.22805017103762829);
    CanvasTransform view = make_view(2.0, {1000, -3000});
    HistoryRec history;
    // Same 100 x 50 size as r but moved, so the scale matches and only the origin depends on the
    // corner.
    EXPECT_TRUE(zoom_to_pixel_rect(view, history, box_size, Rect(20, 31, 120, 81)));
    EXPECT_EQ(view.scale, zoom_rect_scale(2.0, r, box_size));
    EXPECT_EQ(view.origin, Point(1040, -2938)); // nearest(20 x 2), nearest(31 x 2)
    EXPECT_EQ(history.views.size(), 2u);
}

// The resulting scale is refused, so the call returns false and the view is kept, but the history
// is still given its pair of entries.
TEST(MouseRules, AZoomRectangleOutOfRangeStillRecordsTwoEqualEntries)
{
    CanvasTransform view = make_view(1e-10, {5, 6});
    HistoryRec history;
    EXPECT_FALSE(zoom_to_pixel_rect(view, history, box_size, Rect(0, 0, 10, 10)));
    EXPECT_EQ(view, make_view(1e-10, {5, 6}));
    ASSERT_EQ(history.views.size(), 2u);
    EXPECT_EQ(history.views[0], history.views[1]);
}

namespace {

// A window on one 10000 x 5000 cell at scale 1, with its top edge at pixel row 0; the layout is
// published before the window is built on it, and the draw timer runs once so picture() has a
// composed image to compare with.
struct MouseWindow {
    TestLayout layout{"mouse"};
    CellView* top = layout.cell("TOP", {{1, Rect(0, 0, 10000, 5000)}});
    std::unique_ptr<TLayoutForm> w;
    MouseWindow()
    {
        layout.publish();
        w = quiet_window(top);
        // With origin y -5000 at scale 1, pixel row 40 reads layout y 5000 - 40 = 4960, the value
        // the edits show below.
        w->view = make_view(1.0, {0, -5000});
        w->UpdateScrollBars();
        w->DrawTimerTimer(); // rendered and composed
    }
    // The composed picture, to compare against after XOR drawing.
    QImage picture() const { return picture_of(*w); }
};

} // namespace

TEST(LayoutBoxMouse, AClickWithoutMovingOnlyRecordsThePointsAndFillsTheEdits)
{
    MouseWindow m;
    const CanvasTransform before = m.w->view;
    // Down and up at the same pixel with no move in between, so the drag never starts and no zoom
    // runs.
    m.w->LayoutBoxMouseDown(platform::mbLeft, 0, 30, 40);
    m.w->LayoutBoxMouseUp(platform::mbLeft, 0, 30, 40);
    EXPECT_EQ(m.w->view, before);
    EXPECT_TRUE(m.w->history.views.empty());
    EXPECT_EQ(m.w->mouse.start, Point(30, 40));
    EXPECT_EQ(m.w->mouse.end, Point(30, 40));
    EXPECT_EQ(m.w->mouse.drag, DragState::released);
    EXPECT_EQ(m.w->Tags().xTagEdit()->text().toStdString(), "30");
    EXPECT_EQ(m.w->Tags().yTagEdit()->text().toStdString(), "4960");
}

TEST(LayoutBoxMouse, TheRubberBandIsXorAndARightPressKeepsTheDrag)
{
    MouseWindow m;
    // After this click the mode is none, so releasing the drag only erases the band and does not
    // zoom.
    probe(*m.w).ZoomRectBtn->click(); // no mode: the band is drawn and removed
    EXPECT_EQ(m.w->mouse.mode, MouseMode::none);
    const QImage clean = m.picture();
    m.w->LayoutBoxMouseMove(0, 50, 50);
    // A move without a press draws nothing.
    EXPECT_EQ(m.picture(), clean); // no press: no band
    // Pressed away from the last move's point (no move came in between):
    // the band still starts clean and goes without a trace.
    m.w->LayoutBoxMouseDown(platform::mbLeft, 0, 10, 10);
    m.w->LayoutBoxMouseMove(0, 60, 40);
    m.w->LayoutBoxMouseMove(0, 80, 50);
    // Drawing the band with XOR means drawing it again removes it, so the picture differs only
    // while the band is up.
    EXPECT_NE(m.picture(), clean);
    EXPECT_EQ(m.w->mouse.drag, DragState::dragging);
    // A right-button release does not end a drag begun with the left button.
    m.w->LayoutBoxMouseUp(platform::mbRight, 0, 80, 50);
    EXPECT_EQ(m.w->mouse.drag, DragState::dragging);
    m.w->LayoutBoxMouseUp(platform::mbLeft, 0, 80, 50);
    EXPECT_EQ(m.picture(), clean);
    EXPECT_EQ(m.w->mouse.drag, DragState::released);
    m.w->LayoutBoxMouseMove(0, 90, 50);
    EXPECT_EQ(m.w->mouse.drag, DragState::moving);
}

// No mode button is clicked, so this relies on the window's starting mode zooming to a dragged
// rectangle.
TEST(LayoutBoxMouse, ADragInZoomModeZoomsToTheRectangleAndRecordsIt)
{
    MouseWindow m;
    const Point size = m.w->BoxSize();
    m.w->LayoutBoxMouseDown(platform::mbLeft, 0, 100, 50);
    // The move between press and release makes this a drag; without it the release is taken as a
    // click.
    m.w->LayoutBoxMouseMove(0, 150, 80);
    m.w->LayoutBoxMouseUp(platform::mbLeft, 0, 200, 100);
    EXPECT_EQ(m.w->view.scale, zoom_rect_scale(1.0, Rect(100, 50, 200, 100), size));
    // The new origin is the old one plus the rectangle's top left corner times the old scale 1: (0
    // + 100, -5000 + 50).
    EXPECT_EQ(m.w->view.origin, Point(100, -4950));
    EXPECT_EQ(m.w->history.views.size(), 2u);
    EXPECT_TRUE(m.w->render_needed);
}

TEST(LayoutBoxMouse, APanClickCentresTheViewOnThePoint)
{
    MouseWindow m;
    probe(*m.w).PanBtn->click();
    EXPECT_EQ(m.w->mouse.mode, MouseMode::pan);
    const Point size = m.w->BoxSize();
    const Point target = pixel_to_layout(m.w->view, Point(20, 30));
    // In pan mode the press itself pans; no release is needed.
    m.w->LayoutBoxMouseDown(platform::mbLeft, 0, 20, 30);
    EXPECT_EQ(pixel_to_layout(m.w->view, Point(size.x / 2, size.y / 2)), target);
    EXPECT_EQ(m.w->history.views.size(), 2u);
    // The edits get the point now under the pointer.
    const Point now = pixel_to_layout(m.w->view, Point(20, 30));
    EXPECT_EQ(m.w->Tags().xTagEdit()->text().toStdString(), std::to_string(now.x));
    // Only the left button pans.
    const CanvasTransform before = m.w->view;
    // The right button still records its press point but leaves the view alone.
    m.w->LayoutBoxMouseDown(platform::mbRight, 0, 5, 5);
    EXPECT_EQ(m.w->view, before);
    EXPECT_EQ(m.w->mouse.start, Point(5, 5));
}

TEST(LayoutBoxMouse, TheReadoutShowsTheLayoutPointRoundedToTheShownGrid)
{
    MouseWindow m;
    m.w->LayoutBoxMouseMove(0, 1499, 0);
    // Pixel (1499, 0) at scale 1 is layout (1499, 5000); the readout adds thousands separators.
    EXPECT_EQ(m.w->StatusText(StatusPanel::position), "X: 1,499  Y: 5,000");
    m.w->Preferences().showGridCB()->setChecked(true);
    m.w->Preferences().autoGridCB()->setChecked(false);
    // With the grid shown and not automatic, the readout rounds to this step.
    m.w->Preferences().gridEdit()->setText("1000");
    ASSERT_EQ(m.w->Preferences().gridState().grid_step, 1000);
    const int x_for[] = {1499, 1500};
    // 1499 rounds down to 1000 and 1500 rounds up to 2000.
    const char* shown_for[] = {"X: 1,000  Y: 5,000", "X: 2,000  Y: 5,000"};
    for (int i = 0; i < 2; ++i) {
        m.w->LayoutBoxMouseMove(0, x_for[i], 0);
        EXPECT_EQ(m.w->StatusText(StatusPanel::position), shown_for[i]);
    }
    m.w->view.origin.x = -3000;
    // -1500 is shown as -1,000, so a half step rounds towards the larger value here as well, not
    // away from zero.
    m.w->LayoutBoxMouseMove(0, 1500, 0); // layout x = -1500
    EXPECT_EQ(m.w->StatusText(StatusPanel::position), "X: -1,000  Y: 5,000");
}
