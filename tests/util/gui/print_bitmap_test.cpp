/*
 * Checks print_bitmap, which draws a Bitmap on a canvas either stretched into a rectangle or at a
 * point at its own size. Page paints on an 8 x 8 white QImage through a TDeviceCanvas, and
 * ScopedScriptedMessageBoxes records each message box, so tests can read both pixels and error
 * texts. A device-caps hook and a null QImage stand for devices that cannot take the drawing, and
 * each failing call must raise one Device Error box.
 */
#include <QImage>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/gui/printer.h"
#include "platform/message_box.h"
#include "util/gui/bitmap.h"

using TD::platform::ScopedDeviceCapsHook;
using TD::platform::ScopedScriptedMessageBoxes;
using TD::platform::TCanvas;
using TD::platform::TDeviceCanvas;
using TD::util::Bitmap;
using TD::util::print_bitmap;
using TD::util::Rect;

namespace {

// Opaque ARGB values with alpha 0xff, which is what QImage::pixel returns for a Format_RGB32 page,
// so they compare directly.
constexpr QRgb white = 0xffffffff;
constexpr QRgb red = 0xffff0000;
constexpr QRgb green = 0xff00ff00;
constexpr QRgb blue = 0xff0000ff;
constexpr QRgb black = 0xff000000;

// A 2 x 2 picture: red, green on top; blue, black below.
Bitmap quadrants()
{
    Bitmap bitmap(2, 2);
    QImage& image = bitmap->Image();
    image.setPixel(0, 0, red);
    image.setPixel(1, 0, green);
    image.setPixel(0, 1, blue);
    image.setPixel(1, 1, black);
    return bitmap;
}

// A white page standing in for the printer.
struct Page {
    // Filling white first lets untouched detect any pixel a call drew.
    Page() : image(8, 8, QImage::Format_RGB32), canvas(&image) { image.fill(white); }
    bool untouched() const
    {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != white)
                    return false;
        return true;
    }
    QImage image;
    TDeviceCanvas canvas;
};

// Gathers the text of each recorded box in the order they were asked.
std::vector<std::string> texts(const ScopedScriptedMessageBoxes& boxes)
{
    std::vector<std::string> result;
    for (const auto& request : boxes.asked())
        result.push_back(request.text);
    return result;
}

// Every printer failure is told in a plain "Device Error" box with OK only.
void expect_device_error_box(const TD::platform::MessageRequest& request)
{
    EXPECT_EQ(request.caption, "Device Error");
    EXPECT_EQ(request.icon, TD::platform::MessageIcon::none);
    EXPECT_EQ(request.buttons, TD::platform::MessageButtons::ok);
}

} // namespace

TEST(PrintBitmap, StretchesIntoTheDestinationRectangle)
{
    ScopedScriptedMessageBoxes boxes;
    Page page;
    // Rect(2, 2, 6, 6) is 4 x 4, so each source pixel becomes a 2 x 2 block: red covers x 2-3, y
    // 2-3, green x 4-5, y 2-3, and so on, while x 6 and y 6 fall outside and stay white.
    print_bitmap(&page.canvas, Rect<int>(2, 2, 6, 6), quadrants());
    EXPECT_TRUE(boxes.asked().empty());
    struct Probe {
        int x, y;
        QRgb colour;
    };
    const Probe probes[] = {
        {2, 2, red},   {3, 3, red},   {4, 2, green}, {5, 3, green}, {2, 4, blue},
        {3, 5, blue},  {4, 4, black}, {5, 5, black}, {1, 1, white}, {6, 6, white},
        {6, 2, white}, {2, 6, white},
    };
    for (const auto& p : probes)
        EXPECT_EQ(page.image.pixel(p.x, p.y), p.colour) << p.x << "," << p.y;
}

TEST(PrintBitmap, ReversedCornersMirrorThePicture)
{
    ScopedScriptedMessageBoxes boxes;
    Page page;
    // x1 < x0: the width is negative, so the picture is mirrored left to right.
    print_bitmap(&page.canvas, Rect<int>(4, 0, 0, 2), quadrants());
    // The 2 x 2 picture is stretched over x 0 to 3 and y 0 to 1, each source pixel two wide and
    // one tall; mirrored, green takes x 0-1 and red x 2-3.
    EXPECT_EQ(page.image.pixel(0, 0), green);
    EXPECT_EQ(page.image.pixel(3, 0), red);
    EXPECT_EQ(page.image.pixel(0, 1), black);
    EXPECT_EQ(page.image.pixel(3, 1), blue);
    EXPECT_EQ(page.image.pixel(4, 0), white);
}

