/*
 * Checks how a canvas combines a drawn picture with its own pixels: each raster copy mode in a
 * parameterised suite, XOR drawing twice, clipping at the edges and far away, empty and
 * self-overlapping sources, transparent key colours, nearest-pixel stretching and constant alpha.
 * Each test fills target and source bitmaps with known colours, draws once or twice, then reads
 * single pixels or a '#' picture back through the canvas_pixels.h helpers.
 */
#include <gtest/gtest.h>
#include <string>

#include "canvas_pixels.h"
#include "platform/gui/bitmap.h"

using namespace TD::platform;
using TD::test::color_at;
using TD::test::inked;
using TD::test::picture;

namespace {

constexpr TColor source_color = 0x0000F0CC; // words as in the raster table
constexpr TColor canvas_color = 0x00FF00AA;

// One suite entry: name becomes the gtest case name through the lambda at the end of the
// instantiation, mode is set as the target's CopyMode, and result is the colour expected inside
// the drawn 2x2 area.
struct BlitCase {
    std::string name;
    TCopyMode mode;
    TColor result;
};

class CanvasDraw : public ::testing::TestWithParam<BlitCase> {};

TEST_P(CanvasDraw, CombinesByTheCopyModeInsideThePictureOnly)
{
    TBitmap target, picture_bitmap;
    target.SetSize(4, 4);
    picture_bitmap.SetSize(2, 2);
    target.Canvas()->Brush.Color = canvas_color;
    target.Canvas()->FillRect({0, 0, 4, 4});
    picture_bitmap.Canvas()->Brush.Color = source_color;
    picture_bitmap.Canvas()->FillRect({0, 0, 2, 2});
    target.Canvas()->CopyMode = GetParam().mode;
    // The 2x2 picture lands on pixels (1,1) to (2,2), so the asserts read two corners of that
    // square and two target corners it must leave untouched.
    target.Canvas()->Draw(1, 1, picture_bitmap);
    EXPECT_EQ(color_at(target, 1, 1), GetParam().result);
    EXPECT_EQ(color_at(target, 2, 2), GetParam().result);
    EXPECT_EQ(color_at(target, 0, 0), canvas_color);
    EXPECT_EQ(color_at(target, 3, 3), canvas_color);
}

// Expected results follow bitwise from the two fill colours, for example SRCAND gives 0x0000F0CC
// AND 0x00FF00AA = 0x000088, SRCINVERT XORs them to 0xFFF066, and MERGEPAINT ORs NOT source,
// 0xFF0F33, with the canvas to get 0xFF0FBB.
INSTANTIATE_TEST_SUITE_P(Modes, CanvasDraw,
                         ::testing::Values(BlitCase{"SRCCOPY", SRCCOPY, 0x00F0CC},
                                           BlitCase{"SRCAND", SRCAND, 0x000088},
                                           BlitCase{"SRCPAINT", SRCPAINT, 0xFFF0EE},
                                           BlitCase{"SRCINVERT", SRCINVERT, 0xFFF066},
                                           BlitCase{"MERGEPAINT", MERGEPAINT, 0xFF0FBB},
                                           BlitCase{"SourceOrNotDestination", 0x00DD0228, 0x00FFDD},
                                           BlitCase{"NotSourceXorDestination", 0x00990066, 0x000F99},
                                           BlitCase{"WHITENESS", WHITENESS, 0xFFFFFF}),
                         [](const ::testing::TestParamInfo<BlitCase>& case_info) { return case_info.param.name; });

} // namespace

TEST(CanvasDrawing, InvertingTwiceRestoresThePicture)
{
    TBitmap screen, blink;
    screen.SetSize(3, 1);
    blink.SetSize(3, 1);
    // Unset pixels of a new bitmap read as white, so blink is white, black, white; XOR with white
    // inverts a pixel and XOR with black leaves it as it is.
    blink.Canvas()->SetPixel(1, 0, clBlack);
    blink.Canvas()->SetPixel(2, 0, clWhite);
    screen.Canvas()->SetPixel(0, 0, clRed);
    screen.Canvas()->CopyMode = SRCINVERT;
    screen.Canvas()->Draw(0, 0, blink);
    EXPECT_EQ(color_at(screen, 0, 0), clAqua); // red XOR white
    EXPECT_EQ(color_at(screen, 1, 0), clWhite);
    EXPECT_EQ(color_at(screen, 2, 0), clBlack);
    // Drawing the same XOR picture a second time cancels the first, which brings back red at x 0
    // and white at x 2.
    screen.Canvas()->Draw(0, 0, blink);
    EXPECT_EQ(color_at(screen, 0, 0), clRed);
    EXPECT_EQ(color_at(screen, 2, 0), clWhite);
}

TEST(CanvasDrawing, PictureOutsideTheCanvasIsClipped)
{
    TBitmap target, block;
    target.SetSize(4, 4);
    block.SetSize(3, 3);
    block.Canvas()->Brush.Color = clRed;
    block.Canvas()->FillRect({0, 0, 3, 3});
    // The 3x3 block spans x -2..0 and y 3..5, so only target pixel (0,3) falls inside the 4x4
    // canvas.
    target.Canvas()->Draw(-2, 3, block);
    EXPECT_EQ(picture(target, clRed), (std::vector<std::string>{"....", "....", "....", "#..."}));
    target.Canvas()->Draw(2'000'000'000, -2'000'000'000, block);
    // Positions this large must not wrap around when the block's size is added to them; inked
    // staying at 1 shows that neither far call drew anything.
    target.Canvas()->Draw(INT32_MAX, INT32_MAX, block);
    EXPECT_EQ(inked(target), 1);
}

