#include <QPainter>
#include <QPicture>
#include <gtest/gtest.h>
#include <vector>

#include "platform/gui/bitmap.h"
#include "platform/gui/device_canvas.h"

using namespace TD::platform;

TEST(DeviceCanvas, DevicesWithoutPixelWordsDrawThroughAPainter)
{
    // A recorded picture stands for a printer: it has no pixel words.
    QPicture recorded;
    {
        TDeviceCanvas canvas(&recorded);
        canvas.Brush.Color = clRed;
        canvas.Pen.Color = clRed;
        canvas.Rectangle(0, 0, 10, 10);
        canvas.MoveTo(0, 15);
        canvas.LineTo(10, 15);
        const std::vector<TPoint> points = {{12, 0}, {20, 0}, {16, 8}};
        canvas.Polygon(points);
        canvas.TextOut(0, 20, "x");
        TBitmap picture;
        picture.SetSize(2, 2);
        canvas.Draw(30, 0, picture);
        canvas.StretchDraw({30, 10, 40, 20}, picture);
        EXPECT_EQ(canvas.Pixel(0, 0), clBlack); // nothing to read back
    }
    QImage page(40, 40, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    recorded.play(&painter);
    painter.end();
    EXPECT_EQ(page.pixel(5, 5), 0xFFFF0000u);
}

TEST(DeviceCanvas, CanvasWithoutDeviceIgnoresCalls)
{
    TDeviceCanvas canvas;
    canvas.Rectangle(0, 0, 5, 5);
    canvas.TextOut(0, 0, "text");
    EXPECT_EQ(canvas.ClipRect(), (TRect{}));
    EXPECT_FALSE(canvas.BeginPaint());
}

TEST(DeviceCanvas, ColourWordConversions)
{
    EXPECT_EQ(to_pixel(0x00563412), 0xFF123456u);
    EXPECT_EQ(from_pixel(0xFF123456), 0x563412u);
    EXPECT_EQ(to_pixel(clBtnFace), 0xFFD4D0C8u);
}

// Drawing calls in a row reuse the raster of the canvas tools; every change
// between two calls must reach the next one: the pen and brush fields, the
// pattern's pixels, and the picture drawn on (replaced, or its buffer
// shared and copied on writing).
TEST(DeviceCanvas, EachChangeOfToolsOrPictureReachesTheNextCall)
{
    struct Case {
        const char* name;
        void (*change)(TBitmap& target, TBitmap& pattern, TCanvas& canvas);
        QRgb expected; // pixel (1, 1) of the second rectangle, drawn at (0, 0)
    };
    const Case cases[] = {
        {"nothing", [](TBitmap&, TBitmap&, TCanvas&) {}, 0xFF0000FFu},
        {"pen and brush colour",
         [](TBitmap&, TBitmap&, TCanvas& c) {
             c.Pen.Color = clRed;
             c.Brush.Color = clRed;
         },
         0xFFFF0000u},
        {"pen mode", [](TBitmap&, TBitmap&, TCanvas& c) { c.Pen.Mode = pmMask; }, 0xFF000000u},
        {"brush cleared", [](TBitmap&, TBitmap&, TCanvas& c) { c.Brush.Style = bsClear; }, 0xFF00FF00u},
        {"pattern on the brush",
         [](TBitmap&, TBitmap& p, TCanvas& c) {
             p.Image().fill(0xFF808080u);
             c.Brush.Bitmap = &p;
         },
         0xFF808080u},
        {"picture replaced",
         [](TBitmap& t, TBitmap&, TCanvas&) {
             QImage fresh(8, 8, QImage::Format_RGB32);
             fresh.fill(0xFF00FF00u);
             t.Image() = fresh;
         },
         0xFF0000FFu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TBitmap target, pattern;
        target.SetSize(8, 8);
        pattern.SetSize(8, 8);
        pattern.Image().fill(0xFFFFFFFFu);
        target.Image().fill(0xFF00FF00u);
        TCanvas& canvas = *target.Canvas();
        canvas.Pen.Color = clBlue;
        canvas.Brush.Color = clBlue;
        canvas.Brush.Style = bsSolid;
        canvas.Rectangle(4, 4, 8, 8); // elsewhere: the first call
        c.change(target, pattern, canvas);
        // A holder of the same pixels must keep its copy as it was.
        const QImage before = target.Image();
        canvas.Rectangle(0, 0, 4, 4);
        EXPECT_EQ(target.Image().pixel(1, 1), c.expected);
        EXPECT_EQ(before.pixel(1, 1), 0xFF00FF00u);
        if (c.expected == 0xFF808080u) {
            // The pattern's pixels change in place: the next call sees it.
            pattern.Image().fill(0xFF404040u);
            canvas.Rectangle(0, 0, 4, 4);
            EXPECT_EQ(target.Image().pixel(1, 1), 0xFF404040u);
        }
    }
}