TEST(PrintBitmap, PointFormDrawsAtTheBitmapsOwnSize)
{
    ScopedScriptedMessageBoxes boxes;
    Page page;
    // The top-left source pixel goes to (3, 4), so the picture covers x 3-4, y 4-5 and the probes
    // around it must stay white.
    print_bitmap(&page.canvas, 3, 4, quadrants());
    EXPECT_EQ(page.image.pixel(3, 4), red);
    EXPECT_EQ(page.image.pixel(4, 4), green);
    EXPECT_EQ(page.image.pixel(3, 5), blue);
    EXPECT_EQ(page.image.pixel(4, 5), black);
    EXPECT_EQ(page.image.pixel(5, 4), white);
    EXPECT_EQ(page.image.pixel(3, 6), white);
    EXPECT_EQ(page.image.pixel(2, 4), white);
    EXPECT_TRUE(boxes.asked().empty());
}

TEST(PrintBitmap, PrinterWithoutStretchedBlitsIsToldAndGetsNothing)
{
    ScopedScriptedMessageBoxes boxes;
    // Every capability query answers 0 except RASTERCAPS, which answers only RC_BITBLT |
    // RC_STRETCHBLT; with that, both forms must refuse to draw and raise one box each.
    ScopedDeviceCapsHook no_stretch([](TCanvas*, int index) {
        return index == TD::platform::RASTERCAPS ? TD::platform::RC_BITBLT | TD::platform::RC_STRETCHBLT : 0;
    });
    Page page;
    print_bitmap(&page.canvas, Rect<int>(0, 0, 8, 8), quadrants());
    print_bitmap(&page.canvas, 0, 0, quadrants());
    EXPECT_TRUE(page.untouched());
    ASSERT_EQ(boxes.asked().size(), 2u);
    for (const auto& request : boxes.asked()) {
        EXPECT_EQ(request.text, "Printer does not support raster operations.");
        expect_device_error_box(request);
    }
}

TEST(PrintBitmap, FailingBlitIsReported)
{
    ScopedScriptedMessageBoxes boxes;
    QImage no_pixels;
    TDeviceCanvas canvas(&no_pixels); // a device that cannot be painted
    print_bitmap(&canvas, Rect<int>(0, 0, 4, 4), quadrants());
    print_bitmap(&canvas, 0, 0, quadrants());
    // Both the rectangle form and the point form report the failure, each once, with the same
    // text.
    EXPECT_EQ(texts(boxes), (std::vector<std::string>{"Printer does not support StretchDIBits.",
                                                       "Printer does not support StretchDIBits."}));
    for (const auto& request : boxes.asked())
        expect_device_error_box(request);
}

TEST(PrintBitmap, BitmapWithoutPixelsDrawsNothingSilently)
{
    ScopedScriptedMessageBoxes boxes;
    Page page;
    Bitmap released(2, 2);
    // release hands the pointer out and deleting it leaves released holding no image; with a
    // default Bitmap this gives two pixel-less bitmaps, and neither may draw or raise a box.
    delete released.release();
    const Bitmap cases[] = {Bitmap(), released};
    for (const Bitmap& bitmap : cases) {
        print_bitmap(&page.canvas, Rect<int>(0, 0, 4, 4), bitmap);
        print_bitmap(&page.canvas, 1, 1, bitmap);
    }
    EXPECT_TRUE(page.untouched());
    EXPECT_TRUE(boxes.asked().empty());
}

TEST(PrintBitmap, EmptyDestinationDrawsNothing)
{
    ScopedScriptedMessageBoxes boxes;
    Page page;
    // Zero width, x0 equal to x1, leaves nothing to cover and no error to report.
    print_bitmap(&page.canvas, Rect<int>(3, 3, 3, 7), quadrants());
    EXPECT_TRUE(page.untouched());
    EXPECT_TRUE(boxes.asked().empty());
}

TEST(PrintBitmap, UsesThePaintingCanvasPainterWhenActive)
{
    ScopedScriptedMessageBoxes boxes;
    Page page;
    // With a paint session already open, print_bitmap must draw through its painter and leave it
    // open; the pixel is checked after EndPaint ends the session.
    ASSERT_TRUE(page.canvas.BeginPaint());
    print_bitmap(&page.canvas, 0, 0, quadrants());
    EXPECT_NE(page.canvas.Painter(), nullptr); // a document stays open
    page.canvas.EndPaint();
    EXPECT_EQ(page.image.pixel(0, 0), red);
    EXPECT_TRUE(boxes.asked().empty());
}
