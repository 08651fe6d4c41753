#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/gui/bitmap.h"

using namespace TD::platform;

namespace {

// Draws `shape` twice: on a large bitmap where it lies wholly inside, and
// moved by (-dx, -dy) on a small bitmap that sees only a window of it. The
// small bitmap must equal that window of the large one, pixel for pixel:
// clipping never changes which pixels a shape covers.
void expect_clipping_keeps_pixels(const std::function<void(TCanvas&, int dx, int dy)>& shape, int dx, int dy,
                                  const std::string& what)
{
    TBitmap large, small;
    large.SetSize(160, 160);
    small.SetSize(40, 30);
    for (TBitmap* bitmap : {&large, &small}) {
        TCanvas* canvas = bitmap->Canvas();
        canvas->Pen.Color = clBlue;
        canvas->Brush.Color = clRed;
    }
    shape(*large.Canvas(), 0, 0);
    shape(*small.Canvas(), dx, dy);
    const QImage window = large.Image().copy(dx, dy, 40, 30);
    EXPECT_EQ(small.Image(), window) << what;
}

} // namespace

TEST(CanvasClipping, ShapesCutByTheBitmapEdgeKeepTheirPixels)
{
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> coordinate(10, 150);
    std::uniform_int_distribution<int> offset(0, 120);
    std::uniform_int_distribution<int> style(0, 3);
    for (int round = 0; round < 60; ++round) {
        const int x0 = coordinate(random), y0 = coordinate(random);
        const int x1 = coordinate(random), y1 = coordinate(random);
        const int x2 = coordinate(random), y2 = coordinate(random);
        const int dx = offset(random), dy = offset(random);
        const TPenStyle pen_style = static_cast<TPenStyle>(style(random));
        const int width = round % 3 == 0 ? 3 : 1;
        const std::string where = " round " + std::to_string(round);
        auto with_pen = [&](TCanvas& canvas) {
            canvas.Pen.Style = pen_style;
            canvas.Pen.Width = width;
        };
        expect_clipping_keeps_pixels(
            [&](TCanvas& c, int ox, int oy) {
                with_pen(c);
                c.MoveTo(x0 - ox, y0 - oy);
                c.LineTo(x1 - ox, y1 - oy);
            },
            dx, dy, "line" + where);
        expect_clipping_keeps_pixels(
            [&](TCanvas& c, int ox, int oy) {
                with_pen(c);
                c.Rectangle(x0 - ox, y0 - oy, x1 - ox, y1 - oy);
            },
            dx, dy, "rectangle" + where);
        expect_clipping_keeps_pixels(
            [&](TCanvas& c, int ox, int oy) {
                with_pen(c);
                const std::vector<TPoint> points = {{x0 - ox, y0 - oy}, {x1 - ox, y1 - oy}, {x2 - ox, y2 - oy}};
                c.Polygon(points);
            },
            dx, dy, "polygon" + where);
        expect_clipping_keeps_pixels(
            [&](TCanvas& c, int ox, int oy) {
                with_pen(c);
                c.Ellipse(x0 - ox, y0 - oy, x1 - ox, y1 - oy);
            },
            dx, dy, "ellipse" + where);
    }
}
