/*
 * Checks the pattern bitmaps that load_pattern_bitmap builds for each style number. The helper
 * pixels flattens a bitmap row by row into colours, and dots turns those into eight text rows so
 * dot layouts compare as strings. The tests cover size and transparency, that styles 0 to 95 all
 * differ, wrap-around at 96, the dot grids of styles 0 to 8, the solids of 80 to 95 and the colour
 * count of the motifs between them.
 */
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

#include "platform/gui/bitmap.h"
#include "util/gui/pattern_bitmap.h"

using TD::Lithoscan::load_pattern_bitmap;
using TD::platform::from_pixel;
using TD::platform::RGB;
using TD::platform::TColor;

namespace {

std::vector<TColor> pixels(unsigned style)
{
    const TD::util::Bitmap bitmap = load_pattern_bitmap(style);
    std::vector<TColor> result;
    // Row-major order: pixel (x, y) of an 8-wide bitmap lands at index y * 8 + x, which is how
    // dots and the tests index it.
    for (int y = 0; y < bitmap->Height(); ++y)
        for (int x = 0; x < bitmap->Width(); ++x)
            result.push_back(from_pixel(bitmap->Image().pixel(x, y)));
    return result;
}

// Where a four-dot style has its dots, as '#' on '.'.
std::vector<std::string> dots(unsigned style)
{
    const std::vector<TColor> all = pixels(style);
    std::vector<std::string> rows(8, std::string(8, '.'));
    // Assumes 64 pixels, so it only fits 8 x 8 styles; any pixel other than white counts as ink,
    // and index 13 marks row 1, column 5.
    for (int i = 0; i < 64; ++i)
        if (all[i] != 0xFFFFFF)
            rows[i / 8][i % 8] = '#';
    return rows;
}

} // namespace

TEST(PatternBitmap, EveryStyleIsEightByEightAndTransparent)
{
    // A set of whole pixel vectors shrinks whenever two styles draw the same picture.
    std::set<std::vector<TColor>> distinct;
    for (unsigned style = 0; style < 96; ++style) {
        const TD::util::Bitmap bitmap = load_pattern_bitmap(style);
        ASSERT_EQ(bitmap->Width(), 8) << style;
        ASSERT_EQ(bitmap->Height(), 8) << style;
        EXPECT_TRUE(bitmap->Transparent);
        distinct.insert(pixels(style));
    }
    EXPECT_EQ(distinct.size(), 96u); // every style its own picture
}

TEST(PatternBitmap, StylesWrapAroundAtNinetySix)
{
    EXPECT_EQ(pixels(97), pixels(1));
    EXPECT_EQ(pixels(96), pixels(0));
    // 96 * 1000 + 85 leaves 85 after division by 96, so style 96085 must draw as style 85.
    EXPECT_EQ(pixels(96 * 1000 + 85), pixels(85));
}

TEST(PatternBitmap, StyleZeroIsASparseBlackDotGrid)
{
    EXPECT_EQ(dots(0), (std::vector<std::string>{"#...#...", "........", "........", "........", "#...#...",
                                                  "........", "........", "........"}));
    EXPECT_EQ(pixels(0)[0], 0x000000u);
}

TEST(PatternBitmap, StylesOneToEightShiftTheGridEachInItsColour)
{
    EXPECT_EQ(dots(1), (std::vector<std::string>{".#...#..", "........", "........", "........", ".#...#..",
                                                  "........", "........", "........"}));
    EXPECT_EQ(pixels(1)[1], RGB(128, 0, 0)); // dark red
    EXPECT_EQ(dots(2)[0], "..#...#.");
    EXPECT_EQ(pixels(2)[2], RGB(0, 128, 0)); // green
    std::set<TColor> colours;
    for (unsigned style = 1; style <= 8; ++style) {
        int inked = 0;
        TColor colour = 0xFFFFFF;
        // Counts non-white pixels and keeps the last ink colour seen; those eight colours must be
        // eight different values.
        for (TColor pixel : pixels(style))
            if (pixel != 0xFFFFFF) {
                ++inked;
                colour = pixel;
            }
        EXPECT_EQ(inked, 4) << style;
        colours.insert(colour);
    }
    EXPECT_EQ(colours.size(), 8u);
}

TEST(PatternBitmap, SolidStylesCoverAllPixelsInTheirColour)
{
    const TColor expected[16] = {RGB(255, 51, 0),    RGB(255, 124, 128), RGB(204, 0, 255),   RGB(255, 153, 204),
                                 RGB(255, 153, 51),  RGB(0, 128, 128),   RGB(0, 255, 153),   RGB(0, 153, 0),
                                 RGB(102, 204, 102), RGB(153, 255, 204), RGB(153, 255, 255), RGB(51, 255, 255),
                                 RGB(51, 102, 204),  RGB(0, 102, 255),   RGB(0, 0, 204),     RGB(153, 0, 153)};
    for (unsigned style = 80; style <= 95; ++style)
        EXPECT_EQ(pixels(style), std::vector<TColor>(64, expected[style - 80])) << style;
}

TEST(PatternBitmap, MotifsUseTwoToSixColours)
{
    // Styles 9 to 79 sit between the dot grids and the solids; every colour present, white
    // included, counts toward the two-to-six range.
    for (unsigned style = 9; style <= 79; ++style) {
        const std::vector<TColor> all = pixels(style);
        const std::set<TColor> colours(all.begin(), all.end());
        EXPECT_GE(colours.size(), 2u) << style;
        EXPECT_LE(colours.size(), 6u) << style;
    }
}
