/*
 * Tests TBitmap, an RGB32 QImage with a TCanvas that paints on it. Resizing keeps the pixels both
 * sizes share and whitens the rest. A zero or negative dimension drops the image. A resize ends an
 * open painter. Pictures load from a registry keyed by id, where registering again replaces the
 * picture and a missing id throws and leaves the bitmap as it was. Assign copies pixels and
 * Transparent but keeps the target's brush.
 */
#include <QImage>
#include <gtest/gtest.h>

#include "platform/exception.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/bitmap_resource.h"

using namespace TD::platform;

namespace {

// Opaque white in QRgb, with the alpha byte 0xff.
constexpr QRgb white = 0xffffffff;

} // namespace

TEST(TBitmap, GrowingKeepsOldPixelsAndWhitensNewOnes)
{
    TBitmap bitmap;
    EXPECT_EQ(bitmap.Width(), 0);
    EXPECT_EQ(bitmap.Height(), 0);
    bitmap.SetSize(2, 2);
    EXPECT_EQ(bitmap.Image().format(), QImage::Format_RGB32);
    bitmap.Image().setPixel(1, 1, 0xff102030);
    // Pixel (1,1) lies in both sizes and keeps its colour; (0,0) is white from the first SetSize
    // and (3,2) is new area.
    bitmap.SetSize(4, 3);
    EXPECT_EQ(bitmap.Width(), 4);
    EXPECT_EQ(bitmap.Height(), 3);
    EXPECT_EQ(bitmap.Image().pixel(1, 1), 0xff102030u);
    EXPECT_EQ(bitmap.Image().pixel(0, 0), white);
    EXPECT_EQ(bitmap.Image().pixel(3, 2), white);
    bitmap.SetSize(1, 1);
    EXPECT_EQ(bitmap.Image().pixel(0, 0), white);
}

TEST(TBitmap, EmptyAndNegativeSizesHoldNoPixels)
{
    // Any zero or negative dimension empties the bitmap, even after it was 4x4.
    const int sizes[][2] = {{0, 0}, {-3, 5}, {5, 0}, {0, 7}, {-1, -1}};
    for (const auto& size : sizes) {
        TBitmap bitmap;
        bitmap.SetSize(4, 4);
        bitmap.SetSize(size[0], size[1]);
        EXPECT_EQ(bitmap.Width(), 0) << size[0] << "x" << size[1];
        EXPECT_EQ(bitmap.Height(), 0) << size[0] << "x" << size[1];
        EXPECT_TRUE(bitmap.Image().isNull());
        // BeginPaint fails on an empty image, so callers must check its result before using
        // Painter().
        EXPECT_FALSE(bitmap.Canvas()->BeginPaint());
    }
}

TEST(TBitmap, CanvasPaintsTheBitmapAndFollowsResizes)
{
    TBitmap bitmap;
    bitmap.SetSize(3, 3);
    TCanvas* canvas = bitmap.Canvas();
    ASSERT_TRUE(canvas->BeginPaint());
    ASSERT_TRUE(canvas->BeginPaint()); // twice is harmless
    canvas->Painter()->fillRect(0, 0, 1, 1, QColor(0, 0, 255));
    // The painter is ended before the resize copies the pixels, so the blue fill survives; a new
    // BeginPaint is needed afterwards.
    bitmap.SetSize(5, 5); // ends the painter on the old pixels
    EXPECT_EQ(canvas->Painter(), nullptr);
    // QRgb is ARGB, so 0xff0000ff is the blue of QColor(0, 0, 255).
    EXPECT_EQ(bitmap.Image().pixel(0, 0), 0xff0000ffu);
    ASSERT_TRUE(canvas->BeginPaint());
    canvas->Painter()->fillRect(4, 4, 1, 1, QColor(255, 0, 0));
    canvas->EndPaint();
    EXPECT_EQ(bitmap.Image().pixel(4, 4), 0xffff0000u);
}

TEST(TBitmap, BrushBitmapIsNotOwnedByTheCanvas)
{
    TBitmap pattern;
    {
        TBitmap bitmap;
        // The brush keeps only a pointer; destroying the bitmap does not destroy the pattern.
        bitmap.Canvas()->Brush.Bitmap = &pattern;
    }
    pattern.SetSize(1, 1); // still alive
    EXPECT_EQ(pattern.Width(), 1);
}

TEST(TBitmap, LoadsRegisteredResourcesOnly)
{
    QImage picture(8, 8, QImage::Format_Indexed8);
    picture.setColorCount(2);
    picture.setColor(0, 0xff000000);
    picture.setColor(1, 0xffffffff);
    picture.fill(1);
    // An indexed picture, white but for a black pixel at (3,3), to show that registration converts
    // it to RGB32.
    picture.setPixel(3, 3, 0);
    register_bitmap_resource(9150, picture);
    EXPECT_EQ(find_bitmap_resource(9150).format(), QImage::Format_RGB32);
    EXPECT_TRUE(find_bitmap_resource(9151).isNull());

    TBitmap bitmap;
    bitmap.LoadFromResourceID(9150);
    EXPECT_EQ(bitmap.Width(), 8);
    EXPECT_EQ(bitmap.Image().format(), QImage::Format_RGB32);
    EXPECT_EQ(bitmap.Image().pixel(3, 3), 0xff000000u);
    EXPECT_EQ(bitmap.Image().pixel(0, 0), white);

    TBitmap missing;
    missing.SetSize(2, 2);
    try {
        missing.LoadFromResourceID(9151);
        FAIL() << "missing resource loaded";
    } catch (const Exception& e) {
        // The message names the missing id.
        EXPECT_EQ(e.Message(), QString("Resource 9151 not found"));
    }
    EXPECT_EQ(missing.Width(), 2); // left as it was
}

TEST(TBitmap, RegisteringAgainReplacesThePicture)
{
    QImage first(1, 1, QImage::Format_RGB32);
    first.fill(0xff111111);
    QImage second(2, 1, QImage::Format_RGB32);
    second.fill(0xff222222);
    register_bitmap_resource(9160, first);
    register_bitmap_resource(9160, second);
    TBitmap bitmap;
    bitmap.LoadFromResourceID(9160);
    EXPECT_EQ(bitmap.Width(), 2);
    EXPECT_EQ(bitmap.Image().pixel(0, 0), 0xff222222u);
}

TEST(TBitmap, AssignCopiesPictureAndTransparency)
{
    TBitmap source, target;
    source.SetSize(3, 2);
    source.Canvas()->SetPixel(2, 1, clRed);
    source.Transparent = true;
    target.Canvas()->Brush.Color = clBlue;
    target.Assign(source);
    EXPECT_EQ(target.Width(), 3);
    // Pixel() returns a TColor, so the red set in the source reads back as clRed.
    EXPECT_EQ(target.Canvas()->Pixel(2, 1), clRed);
    EXPECT_TRUE(target.Transparent);
    EXPECT_EQ(target.Canvas()->Brush.Color, clBlue);
    // Changing the source afterwards leaves the target unchanged, so Assign copied the pixels.
    source.Canvas()->SetPixel(2, 1, clLime); // a copy, not shared
    EXPECT_EQ(target.Canvas()->Pixel(2, 1), clRed);
    // The target's own blue brush fills on the newly assigned picture.
    target.Canvas()->FillRect({0, 0, 1, 1}); // the canvas draws on the new picture
    EXPECT_EQ(target.Canvas()->Pixel(0, 0), clBlue);
    // Assigning a bitmap to itself keeps its picture.
    target.Assign(target);
    EXPECT_EQ(target.Canvas()->Pixel(0, 0), clBlue);
}
