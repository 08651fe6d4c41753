/*
 * Checks text drawing on bitmaps: where TextOut puts the glyph cell, that glyphs take the font
 * colour over an untouched ground, that an opaque background fills exactly the text extent, that
 * TextRect clips, how widths grow, that far-off text draws nothing, and that threads can draw text
 * on separate bitmaps at once. The ink_rows helper turns a '#' picture into the first and last
 * inked rows and the leftmost inked column.
 */
#include <gtest/gtest.h>
#include <thread>
#include <vector>

#include "canvas_pixels.h"
#include "platform/gui/bitmap.h"

using namespace TD::platform;
using TD::test::inked;
using TD::test::picture;

namespace {

// Bounds of the inked pixels; -1 means no ink was found.
struct InkRows {
    int top = -1;
    int bottom = -1;
    int left = -1;
};

InkRows ink_rows(const TBitmap& bitmap, TColor ink)
{
    InkRows rows;
    const auto lines = picture(bitmap, ink);
    for (int y = 0; y < static_cast<int>(lines.size()); ++y) {
        const auto x = lines[y].find('#');
        if (x == std::string::npos)
            continue;
        if (rows.top < 0)
            rows.top = y;
        rows.bottom = y;
        // left is the smallest first-'#' column over all rows, since each row's find only returns
        // that row's first ink.
        if (rows.left < 0 || static_cast<int>(x) < rows.left)
            rows.left = static_cast<int>(x);
    }
    return rows;
}

} // namespace

TEST(CanvasText, TextOutPutsTheCellTopLeftAtThePoint)
{
    // Negative and positive heights both go through; only for a positive height is the cell from
    // TextHeight expected within 2 pixels of it.
    for (int height : {-11, -20, 16}) {
        TBitmap bitmap;
        bitmap.SetSize(60, 60);
        TCanvas* canvas = bitmap.Canvas();
        canvas->Font.Height = height;
        canvas->Font.Color = clRed;
        const int cell = canvas->TextHeight("T");
        ASSERT_GT(cell, 0);
        if (height > 0) {
            EXPECT_NEAR(cell, height, 2);
        }
        canvas->TextOut(10, 20, "T");
        const InkRows rows = ink_rows(bitmap, clRed);
        ASSERT_GE(rows.top, 0) << "nothing drawn at height " << height;
        // The glyph must stay inside the cell whose top-left corner is the given point (10,20).
        EXPECT_GE(rows.top, 20) << height;
        EXPECT_LT(rows.bottom, 20 + cell) << height;
        EXPECT_GE(rows.left, 10) << height;
        // The letter's top sits at the font's ascent minus its cap height
        // below the point: a few pixels, never most of the cell.
        EXPECT_LT(rows.top - 20, cell / 2) << height;
    }
}

TEST(CanvasText, TextIsTransparentAndInTheFontColour)
{
    TBitmap bitmap;
    bitmap.SetSize(40, 20);
    TCanvas* canvas = bitmap.Canvas();
    canvas->Brush.Color = clLime;
    canvas->FillRect({0, 0, 40, 20});
    canvas->Font.Color = clBlue;
    canvas->TextOut(2, 2, "Hi");
    int blue = 0, other = 0;
    for (const std::string& row : picture(bitmap, clBlue))
        for (char pixel : row)
            blue += pixel == '#';
    for (const std::string& row : picture(bitmap, clLime))
        for (char pixel : row)
            other += pixel == '.';
    EXPECT_GT(blue, 0);
    EXPECT_EQ(other, blue); // every pixel is either the ground or the text colour
}

TEST(CanvasText, OpaqueBackgroundFillsTheCellWithTheBrush)
{
    TBitmap bitmap;
    bitmap.SetSize(40, 30);
    TCanvas* canvas = bitmap.Canvas();
    // OPAQUE fills the cell behind the glyph with the brush, so the cell's last pixel is yellow
    // and the pixel diagonally past it stays white.
    canvas->BkMode = OPAQUE;
    canvas->Brush.Color = clYellow;
    canvas->TextOut(0, 0, "i");
    const TSize extent = canvas->TextExtent("i");
    EXPECT_EQ(TD::test::color_at(bitmap, extent.cx - 1, extent.cy - 1), clYellow);
    EXPECT_EQ(TD::test::color_at(bitmap, extent.cx, extent.cy), clWhite);
}

TEST(CanvasText, TextRectClipsToItsRectangle)
{
    TBitmap bitmap;
    bitmap.SetSize(80, 30);
    TCanvas* canvas = bitmap.Canvas();
    canvas->Font.Height = -20;
    // The clip rectangle ends at x = 6 while the wide letters start at x = 2, so no row may have
    // ink from column 6 on; inked above zero shows the visible part was drawn.
    canvas->TextRect({0, 0, 6, 30}, 2, 2, "WWWW");
    const auto rows = picture(bitmap, clBlack);
    for (const std::string& row : rows)
        EXPECT_EQ(row.find('#', 6), std::string::npos);
    EXPECT_GT(inked(bitmap), 0);
}

TEST(CanvasText, WidthGrowsWithTheTextAndFarTextsDrawNothing)
{
    TBitmap bitmap;
    bitmap.SetSize(30, 30);
    TCanvas* canvas = bitmap.Canvas();
    EXPECT_EQ(canvas->TextWidth(""), 0);
    EXPECT_LT(canvas->TextWidth("W"), canvas->TextWidth("WW"));
    // Far coordinates, extreme integers included, must be clipped away without overflow, leaving
    // the bitmap white.
    canvas->TextOut(-5'000'000, 3'000'000, "far away");
    canvas->TextOut(INT32_MAX, INT32_MIN, "far away");
    EXPECT_EQ(inked(bitmap), 0);
}

TEST(CanvasText, ThreadsDrawTextOnTheirOwnBitmapsAtOnce)
{
    TBitmap reference;
    reference.SetSize(120, 20);
    reference.Canvas()->TextOut(1, 1, "layer 0 text");
    // The vector is sized before any thread starts and never grows, so each thread's reference to
    // its bitmap stays valid until the joins below.
    std::vector<TBitmap> bitmaps(6);
    std::vector<std::thread> threads;
    for (TBitmap& bitmap : bitmaps)
        threads.emplace_back([&bitmap] {
            bitmap.SetSize(120, 20);
            // Twenty rounds of clearing and redrawing per thread let the threads overlap; each
            // result must match the picture drawn on this thread alone.
            for (int i = 0; i < 20; ++i) {
                bitmap.Canvas()->Brush.Color = clWhite;
                bitmap.Canvas()->FillRect({0, 0, 120, 20});
                bitmap.Canvas()->TextOut(1, 1, "layer 0 text");
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    for (const TBitmap& bitmap : bitmaps)
        EXPECT_EQ(picture(bitmap, clBlack), picture(reference, clBlack));
}
