/*
 * Pins down the pixel rules of the canvas's shape, line, fill and pixel calls on small bitmaps:
 * which pixels rectangles, lines, polygons, ellipses and rounded rectangles cover, how pen and
 * brush split border and inside, how pen modes and dot styles combine with what is already there,
 * and how huge or extreme coordinates are clipped. Each test draws through a Canvas helper and
 * compares '#' pictures or single pixels, relying on a new bitmap reading white and on the default
 * pen being black.
 */
#include <gtest/gtest.h>
#include <vector>

#include "canvas_pixels.h"
#include "platform/gui/bitmap.h"

using namespace TD::platform;
using TD::test::color_at;
using TD::test::inked;
using TD::test::picture;
using Rows = std::vector<std::string>;

namespace {

// Test fixture that sizes a bitmap (6x6 unless given) and keeps its canvas, so tests draw through
// canvas and read back through bitmap.
struct Canvas {
    explicit Canvas(int width = 6, int height = 6)
    {
        bitmap.SetSize(width, height);
        canvas = bitmap.Canvas();
    }
    TBitmap bitmap;
    TCanvas* canvas;
};

} // namespace

TEST(CanvasRectangle, ExcludesRightAndBottomEdges)
{
    Canvas c;
    c.canvas->Pen.Color = clRed;
    c.canvas->Brush.Color = clRed;
    // Rectangle(0, 0, 3, 3) covers columns and rows 0..2: the right and bottom coordinates lie
    // outside the shape.
    c.canvas->Rectangle(0, 0, 3, 3);
    EXPECT_EQ(picture(c.bitmap, clRed), (Rows{"###...", "###...", "###...", "......", "......", "......"}));
}

TEST(CanvasRectangle, PenDrawsTheBorderAndBrushTheInside)
{
    Canvas c;
    c.canvas->Pen.Color = clBlue;
    c.canvas->Brush.Color = clLime;
    // The rectangle covers x 1..4 and y 1..3; the one-pixel pen takes the outer ring, leaving only
    // (2,2) and (3,2) for the brush.
    c.canvas->Rectangle(1, 1, 5, 4);
    EXPECT_EQ(picture(c.bitmap, clBlue), (Rows{"......", ".####.", ".#..#.", ".####.", "......", "......"}));
    EXPECT_EQ(picture(c.bitmap, clLime), (Rows{"......", "......", "..##..", "......", "......", "......"}));
}

TEST(CanvasRectangle, ReversedCornersDrawTheSameRectangle)
{
    Canvas a, b;
    a.canvas->Pen.Color = b.canvas->Pen.Color = clBlack;
    a.canvas->Rectangle(1, 1, 4, 5);
    // Corners given in reverse order are swapped before drawing, so both bitmaps match.
    b.canvas->Rectangle(4, 5, 1, 1);
    EXPECT_EQ(picture(a.bitmap, clBlack), picture(b.bitmap, clBlack));
}

TEST(CanvasRectangle, ClearPenFillsOnePixelLessEachWay)
{
    Canvas c;
    c.canvas->Pen.Style = psClear;
    c.canvas->Brush.Color = clRed;
    // Without a pen the brush alone fills x 0..2 and y 0..1, one pixel less each way than the
    // outline would span.
    c.canvas->Rectangle(0, 0, 4, 3);
    EXPECT_EQ(picture(c.bitmap, clRed), (Rows{"###...", "###...", "......", "......", "......", "......"}));
}

TEST(CanvasRectangle, ClearBrushLeavesTheInside)
{
    Canvas c;
    c.canvas->Brush.Style = bsClear;
    // A clear brush leaves the inside as it was, so (1,1) stays the bitmap's white.
    c.canvas->Rectangle(0, 0, 4, 4);
    EXPECT_EQ(picture(c.bitmap, clBlack), (Rows{"####..", "#..#..", "#..#..", "####..", "......", "......"}));
    EXPECT_EQ(color_at(c.bitmap, 1, 1), clWhite);
}

TEST(CanvasRectangle, WidePenIsCentredOnTheBorder)
{
    Canvas c(9, 9);
    c.canvas->Pen.Color = clRed;
    c.canvas->Pen.Width = 3;
    c.canvas->Brush.Color = clLime;
    // The border runs along columns and rows 2..7; a 3-wide pen reaches one pixel out and one in,
    // covering 1..8 around a 2x2 lime hole at 4..5, so all 8 * 8 = 64 pixels from 1 to 8 are
    // inked.
    c.canvas->Rectangle(2, 2, 8, 8);
    EXPECT_EQ(picture(c.bitmap, clRed),
              (Rows{".........", ".########", ".########", ".########", ".###..###", ".###..###", ".########",
                    ".########", ".########"}));
    EXPECT_EQ(inked(c.bitmap), 64);
}

