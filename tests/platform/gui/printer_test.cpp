/*
 * Checks the GDI-style printing calls against small RGB32 pages and a PDF writer. GetDeviceCaps
 * answers from the device unless a ScopedDeviceCapsHook is installed; hooks nest, and the
 * innermost one answers. GetDIB copies a bitmap's pixels into an RGB32 image. StretchDIBits scales
 * a source picture into a target rectangle on a canvas, returns GDI_ERROR when nothing can be
 * painted, and returns 0 for a target of zero width or height.
 */
#include <QImage>
#include <QPdfWriter>
#include <gtest/gtest.h>

#include "platform/gui/printer.h"
#include "tests/support/test_paths.h"

using namespace TD::platform;

namespace {

// A 2 x 1 source, red on the left and blue on the right, so a stretch shows which source column
// lands where.
QImage checker()
{
    QImage image(2, 1, QImage::Format_RGB32);
    image.setPixel(0, 0, 0xffff0000);
    image.setPixel(1, 0, 0xff0000ff);
    return image;
}

struct Page {
    // `image` is declared before `canvas`, so it is built first and already exists when the canvas
    // takes its address.
    Page() : image(6, 4, QImage::Format_RGB32), canvas(&image) { image.fill(0xffffffff); }
    QImage image;
    TDeviceCanvas canvas;
};

} // namespace

TEST(DeviceCaps, EveryPaintableDeviceStretchesPictures)
{
    Page page;
    const int caps = GetDeviceCaps(&page.canvas, RASTERCAPS);
    EXPECT_TRUE(caps & RC_STRETCHDIB);
    EXPECT_TRUE(caps & RC_BITBLT);
    // An index the device does not know answers 0, and so does a null canvas.
    EXPECT_EQ(GetDeviceCaps(&page.canvas, 12345), 0);
    EXPECT_EQ(GetDeviceCaps(nullptr, RASTERCAPS), 0);

    TD::test::TempDir dir;
    // A PDF writer as the device stands in for a printer, and it too reports stretching.
    QPdfWriter pdf(QString::fromStdString((dir.path() / "page.pdf").string()));
    TDeviceCanvas printer(&pdf);
    EXPECT_TRUE(GetDeviceCaps(&printer, RASTERCAPS) & RC_STRETCHDIB);
}

TEST(DeviceCaps, HookAnswersWhileInstalled)
{
    Page page;
    TCanvas* seen = nullptr;
    {
        // While installed, the hook's answer replaces the device's, and it is handed the canvas
        // that was asked.
        ScopedDeviceCapsHook hook([&](TCanvas* canvas, int index) {
            seen = canvas;
            return index == RASTERCAPS ? RC_BITBLT : 0;
        });
        EXPECT_EQ(GetDeviceCaps(&page.canvas, RASTERCAPS), RC_BITBLT);
        EXPECT_EQ(seen, &page.canvas);
        {
            // The inner hook answers until its scope ends, then the outer one again; once both are
            // gone the device answers for itself.
            ScopedDeviceCapsHook inner([](TCanvas*, int) { return 7; });
            EXPECT_EQ(GetDeviceCaps(&page.canvas, RASTERCAPS), 7);
        }
        EXPECT_EQ(GetDeviceCaps(&page.canvas, RASTERCAPS), RC_BITBLT);
    }
    EXPECT_TRUE(GetDeviceCaps(&page.canvas, RASTERCAPS) & RC_STRETCHDIB);
}

TEST(GetDib, PixelsOfABitmapInRgb32)
{
    TBitmap bitmap;
    QImage dib(1, 1, QImage::Format_RGB32);
    dib.fill(0xff123456);
    // A bitmap of no size gives false and leaves `dib` as it was.
    EXPECT_FALSE(GetDIB(bitmap, dib)); // no pixels
    EXPECT_EQ(dib.pixel(0, 0), 0xff123456u);

    bitmap.SetSize(3, 2);
    bitmap.Image().setPixel(2, 1, 0xff00ff00);
    ASSERT_TRUE(GetDIB(bitmap, dib));
    EXPECT_EQ(dib.size(), QSize(3, 2));
    EXPECT_EQ(dib.format(), QImage::Format_RGB32);
    EXPECT_EQ(dib.pixel(2, 1), 0xff00ff00u);
}

