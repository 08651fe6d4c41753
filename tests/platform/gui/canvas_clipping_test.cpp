#include <functional>
#include <gtest/gtest.h>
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

struct Shape {
    const char* name;
    // Draws through three corner points a, b, c.
    void (*draw)(TCanvas& canvas, TPoint a, TPoint b, TPoint c);
};

const Shape shapes[] = {
    {"line",
     [](TCanvas& canvas, TPoint a, TPoint b, TPoint) {
         canvas.MoveTo(a.x, a.y);
         canvas.LineTo(b.x, b.y);
     }},
    {"rectangle", [](TCanvas& canvas, TPoint a, TPoint b, TPoint) { canvas.Rectangle(a.x, a.y, b.x, b.y); }},
    {"ellipse", [](TCanvas& canvas, TPoint a, TPoint b, TPoint) { canvas.Ellipse(a.x, a.y, b.x, b.y); }},
    {"polygon",
     [](TCanvas& canvas, TPoint a, TPoint b, TPoint c) {
         const std::vector<TPoint> points = {a, b, c};
         canvas.Polygon(points);
     }},
};

TEST(CanvasClipping, ShapesCutByTheBitmapEdgeKeepTheirPixels)
{
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> coordinate(10, 150);
    std::uniform_int_distribution<int> offset(0, 120);
    std::uniform_int_distribution<int> style(0, 3);
    for (int round = 0; round < 60; ++round) {
        const TPoint a{coordinate(random), coordinate(random)};
        const TPoint b{coordinate(random), coordinate(random)};
        const TPoint c{coordinate(random), coordinate(random)};
        const int dx = offset(random), dy = offset(random);
        const TPenStyle pen_style = static_cast<TPenStyle>(style(random));
        const int width = round % 3 == 0 ? 3 : 1;
        for (const Shape& shape : shapes)
            expect_clipping_keeps_pixels(
                [&](TCanvas& canvas, int ox, int oy) {
                    canvas.Pen.Style = pen_style;
                    canvas.Pen.Width = width;
                    shape.draw(canvas, {a.x - ox, a.y - oy}, {b.x - ox, b.y - oy}, {c.x - ox, c.y - oy});
                },
                dx, dy, std::string(shape.name) + " round " + std::to_string(round));
    }
}