TEST(CanvasRectangle, DottedBorderFollowsItsPatternAroundTheFrame)
{
    Canvas c(8, 8);
    c.canvas->Pen.Style = psDot;
    c.canvas->Brush.Style = bsClear;
    c.canvas->Rectangle(0, 0, 8, 8);
    // 3 on, 3 off along the path from the top-left corner, clockwise.
    EXPECT_EQ(picture(c.bitmap, clBlack),
              (Rows{"###...##", ".......#", "#.......", "#.......", "#.......", ".......#", ".......#",
                    ".###...#"}));
}

TEST(CanvasRectangle, CoordinatesInTheMillionsFillTheBitmap)
{
    Canvas c(50, 40);
    c.canvas->Pen.Color = clRed;
    c.canvas->Brush.Color = clNavy;
    // The pen border lies far outside, so every visible pixel, corners included, takes the brush
    // colour.
    c.canvas->Rectangle(-10'000'000, -10'000'000, 10'000'000, 10'000'000);
    EXPECT_EQ(inked(c.bitmap), 50 * 40);
    EXPECT_EQ(color_at(c.bitmap, 0, 0), clNavy);
    EXPECT_EQ(color_at(c.bitmap, 49, 39), clNavy);
    // Extreme integers neither wrap nor hang.
    c.canvas->Brush.Color = clLime;
    c.canvas->Rectangle(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX);
    EXPECT_EQ(color_at(c.bitmap, 25, 20), clLime);
    // These two rectangles lie wholly left and right of the bitmap, so (0,10) keeps the lime of
    // the full-range fill above.
    c.canvas->Rectangle(INT32_MIN, 10, -5, 20);
    c.canvas->Rectangle(100, 10, INT32_MAX, 20);
    EXPECT_EQ(color_at(c.bitmap, 0, 10), clLime);
}

TEST(CanvasLine, LineToExcludesItsEndPixelAndMovesThePen)
{
    Canvas c;
    c.canvas->MoveTo(0, 1);
    // Each LineTo leaves out its end point: (0,1) to (4,1) draws x 0..3, and the next segment
    // starts by drawing (4,1) itself and stops before (4,4).
    c.canvas->LineTo(4, 1);
    c.canvas->LineTo(4, 4);
    EXPECT_EQ(picture(c.bitmap, clBlack), (Rows{"......", "#####.", "....#.", "....#.", "......", "......"}));
    EXPECT_EQ(c.canvas->PenPos, (TPoint{4, 4}));
    EXPECT_EQ(color_at(c.bitmap, 4, 4), clWhite);
}

TEST(CanvasLine, DiagonalSteps)
{
    Canvas c;
    c.canvas->MoveTo(0, 0);
    // With slope one half the line steps down one row every two columns: (0,0), (1,1), (2,1),
    // (3,2), (4,2), (5,3).
    c.canvas->LineTo(6, 3);
    EXPECT_EQ(picture(c.bitmap, clBlack), (Rows{"#.....", ".##...", "...##.", ".....#", "......", "......"}));
}

TEST(CanvasLine, ClippedLineKeepsItsPixels)
{
    // A line from far outside crosses the bitmap on the same pixels as its
    // unclipped course would.
    Canvas near(20, 20), far(20, 20);
    near.canvas->MoveTo(-40, -20);
    near.canvas->LineTo(60, 30);
    // The far start lies on the same course, exactly twice as far in x as in y, so clipping must
    // give the same crossing: one pixel per column, 20 in all, and at column 19, where the exact y
    // is 9.5, row 9 stays white.
    far.canvas->MoveTo(-4'000'040, -2'000'020);
    far.canvas->LineTo(60, 30);
    EXPECT_EQ(picture(near.bitmap, clBlack), picture(far.bitmap, clBlack));
    EXPECT_EQ(inked(near.bitmap), 20);
    EXPECT_EQ(color_at(near.bitmap, 0, 0), clBlack);
    EXPECT_EQ(color_at(near.bitmap, 19, 9), clWhite);
    EXPECT_EQ(color_at(near.bitmap, 18, 9), clBlack);
}

TEST(CanvasLine, XorPenTwiceRestoresAndNotXorInverts)
{
    Canvas c;
    c.canvas->Brush.Color = clYellow;
    c.canvas->FillRect({0, 0, 6, 6});
    c.canvas->Pen.Mode = pmXor;
    c.canvas->Pen.Color = clAqua;
    c.canvas->MoveTo(0, 2);
    c.canvas->LineTo(6, 2);
    // XOR with the pen colour gives yellow ^ aqua at (3,2); drawing the same line again cancels
    // it, so every pixel is yellow again.
    EXPECT_EQ(color_at(c.bitmap, 3, 2), clYellow ^ clAqua);
    c.canvas->MoveTo(0, 2);
    c.canvas->LineTo(6, 2);
    EXPECT_EQ(picture(c.bitmap, clYellow), Rows(6, "######"));
    // NotXor inverts the XOR result, and XOR with black changes nothing, so the pixel becomes the
    // inverse of yellow, held to the 24 colour bits by the mask.
    c.canvas->Pen.Mode = pmNotXor;
    c.canvas->Pen.Color = clBlack;
    c.canvas->MoveTo(0, 0);
    c.canvas->LineTo(1, 0);
    EXPECT_EQ(color_at(c.bitmap, 0, 0), (~clYellow) & 0xFFFFFF);
}

