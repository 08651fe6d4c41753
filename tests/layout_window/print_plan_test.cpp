/*
 * Checks the page plan used for printing a window: how `print_layout` scales and centres the
 * window on the page and places the header and footer strips, the caption and header texts, how
 * `print_bands` cuts the visible area into horizontal bands of page rows, and how `print_point`
 * maps window pixels onto the page. The expected numbers are worked out from an A4 page of
 * 4961x7016 printer pixels and a window of 877x470 pixels.
 */
#include <gtest/gtest.h>
#include <optional>
#include <vector>

#include "layout_window/print_plan.h"

using namespace TD::Lithoscan;
using TD::util::Point;
using TD::util::Rect;

namespace {

// These are the page's pixel size, the window's box size and the screen size. They feed every
// expectation below, for example k = 0.9 * 4961 / 877.
const Point<int> a4_page{4961, 7016};
const Point<int> window{877, 470};
const Point<int> screen{1920, 1080};

} // namespace

TEST(PrintLayout, CentresTheImageOnThePage)
{
    std::optional<PrintLayout> l = print_layout(a4_page, window);
    ASSERT_TRUE(l);
    // 877 * k is about 4464.9 and 470 * k about 2392.8, and both are cut to whole pixels (4464,
    // 2392). The image is centred on the page: (4961 - 4464) / 2 = 248.5 gives 248, and (7016 -
    // 2392) / 2 = 2312.
    EXPECT_NEAR(l->k, 5.0911, 1e-4);
    EXPECT_DOUBLE_EQ(l->k, 0.9 * 4961 / 877);
    EXPECT_EQ(l->pw, 4464);
    EXPECT_EQ(l->ph, 2392);
    EXPECT_EQ(l->image, Rect<int>(248, 2312, 248 + 4464, 2312 + 2392));
    EXPECT_EQ(l->header, Rect<int>(0, 0, 4961, 350));
    EXPECT_EQ(l->footer, Rect<int>(0, 6805, 4961, 7016));
    // The footer strip is 7016 - 6805 = 211 rows tall, and the footer picture is a 211-wide square
    // that ends at x = 2380.
    EXPECT_EQ(l->footer_picture, Rect<int>(2380 - 211, 6805, 2380, 7016));
    EXPECT_EQ(screen_resolution_caption(window), "screen resolution 877x470 pixels");
    EXPECT_EQ(printer_resolution_caption(*l), "printer resolution 4464x2392 pixels");
}

TEST(PrintLayout, RefusesAnAreaWithoutSize)
{
    EXPECT_FALSE(print_layout(a4_page, {0, 470}));
    EXPECT_FALSE(print_layout(a4_page, {877, 0}));
    EXPECT_FALSE(print_layout({0, 0}, window));
    // Neither size is zero here, yet a 1x1 page is refused as well.
    EXPECT_FALSE(print_layout({1, 1}, {877, 470}));
}

TEST(PrintHeader, NamesTheViewEdges)
{
    EXPECT_EQ(print_header_text("TOP@/data/a.gds", -10, -2000, 5000, 300),
              "TOP@/data/a.gds ( -10, -2000; 5000, 300 )");
    CanvasTransform view(2.0);
    view.origin = {100, -1000};
    // With scale 2 the 50x40 box spans x from 100 to 100 + 50 * 2 = 200. In y it spans from 1000
    // (the origin's y negated) down by 40 * 2 = 80 to 920.
    EXPECT_EQ(print_header_text("TOP", view, {50, 40}), "TOP ( 100, 920; 200, 1000 )");
    std::optional<PrintLayout> l = print_layout(a4_page, window);
    ASSERT_TRUE(l);
    // The header text is centred in the 350-row header strip: (4961 - 1001) / 2 = 1980 and (350 -
    // 41) / 2 = 154.5, which gives 154.
    EXPECT_EQ(print_header_position(*l, {1001, 41}), Point<int>(1980, 154));
}

