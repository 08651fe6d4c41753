// The single-layer preview walk: its own thresholds (<= c for layers and
// tiles, cells entered only when larger than c both ways).
#include <climits>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "render/cell_walks.h"
#include "tests/render/walk_recorder.h"

namespace TD::Lithoscan {
namespace {

using walktest::triangle;

using walktest::Recorder;
using Lines = std::vector<std::string>;

const Rect everywhere(-1000000, -1000000, 1000000, 1000000);

Lines preview(const Cell& cell, unsigned key, int c, unsigned depth, const Rect& window = everywhere)
{
    Recorder r;
    draw_layer_rects(cell, r, window, key, c, depth);
    draw_layer_polygons(cell, r, window, key, c, depth);
    return r.log->lines;
}

TEST(PreviewWalk, ALayerNoLargerThanCIsItsBoxAndItsPolygonsAreLeftOut)
{
    Cell cell("top");
    cell.add_rect(Rect(0, 0, 4, 4), 1);
    cell.add_rect(Rect(6, 6, 10, 10), 1);
    cell.add_polygon(triangle(0, 0, 10), 2);
    EXPECT_EQ(preview(cell, 1, 10, 0), Lines{"rect (0 0, 10 10)"});
    EXPECT_EQ(preview(cell, 2, 10, 0), Lines{});
    // One unit smaller threshold: shapes one by one, whatever their size.
    EXPECT_EQ(preview(cell, 1, 9, 0), (Lines{"rect (0 0, 4 4)", "rect (6 6, 10 10)"}));
    EXPECT_EQ(preview(cell, 2, 9, 0), Lines{"poly 0 0, 10 0, 0 10"});
}

TEST(PreviewWalk, ATileNoLargerThanCIsItsBoxEvenWithoutRectangles)
{
    Cell cell("top");
    cell.add_rect(Rect(0, 0, 200000, 10), 1); // crossing, makes the layer large
    Layer& layer = cell.layer_map.at(1);
    Tile& tile = layer.tiles[tile_key_of_indices(0, 1)];
    tile.bbox = Rect(100, 65636, 104, 65640);
    EXPECT_EQ(preview(cell, 1, 10, 0), (Lines{"rect (0 0, 200000 10)", "rect (100 65636, 104 65640)"}));
}

TEST(PreviewWalk, PlacementsAreEnteredOnlyInCellsLargerThanCBothWays)
{
    Cell child("child");
    child.add_rect(Rect(0, 0, 2, 2), 1);
    Cell top("top");
    top.add_rect(Rect(0, 0, 10, 10), 2);
    top.add_instance(Instance<Cell*>({3, 3}, &child));
    // The top cell is exactly c = 10 wide: its placement is not entered.
    EXPECT_EQ(preview(top, 1, 10, 5), Lines{});
    // c = 9: entered; the small child draws its layer as its box.
    EXPECT_EQ(preview(top, 1, 9, 5), Lines{"rect (3 3, 5 5)"});
    // Depth 0 draws the top cell's own layer only.
    EXPECT_EQ(preview(top, 1, 0, 0), Lines{});
}

TEST(PreviewWalk, ALayerOnlyInPlacedCellsIsDrawnToTheGivenDepth)
{
    Cell leaf("leaf");
    leaf.add_rect(Rect(0, 0, 100, 100), 7);
    Cell mid("mid");
    mid.add_instance(Instance<Cell*>({1000, 0}, &leaf));
    Cell top("top");
    top.add_instance(Instance<Cell*>({0, 5000}, &mid));
    EXPECT_EQ(preview(top, 7, 1, 1), Lines{});
    EXPECT_EQ(preview(top, 7, 1, 2), Lines{"rect (1000 5000, 1100 5100)"});
}

TEST(PreviewWalk, RotatedPlacementsHandBoxesOnAndPolygonsMapped)
{
    Cell child("child");
    child.add_rect(Rect(0, 0, 100, 20), 1);
    child.add_polygon(triangle(0, 0, 50), 1);
    Cell top("top");
    top.add_instance(Instance<Cell*, Transform>({1000, 0}, &child, Transform(0, -1, 1, 0)));
    EXPECT_EQ(preview(top, 1, 0, 1),
              (Lines{"box 1000 0, 1000 100, 980 100, 980 0", "poly 1000 0, 1000 50, 950 0"}));
}

TEST(PreviewWalk, ATileRangeEndingAtTheLastIndexStopsThere)
{
    Cell cell("top");
    for (int i = 0; i < 8; ++i)
        cell.add_rect(Rect(INT_MAX - 100 - i * 65536, 0, INT_MAX - 90 - i * 65536, 10), 1);
    cell.add_rect(Rect(0, 0, 2, 2), 1);
    // Two tile positions under the window (columns 32766 and 32767), nine
    // tiles: looked up one by one.
    const Lines lines = preview(cell, 1, 0, 0, Rect(INT_MAX - 65536 - 200, 0, INT_MAX, 20));
    EXPECT_EQ(lines.size(), 2u);
}

} // namespace
} // namespace TD::Lithoscan
