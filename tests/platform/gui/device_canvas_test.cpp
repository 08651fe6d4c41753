#include "platform/gui/device_canvas.h"

#include <QPainter>
#include <QPicture>
#include <gtest/gtest.h>

#include <vector>

#include "platform/gui/bitmap.h"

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
