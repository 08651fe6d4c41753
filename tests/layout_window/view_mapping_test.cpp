// The view mapping in both directions: layout to pixel, as every drawing
// uses it, and pixel to layout, as the window reads the mouse and the view.
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

#include "layout_window/view_rules.h"
#include "tests/layout_window/view_helpers.h"
#include "tests/util/point_print.h"

using namespace TD::Lithoscan;
using TD::util::Point;
using TD::util::Rect;

// Pixel to layout adds the rounded product to the origin and then negates y, so the origin's y is
// held negated: pixel (3, 4) at origin (100, -200) gives x 100 + 3 = 103 and y -(-200 + 4) = 196.
TEST(ViewMapping, MapsPixelsToLayoutWithHalvesUpward)
{
    struct Case {
        double scale;
        Point<int> origin;
        Point<int> pixel;
        Point<int> layout;
    };
    const Case cases[] = {
        {1.0, {0, 0}, {0, 0}, {0, 0}},
        {1.0, {100, -200}, {3, 4}, {103, 196}},
        // px * 0.5 halves: 2.5 goes to 3 and -2.5 to -2; y is then negated.
        {0.5, {0, 0}, {5, 5}, {3, -3}},
        {0.5, {0, 0}, {-5, -5}, {-2, 2}},
        {0.5, {0, 0}, {-3, -3}, {-1, 1}},
        {0.5, {10, 20}, {-5, 5}, {8, -23}},
        {3.0, {-7, 7}, {2, -2}, {-1, -1}},
    };
    for (const auto& c : cases) {
        CanvasTransform view = test::make_view(c.scale, c.origin);
        EXPECT_EQ(pixel_to_layout(view, c.pixel), c.layout) << c.scale << " at " << c.pixel.x << "," << c.pixel.y;
    }
}

// Layout to pixel is the inverse: x is (x - ox) / scale and y is (-y - oy) / scale, rounded. At
// scale 0.25, layout (1, -1) gives (1 / 0.25, 1 / 0.25) = (4, 4).
TEST(ViewMapping, MapsLayoutToPixelsWithHalvesUpward)
{
    struct Case {
        double scale;
        Point<int> origin;
        Point<int> layout;
        Point<int> pixel;
    };
    const Case cases[] = {
        {1.0, {100, -200}, {103, 196}, {3, 4}},
        // (x - ox) / 2 = +-2.5 gives 3 and -2: halves go upward.
        {2.0, {0, 0}, {5, 5}, {3, -2}},
        {2.0, {0, 0}, {-5, -5}, {-2, 3}},
        {2.0, {0, 0}, {-3, 3}, {-1, -1}},
        {2.0, {10, 20}, {5, -25}, {-2, 3}},
        {0.25, {0, 0}, {1, -1}, {4, 4}},
    };
    for (const auto& c : cases) {
        CanvasTransform view = test::make_view(c.scale, c.origin);
        EXPECT_EQ(view.to_pixel(c.layout), c.pixel) << c.scale << " at " << c.layout.x << "," << c.layout.y;
    }
}

TEST(ViewMapping, PixelProductIsTakenAsQuotientByTheInverse)
{
    // 5/7 as a double: 7 * s and 7 / (1 / s) straddle 5 differently; the
    // mapping uses the quotient.
    const double s = 5.0 / 7.0;
    CanvasTransform view(s);
    for (int px : {7, 14, 700, 1001, -7, -1001})
        EXPECT_EQ(pixel_to_layout(view, {px, 0}).x, static_cast<int>(std::floor(px / (1 / s) + 0.5))) << px;
}

// Both directions clamp to the int range: at scale 1e-10 a full-range difference divided by the
// scale lands far past INT_MAX, and at 1e10 a 1000-pixel offset does the same, so each coordinate
// becomes INT_MAX or INT_MIN by its sign.
TEST(ViewMapping, ExtremeViewsSaturateInsteadOfOverflowing)
{
    const int big = std::numeric_limits<int>::max();
    const int small = std::numeric_limits<int>::min();
    CanvasTransform zoomed_in = test::make_view(1e-10, {small, big});
    EXPECT_EQ(zoomed_in.to_pixel({big, big}), Point<int>(big, small));
    CanvasTransform zoomed_out = test::make_view(1e10, {big, small});
    EXPECT_EQ(pixel_to_layout(zoomed_out, {1000, -1000}), Point<int>(big, big));
    EXPECT_EQ(pixel_to_layout(zoomed_out, {-1000, 1000}), Point<int>(small, small));
}

// The fit takes the larger of width over pixel width and height over pixel height: 1000/100 = 10
// beats 200/50 = 4, and 1000/50 = 20 beats 100/100 = 1. The origin is (x0, -y1), putting the box's
// top-left at pixel 0.
TEST(ViewMapping, FitFramesTheBoxTopLeftAtPixelZero)
{
    CanvasTransform wide({100, 50}, Rect<int>{0, 0, 1000, 200});
    EXPECT_DOUBLE_EQ(wide.scale, 10.0);
    EXPECT_EQ(wide.origin, Point<int>(0, -200));
    CanvasTransform tall({100, 50}, Rect<int>{-10, -20, 90, 980});
    EXPECT_DOUBLE_EQ(tall.scale, 20.0);
    EXPECT_EQ(tall.origin, Point<int>(-10, -980));
    EXPECT_EQ(tall.to_pixel({-10, 980}), Point<int>(0, 0));
}

// A zero-size box or zero pixel area must not give a zero, infinite or NaN scale; a point-sized
// box falls back to 1.
TEST(ViewMapping, FitOfADegenerateBoxOrAreaKeepsAUsableScale)
{
    struct Case {
        Point<int> size;
        Rect<int> box;
    };
    const Case cases[] = {
        {{100, 100}, {0, 1, 0, 1}},
        {{0, 0}, {0, 0, 100, 100}},
        {{0, 100}, {0, 0, 0, 100}},
        {{100, 0}, {0, 0, 100, 0}},
    };
    for (const auto& c : cases) {
        CanvasTransform view(c.size, c.box);
        EXPECT_TRUE(std::isfinite(view.scale));
        EXPECT_GT(view.scale, 0);
    }
    EXPECT_DOUBLE_EQ(CanvasTransform({100, 100}, Rect<int>{0, 1, 0, 1}).scale, 1.0);
}

// The box is 2^32 - 1 units wide, beyond int, and with a 1 by 1 area that width is the scale; -y1
// is -INT_MAX, which fits.
TEST(ViewMapping, FitOfTheWidestBoxFormsItsSidesIn64Bits)
{
    const int big = std::numeric_limits<int>::max();
    const int small = std::numeric_limits<int>::min();
    CanvasTransform view({1, 1}, Rect<int>{small, small, big, big});
    EXPECT_DOUBLE_EQ(view.scale, 4294967295.0);
    EXPECT_EQ(view.origin, Point<int>(small, -big));
}