TEST(CanvasDrawing, EmptyPictureDrawsNothing)
{
    TBitmap target, empty;
    target.SetSize(2, 2);
    target.Canvas()->CopyMode = WHITENESS;
    target.Canvas()->SetPixel(0, 0, clBlack);
    // WHITENESS ignores source pixels, so a white (0,0) would mean the zero-sized picture was
    // still blitted.
    target.Canvas()->Draw(0, 0, empty);
    EXPECT_EQ(color_at(target, 0, 0), clBlack);
}

TEST(CanvasDrawing, PictureDrawnOntoItselfReadsTheOriginal)
{
    TBitmap bitmap;
    bitmap.SetSize(4, 1);
    bitmap.Canvas()->SetPixel(0, 0, clRed);
    bitmap.Canvas()->SetPixel(1, 0, clBlue);
    // Source and destination overlap, shifted right by one; copying pixel by pixel from the live
    // bitmap would smear red along the row, so red then blue shows the source is read as it was
    // before the copy.
    bitmap.Canvas()->BitBlt(1, 0, 3, 1, bitmap, 0, 0, SRCCOPY);
    EXPECT_EQ(color_at(bitmap, 1, 0), clRed);
    EXPECT_EQ(color_at(bitmap, 2, 0), clBlue);
}

TEST(CanvasDrawing, TransparentPictureLeavesItsKeyColourOut)
{
    TBitmap target, sprite;
    target.SetSize(2, 2);
    target.Canvas()->Brush.Color = clLime;
    target.Canvas()->FillRect({0, 0, 2, 2});
    sprite.SetSize(2, 2);
    sprite.Canvas()->SetPixel(1, 0, clRed); // bottom-left stays white: the key
    sprite.Transparent = true;
    // With Transparent set, sprite pixels in the key colour are skipped, so only the red pixel
    // replaces the lime.
    target.Canvas()->Draw(0, 0, sprite);
    EXPECT_EQ(color_at(target, 1, 0), clRed);
    EXPECT_EQ(color_at(target, 0, 0), clLime);
    EXPECT_EQ(color_at(target, 0, 1), clLime);
    sprite.TransparentMode = TTransparentMode::tmFixed;
    sprite.TransparentColor = clRed;
    // A fixed key of red now leaves the red pixel out instead, and the white sprite pixels are
    // drawn, turning (0,0) white.
    target.Canvas()->Draw(0, 0, sprite);
    EXPECT_EQ(color_at(target, 0, 0), clWhite);
}

TEST(CanvasDrawing, StretchDrawScalesByNearestPixelWithTheCopyMode)
{
    TBitmap target, two;
    target.SetSize(4, 2);
    two.SetSize(2, 1);
    two.Canvas()->SetPixel(0, 0, clRed);
    two.Canvas()->SetPixel(1, 0, clBlue);
    // Each source pixel becomes a 2x2 block: target columns 0-1 map to source pixel 0 and columns
    // 2-3 to source pixel 1.
    target.Canvas()->StretchDraw({0, 0, 4, 2}, two);
    EXPECT_EQ(picture(target, clRed), (std::vector<std::string>{"##..", "##.."}));
    EXPECT_EQ(picture(target, clBlue), (std::vector<std::string>{"..##", "..##"}));
    target.Canvas()->CopyMode = SRCINVERT;
    // Each source pixel now spans 1,000,000 target columns, so the split falls at x = 0 and every
    // visible target pixel maps to the blue one.
    target.Canvas()->StretchDraw({-1'000'000, -1'000'000, 1'000'000, 1'000'000}, two);
    // The middle of the huge rectangle is the picture's right pixel.
    EXPECT_EQ(color_at(target, 0, 0), clFuchsia); // red XOR blue
    EXPECT_EQ(color_at(target, 3, 1), clBlack);   // blue XOR blue
}

TEST(CanvasDrawing, ConstantAlphaBlendsChannelByChannel)
{
    TBitmap target, overlay;
    target.SetSize(1, 1);
    overlay.SetSize(1, 1);
    overlay.Canvas()->SetPixel(0, 0, clBlack);
    // The target starts white; at alpha 128 each channel becomes 255 * (255 - 128) / 255 = 127.
    target.Canvas()->DrawAlpha(0, 0, overlay, 128);
    EXPECT_EQ(color_at(target, 0, 0), RGB(127, 127, 127));
    // Alpha 0 keeps the target unchanged, while alpha 255 below takes the overlay whole.
    target.Canvas()->DrawAlpha(0, 0, overlay, 0);
    EXPECT_EQ(color_at(target, 0, 0), RGB(127, 127, 127));
    target.Canvas()->DrawAlpha(0, 0, overlay, 255);
    EXPECT_EQ(color_at(target, 0, 0), clBlack);
}