TEST(PrintBands, FollowThePartExample)
{
    std::optional<PrintLayout> l = print_layout(a4_page, window);
    ASSERT_TRUE(l);
    const Rect<int> visible{-100, 0, 9900, 47000};
    std::vector<PrintBand> bands = print_bands(visible, *l, screen);
    // 2392 image rows in steps of 232 make 11 bands. Ten are full, and the last keeps 2392 - 10 *
    // 232 = 72 rows, from 4632 to the image bottom at 4704. Bands run from the top of the visible
    // area downward.
    ASSERT_EQ(bands.size(), 11u);
    for (std::size_t i = 0; i < bands.size(); ++i) {
        const int top = 47000 - 4564 * static_cast<int>(i);
        EXPECT_EQ(bands[i].area, Rect<int>(-100, top - 4564, 9900, top)) << i;
        EXPECT_EQ(bands[i].y, 2312 + 232 * static_cast<int>(i)) << i;
        EXPECT_EQ(bands[i].height, 232) << i;
    }
    EXPECT_EQ(bands[9].rows, 232);
    EXPECT_EQ(bands.back().y, 4632);
    EXPECT_EQ(bands.back().rows, 72);
}

TEST(PrintBands, StartAtAPageRowThatIsAMultipleOfEight)
{
    PrintLayout l;
    l.pw = 1000;
    l.ph = 100;
    l.image = {0, 13, 1000, 113};
    std::vector<PrintBand> bands = print_bands({0, 0, 100, 100}, l, {1000, 100});
    ASSERT_FALSE(bands.empty());
    // The image starts at row 13, so the first band starts at 8, the multiple of eight at or below
    // it.
    EXPECT_EQ(bands.front().y, 8);
    for (const PrintBand& b : bands) {
        EXPECT_EQ(b.height % 8, 0);
        EXPECT_GE(b.height, 8);
    }
}

TEST(PrintBands, AViewFarZoomedInStillEnds)
{
    // 3 units of height against about 10 bands: each band covers at least
    // one unit instead of none.
    std::optional<PrintLayout> l = print_layout(a4_page, window);
    ASSERT_TRUE(l);
    std::vector<PrintBand> bands = print_bands({0, 0, 5, 3}, *l, screen);
    // Each of the three bands covers one unit, taken from the top down: the first covers y 2..3
    // and the last covers y 0..1.
    ASSERT_EQ(bands.size(), 3u);
    EXPECT_EQ(bands[0].area, Rect<int>(0, 2, 5, 3));
    EXPECT_EQ(bands[2].area, Rect<int>(0, 0, 5, 1));
}

TEST(PrintBands, StopAtTheImageBottom)
{
    // More layout bands than the image has rows for: the loop ends at the
    // image bottom instead of printing below it.
    PrintLayout l;
    l.pw = 100;
    l.ph = 16;
    l.image = {0, 0, 100, 16};
    std::vector<PrintBand> bands = print_bands({0, 0, 100, 1000}, l, {10, 10});
    ASSERT_FALSE(bands.empty());
    for (const PrintBand& b : bands) {
        EXPECT_LT(b.y, l.image.y1);
        EXPECT_LE(b.y + b.rows, l.image.y1);
        EXPECT_GT(b.rows, 0);
    }
}

TEST(PrintBands, NothingForAViewWithoutHeightOrAnEmptyScreen)
{
    std::optional<PrintLayout> l = print_layout(a4_page, window);
    ASSERT_TRUE(l);
    // A view whose y0 equals y1 has no height, and a screen of zero width gives no bands either.
    EXPECT_TRUE(print_bands({0, 5, 100, 5}, *l, screen).empty());
    EXPECT_TRUE(print_bands({0, 0, 100, 100}, *l, {0, 1080}).empty());
}

TEST(PrintPoint, ScalesWindowPixelsIntoTheImage)
{
    std::optional<PrintLayout> l = print_layout(a4_page, window);
    ASSERT_TRUE(l);
    EXPECT_EQ(print_point(*l, {0, 0}), Point<int>(248, 2312));
    // Window pixels are scaled by k and offset to the image corner: 10 * 5.0911 = 50.9 gives 50,
    // and 1 * 5.0911 gives 5.
    EXPECT_EQ(print_point(*l, {10, 1}), Point<int>(248 + 50, 2312 + 5));
}
