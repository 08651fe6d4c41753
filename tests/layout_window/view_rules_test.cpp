/*
 * Checks the pure view arithmetic of a layout window: mapping pixels to layout units, fitting a
 * cell box into the paint box, zooming about the centre within a scale range, the back and forward
 * history of views, centring on a point, and the scroll bar parameters. Each test builds a
 * CanvasTransform, whose scale is layout units per pixel and whose origin y is the negated top
 * edge, and where needed a HistoryRec, calls one rule and compares exact results, often to the
 * last bit of a double. Zoom, fit and centre rules record views in the history as they change the
 * view; the scroll rules change only the transform. The expected numbers are worked from the
 * rules' rounding: halves go upward, and integer division truncates toward zero.
 */
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

#include "layout_window/view_rules.h"
#include "tests/layout_window/view_helpers.h"
#include "tests/util/point_print.h"

using namespace TD::Lithoscan;
using TD::util::Point;
using TD::util::Rect;

namespace {

// A paint box in pixels for tests that need only some fixed size; its sides 877 and 470 appear in
// the worked numbers, such as 877 x -1.5 in the ZoomTo test.
const Point<int> box_size{877, 470};

// The layout point under the middle pixel of a box of this size, with integer halving (801 gives
// 400); zoom tests compare it before and after to show that the centre stays put.
Point<int> centre_point(const CanvasTransform& view, const Point<int>& size)
{
    return pixel_to_layout(view, {size.x / 2, size.y / 2});
}

} // namespace

TEST(ViewCellBox, ABoxWithoutWidthOrHeightBecomesTheFixedPointBox)
{
    EXPECT_EQ(view_cell_box({0, 0, 100, 50}), Rect<int>(0, 0, 100, 50));
    // A box of zero width becomes the fixed box (0, 1)-(0, 1) whatever its other coordinates are;
    // the next case shows the same for zero height.
    EXPECT_EQ(view_cell_box({5, 0, 5, 50}), Rect<int>(0, 1, 0, 1));
    EXPECT_EQ(view_cell_box({0, 7, 100, 7}), Rect<int>(0, 1, 0, 1));
}

TEST(VisibleRect, SpansTheCornerPixelsNormalised)
{
    CanvasTransform view = test::make_view(2.0, {100, -1000});
    // At scale 2 with origin (100, -1000), x runs from 100 to 100 + 50 x 2 = 200, and y from the
    // negated origin 1000 down to 1000 - 40 x 2 = 920.
    EXPECT_EQ(visible_rect(view, {50, 40}), Rect<int>(100, 920, 200, 1000));
    // The pixel products round with halves upward: 3 x 0.5 = 1.5 gives 2.
    CanvasTransform fine = test::make_view(0.5, {0, 0});
    // Both far products are 1.5, which rounds to 2, so x reaches 2 and y goes down to -2.
    EXPECT_EQ(visible_rect(fine, {3, 3}), Rect<int>(0, -2, 2, 0));
    CanvasTransform negative = test::make_view(0.5, {-1, 1});
    // With a negative size the corners swap and are normalised: -3 x 0.5 = -1.5 rounds upward to
    // -1, which gives x from -2 to -1 and y from -1 to 0.
    EXPECT_EQ(visible_rect(negative, {-3, -3}), Rect<int>(-2, -1, -1, 0));
}

TEST(ZoomFit, FitsThePartExampleWithAMargin)
{
    CanvasTransform view;
    HistoryRec history;
    const Rect<int> cell{0, 0, 10000, 5000};
    zoom_fit(view, history, cell, box_size);
    // At a scale below 20 the margin is a twentieth of the scale.
    EXPECT_DOUBLE_EQ(view.scale, 11.972633979475486);
    EXPECT_EQ(view.scale, 10000.0 / 877 + 10000.0 / 877 / 20);
    // The origin is the cell's top-left corner: x0, and the negated y1 of 5000.
    EXPECT_EQ(view.origin, Point<int>(0, -5000));
    // The fit leaves two entries in the history, with the fitted view as the last.
    ASSERT_EQ(history.views.size(), 2u);
    EXPECT_EQ(history.views[1], view);
}

