// The Navigation tab's rules: the red frame, the view a dragged rectangle
// asks for, and which points "Go To" accepts and where it puts them.
#include <gtest/gtest.h>

#include "layout_window/navigation_rules.h"
#include "layout_window/view_rules.h"
#include "tests/layout_window/view_helpers.h"

using namespace TD;
using namespace TD::Lithoscan;
using namespace TD::Lithoscan::test;
using Point = TD::util::Point<int>;
using Rect = TD::util::Rect<int>;

namespace {
// A 2 : 1 cell box, so in a 180 x 180 navigation box its picture takes 180 x 90 pixels.
const Rect kBox(0, 0, 18000, 9000);
}

// The frame's y runs down from the picture's top: layout y 6000 lands at 90 - 60 = 30 and 3000 at
// 60.
TEST(NavigationFrame, OutlinesTheVisibleRectangleAtTheBoxFactor)
{
    // 180 x 180 box, cell 18000 x 9000: factor min(180/9000, 180/18000) = 0.01.
    EXPECT_EQ(navigation_frame(kBox, Rect(2000, 3000, 8000, 6000), 180, 180), Rect(20, 30, 80, 60));
    // The whole cell in view: the frame spans the picture's cell part.
    EXPECT_EQ(navigation_frame(kBox, kBox, 180, 180), Rect(0, 0, 180, 90));
}

// When either side maps to fewer than two pixels the whole frame grows by two on every side: the
// tall line is 30 pixels high, yet its top and bottom still move from 10 and 40 to 8 and 42.
TEST(NavigationFrame, ANarrowFrameGrowsByTwoPixelsOnEverySide)
{
    EXPECT_EQ(navigation_frame(kBox, Rect(5000, 5000, 5050, 5050), 180, 180), Rect(48, 38, 53, 42));
    EXPECT_EQ(navigation_frame(kBox, Rect(5000, 5000, 5000, 8000), 180, 180), Rect(48, 8, 52, 42));
    // One pixel each way still grows; two pixels each way is kept.
    EXPECT_EQ(navigation_frame(kBox, Rect(5000, 5000, 5100, 5100), 180, 180), Rect(48, 37, 53, 42));
    EXPECT_EQ(navigation_frame(kBox, Rect(5000, 5000, 5200, 5200), 180, 180), Rect(50, 38, 52, 40));
}

// A box with no width or no height, or a navigation box of size 0, gives no frame, so no factor is
// divided by zero; box_has_area needs both sides longer than zero.
TEST(NavigationFrame, ABoxWithoutWidthOrHeightHasNoFrame)
{
    EXPECT_FALSE(navigation_frame(Rect(0, 0, 0, 100), Rect(0, 0, 10, 10), 180, 180));
    EXPECT_FALSE(navigation_frame(Rect(0, 100, 500, 100), Rect(0, 0, 10, 10), 180, 180));
    EXPECT_FALSE(navigation_frame(Rect(0, 1, 0, 1), Rect(0, 0, 10, 10), 180, 180));
    EXPECT_FALSE(navigation_frame(kBox, kBox, 0, 0));
    EXPECT_FALSE(box_has_area(Rect(3, 4, 3, 9)));
    EXPECT_TRUE(box_has_area(Rect(3, 4, 4, 5)));
}

// Navigation pixels (20, 30)-(80, 60) are layout x 2000 to 8000 and y 6000 down to 3000; that
// rectangle's top left corner goes to pixel (0, 0) of the layout box.
TEST(NavigationDrag, TheFramedPartFillsTheLayoutBoxFromItsTopLeftCorner)
{
    // 180 x 180 box over 18000 x 9000: 100 units per navigation pixel.
    const CanvasTransform view = make_view(50.0, Point(0, -9000));
    const Point box(900, 450);
    const CanvasTransform next = navigation_drag_view(view, kBox, Point(180, 180), box, Point(20, 30), Point(80, 60));
    const Rect v = visible_rect(next, box);
    EXPECT_EQ(pixel_to_layout(next, Point(0, 0)), Point(2000, 15000 - 9000));
    // 6000 x 3000 units into 900 x 450 pixels: both sides fit at 20/3.
    EXPECT_NEAR(next.scale, 20.0 / 3.0, 1e-9);
    // The bounds allow 7 units, about one pixel at scale 20/3, for rounding to whole pixels.
    EXPECT_LE(v.x0, 2000);
    EXPECT_GE(v.x1, 8000 - 7);
    EXPECT_LE(v.y0, 3000 + 7);
    EXPECT_GE(v.y1, 6000);
}