TEST(CanvasLine, XorFrameRectangleTogglesEveryBorderPixelOnce)
{
    Canvas c(8, 8);
    c.canvas->Pen.Mode = pmXor;
    c.canvas->Pen.Style = psDot;
    c.canvas->Pen.Color = clAqua;
    c.canvas->Brush.Style = bsClear;
    c.canvas->Rectangle(0, 0, 8, 8);
    // Counts the pixels that are no longer white: each border pixel of the dotted XOR frame must
    // be toggled once, since a pixel hit twice where sides meet would cancel back to white.
    const int toggled = 8 * 8 - [&] {
        int white = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                white += color_at(c.bitmap, x, y) == clWhite;
        return white;
    }();
    EXPECT_EQ(toggled, 15); // the 15 dots of the frame, each toggled once
    // A second identical frame toggles the same pixels back, leaving nothing inked.
    c.canvas->Rectangle(0, 0, 8, 8);
    EXPECT_EQ(inked(c.bitmap), 0);
}

TEST(CanvasPolygon, EvenOddStarLeavesItsCentreUnfilled)
{
    Canvas c(21, 21);
    c.canvas->Pen.Style = psClear;
    c.canvas->Brush.Color = clRed;
    // A five-pointed star drawn in one stroke.
    const std::vector<TPoint> star = {{10, 0}, {16, 20}, {0, 7}, {20, 7}, {4, 20}};
    // Even-odd filling: a ray from the middle pentagon crosses an even number of edges, so it
    // stays white while the star's points fill.
    c.canvas->Polygon(star);
    EXPECT_EQ(color_at(c.bitmap, 10, 11), clWhite); // the pentagon in the middle
    EXPECT_EQ(color_at(c.bitmap, 10, 3), clRed);    // the top point
    EXPECT_EQ(color_at(c.bitmap, 3, 8), clRed);     // the left point
}

TEST(CanvasPolygon, FillExcludesRightAndBottomEdgesAndOutlineClosesThePath)
{
    Canvas c;
    const std::vector<TPoint> square = {{0, 0}, {3, 0}, {3, 3}, {0, 3}};
    c.canvas->Pen.Style = psClear;
    c.canvas->Brush.Color = clRed;
    // The fill, like Rectangle, stops before x = 3 and y = 3, covering 3x3 pixels.
    c.canvas->Polygon(square);
    EXPECT_EQ(picture(c.bitmap, clRed), (Rows{"###...", "###...", "###...", "......", "......", "......"}));
    c.canvas->Pen.Style = psSolid;
    c.canvas->Pen.Color = clBlue;
    c.canvas->Brush.Style = bsClear;
    // The outline draws all four edges, including the closing one from (0,3) back to (0,0), and
    // reaches column and row 3.
    c.canvas->Polygon(square);
    EXPECT_EQ(picture(c.bitmap, clBlue), (Rows{"####..", "#..#..", "#..#..", "####..", "......", "......"}));
}

TEST(CanvasPolygon, PolylineIsAnOpenPath)
{
    Canvas c;
    const std::vector<TPoint> path = {{0, 0}, {3, 0}, {3, 3}};
    // No closing edge is drawn back to (0,0), and the last point (3,3) is left out as with LineTo.
    c.canvas->Polyline(path);
    EXPECT_EQ(picture(c.bitmap, clBlack), (Rows{"####..", "...#..", "...#..", "......", "......", "......"}));
}

TEST(CanvasPolygon, HugeCoordinatesAreClipped)
{
    Canvas c(30, 30);
    c.canvas->Pen.Style = psClear;
    c.canvas->Brush.Color = clRed;
    const std::vector<TPoint> triangle = {{-20'000'000, -20'000'000}, {20'000'000, -20'000'000}, {0, 20'000'000}};
    // The triangle's sides pass far outside, so the clipped fill covers all 30 * 30 = 900 pixels.
    c.canvas->Polygon(triangle);
    EXPECT_EQ(inked(c.bitmap), 30 * 30);
}

