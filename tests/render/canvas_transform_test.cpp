#include <climits>
#include <gtest/gtest.h>

#include "render/canvas_transform.h"

namespace TD::Lithoscan {
namespace {

using util::Point;
using util::Rect;

TEST(CanvasTransformFit, TakesTheLargerRatioAndPutsTheTopLeftCornerAtPixelZero)
{
    const CanvasTransform wide(Point<int>(100, 100), Rect<int>(-50, 20, 950, 30));
    EXPECT_DOUBLE_EQ(wide.scale, 10.0);
    EXPECT_EQ(wide.origin, Point<int>(-50, -30));
    const CanvasTransform tall(Point<int>(100, 50), Rect<int>(0, 0, 100, 1000));
    EXPECT_DOUBLE_EQ(tall.scale, 20.0);
    EXPECT_EQ(tall.to_pixel({0, 1000}), Point<int>(0, 0));
}

TEST(CanvasTransformFit, DegenerateBoxesAndPicturesNeverGiveAZeroOrInfiniteScale)
{
    EXPECT_DOUBLE_EQ(CanvasTransform(Point<int>(100, 100), Rect<int>(5, 5, 5, 5)).scale, 1.0);
    EXPECT_DOUBLE_EQ(CanvasTransform(Point<int>(0, 0), Rect<int>(0, 0, 10, 10)).scale, 1.0);
    // A line still has a length to fit.
    EXPECT_DOUBLE_EQ(CanvasTransform(Point<int>(10, 10), Rect<int>(0, 0, 100, 0)).scale, 10.0);
    // The widest box does not wrap its width.
    const CanvasTransform huge(Point<int>(1, 1), Rect<int>(INT_MIN, 0, INT_MAX, 1));
    EXPECT_DOUBLE_EQ(huge.scale, 4294967295.0);
}

struct PixelCase {
    double scale;
    Point<int> origin;
    Point<int> layout;
    Point<int> pixel;
};

class ToPixel : public ::testing::TestWithParam<PixelCase> {};

TEST_P(ToPixel, FlipsYSubtractsTheOriginDividesAndRoundsHalfUp)
{
    CanvasTransform view(GetParam().scale);
    view.origin = GetParam().origin;
    EXPECT_EQ(view.to_pixel(GetParam().layout), GetParam().pixel);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ToPixel,
    ::testing::Values(PixelCase{1.0, {0, 0}, {3, 4}, {3, -4}}, PixelCase{2.0, {0, 0}, {3, -5}, {2, 3}},
                      PixelCase{2.0, {0, 0}, {-3, 0}, {-1, 0}}, PixelCase{10.0, {100, -200}, {125, 150}, {3, 5}},
                      PixelCase{0.5, {0, 0}, {1, 1}, {2, -2}},
                      // The difference leaves the int range; no wrap.
                      PixelCase{1.0, {INT_MIN, 0}, {INT_MAX, 0}, {INT_MAX, 0}}),
    [](const auto& case_info) { return "Case" + std::to_string(case_info.index); });

TEST(LayoutWindow, IsTheNormalisedLayoutRectangleUnderThePixels)
{
    CanvasTransform view(10.0);
    view.origin = {1000, -5000};
    // (0, 0) -> (1000, 5000); (100, 50) -> (2000, 4500).
    EXPECT_EQ(layout_window(view, Rect<int>(0, 0, 100, 50)), Rect<int>(1000, 4500, 2000, 5000));
    // Half pixels round upwards.
    CanvasTransform fine(0.5);
    EXPECT_EQ(layout_window(fine, Rect<int>(0, 0, 3, 5)), Rect<int>(0, -3, 2, 0));
}

TEST(Thresholds, TruncateTheScaledLevel)
{
    EXPECT_EQ(size_threshold(10.0, 4.0), 40u);
    EXPECT_EQ(size_threshold(10.0, 0.5), 5u);
    EXPECT_EQ(size_threshold(0.24, 4.0), 0u); // below a quarter unit per pixel: 0
    EXPECT_EQ(size_threshold(3.7, 1.0), 3u);
    EXPECT_EQ(size_threshold(1e12, 4.0), UINT_MAX);
    EXPECT_EQ(fixed_threshold(2.9), 11);
    EXPECT_EQ(fixed_threshold(1e12), INT_MAX);
}

struct RectCase {
    Rect<int> layout;
    PixelRect pixels;
};

class PixelRectRule : public ::testing::TestWithParam<RectCase> {};

// Scale 10: layout x 0..4 is pixel 0, 5..14 pixel 1, and so on.
TEST_P(PixelRectRule, ShortSidesGainTwoPixels)
{
    const CanvasTransform view(10.0);
    EXPECT_EQ(pixel_rect(view, GetParam().layout), GetParam().pixels);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PixelRectRule,
    ::testing::Values(
        // Both corners on one pixel column and row: 1 becomes 3.
        RectCase{{0, -4, 4, 0}, {0, 0, 3, 3}},
        // Neighbouring pixels: 2 stays 2.
        RectCase{{0, -5, 5, 0}, {0, 0, 2, 2}},
        // Wider: the mapped width plus one.
        RectCase{{0, -30, 40, 0}, {0, 0, 5, 4}},
        // Mixed: thin in x, wide in y.
        RectCase{{10, -100, 12, 0}, {1, 0, 4, 11}}),
    [](const auto& case_info) { return "Case" + std::to_string(case_info.index); });

} // namespace
} // namespace TD::Lithoscan