// The two corners are put in order first, so any pair of opposite corners gives the same view.
TEST(NavigationDrag, ADragLeftOrUpwardsWorksLikeOneRightOrDownwards)
{
    const CanvasTransform view = make_view(50.0, Point(0, -9000));
    const Point nav(180, 180), box(900, 450);
    const CanvasTransform down = navigation_drag_view(view, kBox, nav, box, Point(20, 30), Point(80, 60));
    EXPECT_EQ(navigation_drag_view(view, kBox, nav, box, Point(80, 60), Point(20, 30)), down);
    EXPECT_EQ(navigation_drag_view(view, kBox, nav, box, Point(80, 30), Point(20, 60)), down);
}

// A rectangle with no area, or a navigation box or layout box with a zero side, returns the view
// unchanged instead of a scale of 0 or infinity.
TEST(NavigationDrag, ARectangleThatMapsToNothingOrSizesWithoutPixelsKeepTheView)
{
    const CanvasTransform view = make_view(50.0, Point(0, -9000));
    // A line: no width and no height in layout-box pixels, scale 0.
    EXPECT_EQ(navigation_drag_view(view, kBox, Point(180, 180), Point(900, 450), Point(20, 30), Point(20, 30)), view);
    EXPECT_EQ(navigation_drag_view(view, kBox, Point(0, 0), Point(900, 450), Point(20, 30), Point(80, 60)), view);
    EXPECT_EQ(navigation_drag_view(view, kBox, Point(180, 180), Point(0, 450), Point(20, 30), Point(80, 60)), view);
}

// Points count as inside on [0, 18000) by [0, 9000): 17999 and 8999 are accepted, 18000 and 9000
// are not.
TEST(GoTo, AcceptsTheLeftAndBottomEdgesButNotTheRightAndTop)
{
    struct Case {
        Point p;
        bool accepted;
    };
    for (const Case& c : {Case{{0, 0}, true}, Case{{17999, 8999}, true}, Case{{18000, 10}, false},
                          Case{{10, 9000}, false}, Case{{-1, 10}, false}, Case{{10, -1}, false}})
        EXPECT_EQ(goto_point_accepted(kBox, c.p), c.accepted) << c.p.x << " " << c.p.y;
}

// At scale 10 the centre pixel (450, 225) is 4500 and 2250 units from the origin: x 5000 - 4500 =
// 500, and y -(4000 + 2250) = -6250 with the flipped y.
TEST(GoTo, PutsThePointAtTheCentreAtTheSameScale)
{
    const CanvasTransform view = make_view(10.0, Point(123, 456));
    const Point box(900, 450);
    CanvasTransform next = view;
    next.origin = goto_origin(view, box, Point(5000, 4000));
    EXPECT_EQ(pixel_to_layout(next, Point(450, 225)), Point(5000, 4000));
    EXPECT_EQ(next.origin, Point(500, -6250));
}

// Text that does not read as an integer, empty text included, gives the int maximum, which is
// refused even by the largest box because the right edge is excluded.
TEST(GoTo, EditTextThatIsNoIntegerDisablesTheButton)
{
    EXPECT_EQ(nav_edit_value("-42"), -42);
    EXPECT_EQ(nav_edit_value("4x"), 2147483647);
    EXPECT_EQ(nav_edit_value(""), 2147483647);
    EXPECT_FALSE(goto_point_accepted(Rect(0, 0, 2147483647, 2147483647), Point(nav_edit_value("x"), 5)));
}