TEST(CanvasBrush, PatternIsTiledFromTheDeviceOrigin)
{
    TBitmap pattern;
    pattern.SetSize(8, 8);
    pattern.Canvas()->SetPixel(0, 0, clRed);
    pattern.Canvas()->SetPixel(7, 7, clBlue);
    Canvas c(20, 20);
    c.canvas->Brush.Bitmap = &pattern;
    // Pattern pixels are placed by target coordinates modulo 8, not from the fill's corner at
    // (3,3): red appears at multiples of 8 and blue at 7 and 15.
    c.canvas->FillRect({3, 3, 20, 20});
    for (const TPoint p : {TPoint{8, 8}, TPoint{16, 8}, TPoint{8, 16}})
        EXPECT_EQ(color_at(c.bitmap, p.x, p.y), clRed) << p.x << "," << p.y;
    EXPECT_EQ(color_at(c.bitmap, 7, 7), clBlue);
    EXPECT_EQ(color_at(c.bitmap, 15, 15), clBlue);
    EXPECT_EQ(color_at(c.bitmap, 9, 9), clWhite);
    EXPECT_EQ(color_at(c.bitmap, 0, 0), clWhite); // outside the fill
}

TEST(CanvasRoundShapes, StayInsideTheirBoxAndKeepCornersFree)
{
    Canvas c(12, 12);
    c.canvas->Brush.Color = clRed;
    // In the 12x12 box the corner (0,0) lies outside the ellipse, the centre takes the brush and
    // the middle of each side is on the default black pen.
    c.canvas->Ellipse(0, 0, 12, 12);
    EXPECT_EQ(color_at(c.bitmap, 0, 0), clWhite);
    EXPECT_EQ(color_at(c.bitmap, 6, 6), clRed);
    EXPECT_EQ(color_at(c.bitmap, 6, 0), clBlack);
    EXPECT_EQ(color_at(c.bitmap, 0, 6), clBlack);
    Canvas r(12, 12);
    // With 6x6 rounding (0,0) stays empty while the straight border parts stay on the pen; (11,6)
    // and (6,11) are the last column and row inside the box.
    r.canvas->RoundRect(0, 0, 12, 12, 6, 6);
    EXPECT_EQ(color_at(r.bitmap, 0, 0), clWhite);
    EXPECT_EQ(color_at(r.bitmap, 6, 0), clBlack);
    EXPECT_EQ(color_at(r.bitmap, 11, 6), clBlack);
    EXPECT_EQ(color_at(r.bitmap, 6, 11), clBlack);
}

TEST(CanvasFill, FillRectCopiesTheBrushAndFrameRectDrawsItsBorder)
{
    Canvas c;
    c.canvas->Pen.Mode = pmXor; // does not apply to FillRect
    c.canvas->Brush.Color = clRed;
    c.canvas->FillRect({1, 1, 3, 3});
    // Filling twice leaves the same red, so FillRect copies the brush rather than combining with
    // the pixels already there.
    c.canvas->FillRect({1, 1, 3, 3});
    EXPECT_EQ(picture(c.bitmap, clRed), (Rows{"......", ".##...", ".##...", "......", "......", "......"}));
    c.canvas->Brush.Color = clBlue;
    // FrameRect draws a one-pixel border in the brush colour around x 2..5 and y 2..4.
    c.canvas->FrameRect({2, 2, 6, 5});
    EXPECT_EQ(picture(c.bitmap, clBlue), (Rows{"......", "......", "..####", "..#..#", "..####", "......"}));
}

TEST(CanvasPixels, ColoursAreStoredRedInTheLowByte)
{
    Canvas c;
    // TColor holds red in the low byte: 0x00563412 is red 0x12, green 0x34, blue 0x56, stored in
    // the image as opaque 0xFF123456 and read back unchanged.
    c.canvas->SetPixel(1, 2, 0x00563412);
    EXPECT_EQ(c.bitmap.Image().pixel(1, 2), 0xFF123456u);
    EXPECT_EQ(c.canvas->Pixel(1, 2), 0x563412u);
    c.canvas->SetPixel(0, 0, clWindowText); // system colours are resolved
    EXPECT_EQ(c.canvas->Pixel(0, 0), clBlack);
    c.canvas->SetPixel(-1, 99, clRed); // outside: ignored
    // Reading outside the bitmap gives clBlack.
    EXPECT_EQ(c.canvas->Pixel(-1, 99), clBlack);
}

TEST(CanvasPixels, EmptyBitmapIgnoresEveryCall)
{
    TBitmap empty;
    TCanvas* canvas = empty.Canvas();
    // With no size set, every drawing call must return without drawing, and the clip rectangle is
    // empty.
    canvas->Rectangle(0, 0, 10, 10);
    canvas->LineTo(5, 5);
    canvas->FillRect({0, 0, 3, 3});
    const std::vector<TPoint> points = {{0, 0}, {3, 0}, {0, 3}};
    canvas->Polygon(points);
    EXPECT_EQ(canvas->ClipRect(), (TRect{0, 0, 0, 0}));
}
