// The Navigation tab on a window: a rectangle dragged on the navigation box
// becomes the view, "Go To" centres and is enabled only inside the cell,
// the thumbnail and its red frame, and a flat cell's box without a frame.
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include "layout_window/view_rules.h"
#include "tests/layout_window/layout_form_probe.h"
#include "tests/layout_window/tab_helpers.h"
#include "tests/layout_window/window_fixture.h"

using namespace TD;
using namespace TD::Lithoscan;
using namespace TD::Lithoscan::test;

namespace {

struct Square {
    TestLayout layout{"navigation"};
    CellView* top = layout.cell("TOP", {{1, Rect(0, 0, 18000, 18000)}});
    Square() { layout.publish(); }
};

} // namespace

TEST(NavigationTab, ARectangleDraggedOnTheThumbnailBecomesTheView)
{
    Square s;
    auto w = quiet_window(s.top);
    ASSERT_EQ(w->Navigation().navigationBox()->Width(), 180);
    const std::size_t entries = w->history.views.size();
    const double before = w->view.scale;
    // 100 layout units per navigation pixel: the drag frames
    // (2000, 9000)-(8000, 15000), top left (2000, 15000).
    w->Navigation().NavigationBoxMouseDown(platform::mbLeft, 0, 20, 30);
    w->Navigation().NavigationBoxMouseMove(platform::ssLeft, 50, 50);
    EXPECT_EQ(w->Navigation().navigationState().nav_drag.drag, DragState::dragging);
    w->Navigation().NavigationBoxMouseMove(platform::ssLeft, 80, 90);
    w->Navigation().NavigationBoxMouseUp(platform::mbLeft, 0, 80, 90);
    EXPECT_EQ(w->Navigation().navigationState().nav_drag.drag, DragState::released);
    EXPECT_TRUE(w->render_needed);
    EXPECT_EQ(w->history.views.size(), entries + 2);
    const Rect v = w->VisibleRect();
    // The dragged corners are taken to the nearest pixels of the view before
    // the drag (half a pixel of it), and the new view shows whole pixels.
    const int slack = static_cast<int>(before / 2 + w->view.scale) + 1;
    EXPECT_NEAR(v.x0, 2000, slack);
    EXPECT_NEAR(v.y1, 15000, slack);
    EXPECT_GE(v.x1, 8000 - slack);
    EXPECT_LE(v.y0, 9000 + slack);
    // One side fits exactly: the other one shows more.
    EXPECT_TRUE(std::abs(v.x1 - 8000) <= slack || std::abs(v.y0 - 9000) <= slack);
}

TEST(NavigationTab, AClickWithoutDragLeavesTheView)
{
    Square s;
    auto w = quiet_window(s.top);
    const CanvasTransform before = w->view;
    w->Navigation().NavigationBoxMouseDown(platform::mbRight, 0, 40, 40);
    w->Navigation().NavigationBoxMouseUp(platform::mbRight, 0, 40, 40);
    EXPECT_EQ(w->view, before);
    EXPECT_EQ(w->Navigation().navigationState().nav_drag.drag, DragState::released);
    w->Navigation().NavigationBoxMouseMove(0, 41, 41);
    EXPECT_EQ(w->Navigation().navigationState().nav_drag.drag, DragState::moving);
}

TEST(NavigationTab, GoToCentresThePointAtTheSameZoomInsideTheCellOnly)
{
    Square s;
    auto w = quiet_window(s.top);
    const double scale = w->view.scale;
    w->Navigation().xNavEdit()->setText("18000"); // the right edge is refused
    w->Navigation().yNavEdit()->setText("4000");
    EXPECT_FALSE(w->Navigation().gotoBtn()->isEnabled());
    w->Navigation().xNavEdit()->setText("five");
    EXPECT_FALSE(w->Navigation().gotoBtn()->isEnabled());
    w->Navigation().xNavEdit()->setText("5000");
    EXPECT_TRUE(w->Navigation().gotoBtn()->isEnabled());
    w->Navigation().gotoBtn()->click();
    EXPECT_EQ(w->view.scale, scale);
    const Point centre = pixel_to_layout(w->view, Point(w->BoxSize().x / 2, w->BoxSize().y / 2));
    EXPECT_NEAR(centre.x, 5000, scale + 1);
    EXPECT_NEAR(centre.y, 4000, scale + 1);

    // Text that is no integer reads as 0 when clicked: (0, 0) is inside.
    w->Navigation().xNavEdit()->setText("x");
    w->Navigation().GotoBtnClick();
    const Point origin = pixel_to_layout(w->view, Point(w->BoxSize().x / 2, w->BoxSize().y / 2));
    EXPECT_NEAR(origin.x, 0, scale + 1);
    EXPECT_NEAR(origin.y, 4000, scale + 1);
}

TEST(NavigationTab, TheThumbnailShowsTheVisibleLayersWithTheRedFrame)
{
    Square s;
    auto w = quiet_window(s.top);
    probe(*w).PageControl1->setCurrentWidget(probe(*w).TabSheet5);
    ASSERT_TRUE(w->Navigation().navigationState().nav_thumbnail.get());
    EXPECT_EQ(w->Navigation().navigationState().nav_thumbnail->Width(), 100);
    w->Navigation().navigationBox()->Invalidate();
    EXPECT_GT(red_pixels(*w->Navigation().navigationBox()), 0);
}

TEST(NavigationTab, AFlatCellGetsNoFrameAndNoDivisionByZero)
{
    TestLayout layout("flat_nav");
    CellView* line = flat_line_cell(layout);
    layout.publish();
    auto w = quiet_window(line);
    w->Navigation().TabSheet5Show();
    w->Navigation().navigationBox()->Invalidate();
    EXPECT_EQ(red_pixels(*w->Navigation().navigationBox()), 0);
    const CanvasTransform before = w->view;
    w->Navigation().NavigationBoxMouseDown(platform::mbLeft, 0, 10, 10);
    w->Navigation().NavigationBoxMouseMove(platform::ssLeft, 60, 60);
    w->Navigation().NavigationBoxMouseUp(platform::mbLeft, 0, 60, 60);
    EXPECT_TRUE(std::isfinite(w->view.scale));
    EXPECT_EQ(w->view, before);
}