TEST(StretchDibits, ResultsForEachKindOfCall)
{
    struct Case {
        const char* what;
        int x, y, w, h;
        int expected;
    };
    // The 1 expected from a drawing is checker's one row, as the mirrored case's 2 is its column's
    // two rows; it stays 1 even for a target far off the page.
    const Case cases[] = {
        {"copy", 0, 0, 2, 1, 1},
        {"stretched", 0, 0, 6, 4, 1},
        {"zero width", 0, 0, 0, 4, 0},
        {"zero height", 0, 0, 4, 0, 0},
        {"far outside", 2000000000, -2000000000, 2000000000, 2000000000, 1},
    };
    for (const auto& c : cases) {
        Page page;
        EXPECT_EQ(StretchDIBits(&page.canvas, c.x, c.y, c.w, c.h, 0, 0, 2, 1, checker()), c.expected) << c.what;
    }
}

TEST(StretchDibits, StretchesMirrorsAndCopiesPlainly)
{
    Page page;
    // 6 x 2 from 2 x 1: each source pixel covers three columns and both rows, so columns 0 to 2
    // are red, 3 to 5 are blue, and row 2 stays white.
    ASSERT_EQ(StretchDIBits(&page.canvas, 0, 0, 6, 2, 0, 0, 2, 1, checker()), 1);
    EXPECT_EQ(page.image.pixel(0, 0), 0xffff0000u);
    EXPECT_EQ(page.image.pixel(2, 1), 0xffff0000u);
    EXPECT_EQ(page.image.pixel(3, 0), 0xff0000ffu);
    EXPECT_EQ(page.image.pixel(5, 1), 0xff0000ffu);
    EXPECT_EQ(page.image.pixel(0, 2), 0xffffffffu);

    // Negative height: mirrored top to bottom, reaching above y.
    Page mirrored;
    QImage column(1, 2, QImage::Format_RGB32);
    column.setPixel(0, 0, 0xffff0000);
    column.setPixel(0, 1, 0xff0000ff);
    // Height -2 at y 4 covers rows 2 and 3 bottom up: source row 0 (red) lands on row 3, row 1
    // (blue) on row 2, and row 1 is untouched.
    ASSERT_EQ(StretchDIBits(&mirrored.canvas, 1, 4, 1, -2, 0, 0, 1, 2, column), 2);
    EXPECT_EQ(mirrored.image.pixel(1, 2), 0xff0000ffu);
    EXPECT_EQ(mirrored.image.pixel(1, 3), 0xffff0000u);
    EXPECT_EQ(mirrored.image.pixel(1, 1), 0xffffffffu);
}

TEST(StretchDibits, UnpaintableCanvasFails)
{
    QImage none;
    TDeviceCanvas canvas(&none);
    // A null image, a canvas with no device and no canvas at all each give GDI_ERROR.
    EXPECT_EQ(StretchDIBits(&canvas, 0, 0, 2, 1, 0, 0, 2, 1, checker()), GDI_ERROR);
    TDeviceCanvas no_device(nullptr);
    EXPECT_EQ(StretchDIBits(&no_device, 0, 0, 2, 1, 0, 0, 2, 1, checker()), GDI_ERROR);
    EXPECT_EQ(StretchDIBits(nullptr, 0, 0, 2, 1, 0, 0, 2, 1, checker()), GDI_ERROR);
}

TEST(StretchDibits, PrintsIntoAPdfDocument)
{
    TD::test::TempDir dir;
    const auto path = dir.path() / "page.pdf";
    {
        QPdfWriter pdf(QString::fromStdString(path.string()));
        TDeviceCanvas printer(&pdf);
        // Painting on the PDF needs BeginPaint first; the inner scope ends the canvas and the
        // writer before the file is measured.
        ASSERT_TRUE(printer.BeginPaint());
        EXPECT_EQ(StretchDIBits(&printer, 100, 100, 400, 200, 0, 0, 2, 1, checker()), 1);
        printer.EndPaint();
    }
    EXPECT_GT(std::filesystem::file_size(path), 0u);
}