// Fit on cells from a standard cell to a chip: at a fitted scale of 20 or
// more the margin stays the one unit per pixel it has always been, to the
// last bit; below, a twentieth of the scale, so the cell still fills the
// view and its far edges stay inside it.
TEST(ZoomFit, SmallCellsFillTheViewAndLargeOnesKeepTheirView)
{
    const struct {
        const char* what;
        Rect<int> cell;
        Point<int> size;
    } cases[] = {
        {"300 x 150 cell", {0, 0, 300, 150}, {893, 446}},
        {"standard cell", {-200, -100, 13600, 4100}, {877, 470}},
        {"one unit", {5, 5, 6, 6}, {877, 470}},
        {"cell just below scale 20", {0, 0, 17000, 100}, {877, 470}},
        {"cell at scale 20", {0, 0, 17540, 100}, {877, 470}},
        {"chip", {-500000, -400000, 2500000, 1800000}, {1900, 720}},
        {"tall chip", {0, 0, 1000, 9000000}, {877, 470}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // s is the larger ratio of cell extent to pixels, the scale that just fits. For example,
        // the standard cell gives 13800 / 877 ≈ 15.74 against 4200 / 470 ≈ 8.94, so s is 15.74,
        // which is below 20.
        const double s = std::max(double(c.cell.x1 - c.cell.x0) / c.size.x, double(c.cell.y1 - c.cell.y0) / c.size.y);
        CanvasTransform view;
        HistoryRec history;
        zoom_fit(view, history, c.cell, c.size);
        EXPECT_EQ(view.origin, Point<int>(c.cell.x0, -c.cell.y1)) << "anchored top-left";
        // The case "cell at scale 20" is 17540 / 877 = 20 exactly and takes this branch, while
        // 17000 / 877 ≈ 19.38 does not; here one unit per pixel is added to each ratio before the
        // larger one is taken.
        if (s >= 20) {
            EXPECT_EQ(view.scale, std::max(double(c.cell.x1 - c.cell.x0) / c.size.x + 1,
                                           double(c.cell.y1 - c.cell.y0) / c.size.y + 1));
            continue;
        }
        // Below 20 the scale is 5% above the fitting one; for example, the 300 x 150 cell in 893 x
        // 446 gets s ≈ 0.3363, which comes from the height.
        EXPECT_DOUBLE_EQ(view.scale, s * 1.05);
        // The far corner lands inside the view, within a twentieth of it.
        const Point<int> far = view.to_pixel({c.cell.x1, c.cell.y0});
        EXPECT_LE(far.x, c.size.x - 1);
        EXPECT_LE(far.y, c.size.y - 1);
        // With the factor 1.05 the far corner lands near 1 / 1.05 ≈ 0.952 of the deciding side, so
        // 0.94 leaves room for rounding.
        EXPECT_TRUE(far.x >= c.size.x * 0.94 || far.y >= c.size.y * 0.94) << far.x << ", " << far.y;
    }
}

// The first view frames the box with its far edges on the last pixel
// column or row at most: a frame drawn on them is inside the picture.
TEST(FirstView, PutsTheFarEdgesOnTheLastPixelsAtMost)
{
    const struct {
        Rect<int> cell;
        Point<int> size;
    } cases[] = {
        {{0, 0, 300, 150}, {893, 446}},      {{0, 0, 10000, 5000}, {877, 470}},
        {{-3000, 1000, 27000, 7000}, {1000, 900}}, {{100, -5000, 4100, 35000}, {840, 640}},
        {{0, 0, 1, 1}, {877, 470}},          {{-500000, -400000, 2500000, 1800000}, {1900, 720}},
        {{0, 0, 2000000000, 1000}, {877, 470}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cell.x1 << " x " << c.cell.y1 << " in " << c.size.x << " x " << c.size.y);
        const CanvasTransform view = first_view(c.size, c.cell);
        // The top-left corner (x0, y1) goes to pixel (0, 0): the largest layout y lands on the
        // first pixel row.
        EXPECT_EQ(view.to_pixel({c.cell.x0, c.cell.y1}), Point<int>(0, 0));
        const Point<int> far = view.to_pixel({c.cell.x1, c.cell.y0});
        EXPECT_LE(far.x, c.size.x - 1);
        EXPECT_LE(far.y, c.size.y - 1);
        // At least one far edge sits exactly on the last pixel, so the box fills the view along
        // its deciding side.
        EXPECT_TRUE(far.x == c.size.x - 1 || far.y == c.size.y - 1) << far.x << ", " << far.y;
    }
    // A box of one pixel or none never gives a scale of 0 or infinity.
    for (Point<int> size : {Point<int>{0, 0}, Point<int>{1, 1}, Point<int>{-5, 2}}) {
        // These sizes have a side of 0 or 1 pixel, or a negative side, yet the scale must come out
        // finite and positive.
        const double scale = first_view(size, {0, 0, 100, 50}).scale;
        EXPECT_TRUE(std::isfinite(scale) && scale > 0) << scale;
    }
}

TEST(ZoomFit, ADegenerateCellFitsAtScaleOneAtTheFixedBox)
{
    CanvasTransform view(3.0);
    HistoryRec history;
    // view_cell_box turns the flat 500 x 0 cell into the box (0, 1)-(0, 1), which fits at scale 1
    // with origin (0, -1) and replaces the starting scale 3.
    zoom_fit(view, history, view_cell_box({0, 0, 500, 0}), box_size);
    EXPECT_EQ(view.scale, 1.0);
    EXPECT_EQ(view.origin, Point<int>(0, -1));
}

TEST(ZoomFit, AnEmptyPaintBoxNeverGivesAZeroOrNonFiniteScale)
{
    // Each size has a zero side; both a normal cell and the fixed box must still fit with a finite
    // positive scale and a top-left origin.
    for (Point<int> size : {Point<int>{0, 0}, Point<int>{0, 470}, Point<int>{877, 0}}) {
        for (Rect<int> cell : {Rect<int>{0, 0, 10000, 5000}, Rect<int>{0, 1, 0, 1}}) {
            CanvasTransform view(2.0);
            HistoryRec history;
            zoom_fit(view, history, cell, size);
            EXPECT_TRUE(std::isfinite(view.scale));
            EXPECT_GT(view.scale, 0);
            EXPECT_EQ(view.origin, Point<int>(cell.x0, -cell.y1));
        }
    }
}

TEST(ZoomTo, KeepsTheCentreAndRefusesScalesOutOfRange)
{
    CanvasTransform view = test::make_view(1.0, {0, 0});
    // The current scale 1 is refused, as are 1e10 and 1e-10, NaN, infinity and a negative value;
    // none of these refusals changes the view.
    EXPECT_FALSE(zoom_to(view, box_size, 1.0));
    EXPECT_FALSE(zoom_to(view, box_size, 1e10));
    EXPECT_FALSE(zoom_to(view, box_size, 1e-10));
    EXPECT_FALSE(zoom_to(view, box_size, std::numeric_limits<double>::quiet_NaN()));
    EXPECT_FALSE(zoom_to(view, box_size, std::numeric_limits<double>::infinity()));
    EXPECT_FALSE(zoom_to(view, box_size, -1.0));
    EXPECT_EQ(view, CanvasTransform(1.0));
    // d is (1 - 4) / 2, so the origin shift keeps the centre fixed; -1315.5 becomes -1315 because
    // halves go upward.
    EXPECT_TRUE(zoom_to(view, box_size, 4.0));
    EXPECT_EQ(view.scale, 4.0);
    // d = -1.5: origin moves by nearest(877 x -1.5) and nearest(470 x -1.5).
    EXPECT_EQ(view.origin, Point<int>(-1315, -705));
}

TEST(ZoomIn, FromOneGivesFiveSeventhsAndKeepsTheCentre)
{
    CanvasTransform view = test::make_view(1.0, {-3000, 2000});
    HistoryRec history;
    const Point<int> size{800, 600};
    const Point<int> before = centre_point(view, size);
    EXPECT_TRUE(zoom_in(view, history, size));
    // One step in multiplies the scale by 5 / 7, which is exactly the double shown here.
    EXPECT_EQ(view.scale, 0.7142857142857143);
    EXPECT_EQ(view.scale, 5.0 / 7.0);
    EXPECT_EQ(centre_point(view, size), before);
}

TEST(ZoomOut, FromOneGivesOnePointFourAndKeepsTheCentre)
{
    CanvasTransform view = test::make_view(1.0, {250, -250});
    HistoryRec history;
    const Point<int> size{800, 600};
    const Point<int> before = centre_point(view, size);
    EXPECT_TRUE(zoom_out(view, history, size));
    // One step out from 1 gives 1.4, the inverse of the 5 / 7 step in.
    EXPECT_EQ(view.scale, 1.4);
    EXPECT_EQ(centre_point(view, size), before);
}

TEST(ZoomIn, ARefusedZoomStillLeavesTwoEqualEntries)
{
    // 1.3e-10 x 5/7 falls below the limit. (At exactly 1.4e-10 the product
    // with the extended factor lands a hair above 1e-10 and is accepted.)
    CanvasTransform view = test::make_view(1.3e-10, {12, 34});
    HistoryRec history;
    EXPECT_FALSE(zoom_in(view, history, box_size));
    EXPECT_EQ(view, test::make_view(1.3e-10, {12, 34}));
    // Even when refused, the zoom leaves the unchanged view in two equal entries, so Back is
    // offered but leads to the same view.
    ASSERT_EQ(history.views.size(), 2u);
    EXPECT_EQ(history.views[0], history.views[1]);
    EXPECT_TRUE(history.can_back());
    EXPECT_FALSE(history.can_forward());

    CanvasTransform far(7.2e9);
    HistoryRec far_history;
    // 7.2e9 x 1.4 = 1.008e10 goes past the upper limit, and a refused zoom_out leaves two entries
    // in the same way.
    EXPECT_FALSE(zoom_out(far, far_history, box_size));
    EXPECT_EQ(far_history.views.size(), 2u);
}

TEST(ViewHistory, AFreshHistoryCannotMove)
{
    HistoryRec history;
    CanvasTransform out(9.0);
    EXPECT_FALSE(history.can_back());
    EXPECT_FALSE(history.can_forward());
    // On an empty history both moves return false and leave the output view as it was.
    EXPECT_FALSE(history.back(out));
    EXPECT_FALSE(history.forward(out));
    EXPECT_EQ(out, CanvasTransform(9.0));
}

TEST(ViewHistory, BackAndForwardWalkTheRecordedViews)
{
    const Point<int> size{800, 600};
    CanvasTransform view(1.0);
    HistoryRec history;
    const CanvasTransform first = view;
    zoom_in(view, history, size);
    zoom_in(view, history, size);
    const CanvasTransform last = view;
    // remember erases the current entry: [first, z1, z2].
    ASSERT_EQ(history.views.size(), 3u);

    // Two steps back reach the starting view; a third step is refused.
    EXPECT_TRUE(history.back(view));
    EXPECT_TRUE(history.back(view));
    EXPECT_EQ(view, first);
    EXPECT_FALSE(history.can_back());
    EXPECT_FALSE(history.back(view));
    EXPECT_TRUE(history.forward(view));
    EXPECT_TRUE(history.forward(view));
    EXPECT_EQ(view, last);
    EXPECT_FALSE(history.can_forward());

    // Back, then zoom out: the forward entries are gone and the view before
    // the zoom out is the new Back target.
    EXPECT_TRUE(history.back(view));
    const CanvasTransform before_zoom_out = view;
    // The list becomes [first, z1, zoomed-out]: the forward entry z2 is dropped and the view
    // before the zoom takes the place of the current entry.
    zoom_out(view, history, size);
    EXPECT_FALSE(history.can_forward());
    CanvasTransform target;
    EXPECT_TRUE(history.back(target));
    EXPECT_EQ(target, before_zoom_out);
    EXPECT_EQ(history.views.size(), 3u);
}

TEST(ViewHistory, AChangeAfterGoingBackRecordsTheScrolledView)
{
    const Point<int> size{800, 600};
    CanvasTransform view(1.0);
    HistoryRec history;
    zoom_in(view, history, size);
    history.back(view);
    scroll_horizontally(view, {0, 0, 1000, 1000}, 300);
    const CanvasTransform scrolled = view;
    // The current entry, the view before the scroll, is replaced by the scrolled view and the
    // forward entry is dropped, which leaves [scrolled, zoomed].
    zoom_in(view, history, size);
    ASSERT_EQ(history.views.size(), 2u);
    EXPECT_EQ(history.views[0], scrolled);
}

TEST(CentreView, CentresOnPointsInTheWidenedHalfOpenBox)
{
    const Rect<int> cell{0, 0, 1000, 400};  // k = 250
    const Point<int> size{100, 50};
    struct Case {
        Point<int> point;
        bool centred;
    };
    // With k = 250 the accepted x range is [-250, 1250) and the y range [-250, 650): the low edges
    // are inside, the high edges outside, and one unit below a low edge is refused.
    const Case cases[] = {
        {{500, 200}, true},    {{-250, -250}, true}, {{1249, 649}, true},
        {{1250, 200}, false},  {{500, 650}, false},  {{-251, 0}, false},
        {{0, -251}, false},
    };
    for (const auto& c : cases) {
        CanvasTransform view = test::make_view(2.0, {7, 7});
        HistoryRec history;
        // A refused point leaves both the view and the history untouched; an accepted point
        // records the old view as the first entry.
        EXPECT_EQ(centre_view(view, history, cell, size, c.point), c.centred) << c.point.x << "," << c.point.y;
        if (c.centred) {
            EXPECT_EQ(centre_point(view, size), c.point);
            EXPECT_EQ(history.views.size(), 2u);
            EXPECT_EQ(history.views[0], test::make_view(2.0, {7, 7}));
        } else {
            EXPECT_EQ(view, test::make_view(2.0, {7, 7}));
            EXPECT_TRUE(history.views.empty());
        }
    }
}

TEST(CentreView, HalfSizesAreTakenAsQuotientsAndRoundedUpward)
{
    CanvasTransform view(3.0);
    HistoryRec history;
    // The origin becomes x = 100 - 8 = 92 and y = -100 + (-4) = -104 from the halves worked out
    // below.
    ASSERT_TRUE(centre_view(view, history, {0, 0, 1000, 1000}, {5, 3}, {100, 100}));
    // 5 / (2 / 3) = 7.5 -> 8; -3 / (2 / 3) = -4.5 -> -4.
    EXPECT_EQ(view.origin, Point<int>(92, -104));
}

TEST(ScrollBars, FollowTheCellBoxAndTheView)
{
    const Rect<int> cell{-500, -200, 9500, 4800};  // w 10000, h 5000
    CanvasTransform view = test::make_view(3.0, {-1000, -5000});
    ScrollBarsParams p = scroll_bar_params(view, cell, {877, 470});
    // The numbers match position = origin x - x0 = -1000 + 500 = -500, min = -10000 / 10, max =
    // the width 10000, page = 877 x 3 / 2 = 1315, and a last field of a tenth of the page; the
    // vertical bar follows the same pattern.
    EXPECT_EQ(p.horz, (ScrollBarParams{-500, -1000, 10000, 1315, 131}));
    EXPECT_EQ(p.vert, (ScrollBarParams{-200, -500, 5000, 705, 70}));

    // Integer division truncates toward zero.
    ScrollBarsParams odd = scroll_bar_params(CanvasTransform(1.0), {0, 0, 19, 9}, {3, 3});
    // -19 / 10 is -1 and -9 / 10 is 0; flooring would give -2 and -1.
    EXPECT_EQ(odd.horz.min, -1);
    EXPECT_EQ(odd.vert.min, 0);
}

TEST(ScrollBars, ClampThePositionAndKeepAPageAboveTheMaximumOut)
{
    ScrollBarState bar;
    bar.set({50, -10, 100, 20, 2});
    EXPECT_EQ(bar.position, 50);
    EXPECT_EQ(bar.page, 20);
    // Position 500 is clamped to the maximum 100, and the page of 200 is not taken, so the earlier
    // 20 stays.
    bar.set({500, -10, 100, 200, 20});
    EXPECT_EQ(bar.position, 100);
    EXPECT_EQ(bar.page, 20);
    // -500 is clamped to the minimum -10, and the page of 30 is taken.
    bar.set({-500, -10, 100, 30, 3});
    EXPECT_EQ(bar.position, -10);
    EXPECT_EQ(bar.page, 30);
}

TEST(ScrollBars, PagingStopsAtTheEndsAndOtherCodesKeepTheReportedPosition)
{
    ScrollBarState bar;
    bar.set({100, -10, 100, 30, 3});
    // PageDown at the maximum stays at 100, and PageUp steps down by the page of 30 to 70.
    EXPECT_EQ(scroll_position(ScrollCode::PageDown, bar, 7), 100);
    EXPECT_EQ(scroll_position(ScrollCode::PageUp, bar, 7), 70);
    bar.set({0, -10, 100, 30, 3});
    // From 0, PageUp stops at the minimum -10 and PageDown gives 30; Track and line codes return
    // the reported position unchanged.
    EXPECT_EQ(scroll_position(ScrollCode::PageUp, bar, 7), -10);
    EXPECT_EQ(scroll_position(ScrollCode::PageDown, bar, 7), 30);
    EXPECT_EQ(scroll_position(ScrollCode::Track, bar, 7), 7);
    EXPECT_EQ(scroll_position(ScrollCode::LineDown, bar, 8), 8);
}

TEST(ScrollBars, ScrollingMovesTheOriginAndRoundTripsThePosition)
{
    const Rect<int> cell{-500, -200, 9500, 4800};
    CanvasTransform view(3.0);
    scroll_vertically(view, cell, 1234);
    scroll_horizontally(view, cell, 321);
    // x is 321 + x0 (-500) = -179 and y is 1234 - y1; reading the parameters back gives 1234 and
    // 321 again.
    EXPECT_EQ(view.origin, Point<int>(-179, 1234 - 4800));
    ScrollBarsParams p = scroll_bar_params(view, cell, {10, 10});
    EXPECT_EQ(p.vert.position, 1234);
    EXPECT_EQ(p.horz.position, 321);
}

TEST(ScrollBars, ExtremeBoxesAndViewsSaturate)
{
    const int big = std::numeric_limits<int>::max();
    const int small = std::numeric_limits<int>::min();
    // A huge scale and origin over a full-range box would overflow int; instead the max, position
    // and page all stop at the largest int.
    ScrollBarsParams p = scroll_bar_params(test::make_view(9e9, {big, big}), {small, small, big, big}, {877, 470});
    EXPECT_EQ(p.horz.max, big);
    EXPECT_EQ(p.horz.position, big);
    EXPECT_EQ(p.horz.page, big);
    EXPECT_EQ(p.vert.position, big);
}
