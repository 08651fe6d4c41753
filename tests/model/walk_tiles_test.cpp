// The one tile picker of the walks at the tile edges: the same tiles from
// the position lookups and from the pass over all tiles.
#include "model/walk_tiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace TD::Lithoscan {
namespace {

using Tiles = std::vector<std::pair<int, int>>; // (column, row), sorted

constexpr int side = 65536;

// One small rectangle near the origin of tile (column, row).
void add_tile(Layer& layer, int column, int row)
{
    layer.add_rect({column * side + 1, row * side + 1, column * side + 9, row * side + 9});
}

// The tiles of the cases: columns -2..2, rows -1..1.
Tiles grid_tiles()
{
    Tiles tiles;
    for (int column = -2; column <= 2; ++column)
        for (int row = -1; row <= 1; ++row)
            tiles.emplace_back(column, row);
    return tiles;
}

// The grid and 100 tiles a thousand rows up, which no case reaches: the
// small windows' positions are fewer than half the tiles, so the picker
// looks them up.
Layer looked_up_grid()
{
    Layer layer;
    for (const auto& [column, row] : grid_tiles())
        add_tile(layer, column, row);
    for (int column = -50; column < 50; ++column)
        add_tile(layer, column, 1000);
    return layer;
}

// The picked tiles, and whether each came from a lookup.
struct Picked {
    Tiles tiles;
    std::vector<bool> by_range;
};

template <class Pick>
Picked picked(const Layer& layer, const Rect& window, Pick pick)
{
    Picked out;
    pick(layer, window, [&](std::uint32_t key, const Tile&, bool by_range) {
        out.tiles.emplace_back(tile_column(key), tile_row(key));
        out.by_range.push_back(by_range);
    });
    std::sort(out.tiles.begin(), out.tiles.end());
    return out;
}

// The grid's tiles picked each from a layer of its own: half of one tile
// is none, so the picker passes over the layer's tiles.
template <class Pick>
Picked picked_alone(const Rect& window, Pick pick)
{
    Picked out;
    for (const auto& [column, row] : grid_tiles()) {
        Layer alone;
        add_tile(alone, column, row);
        const Picked one = picked(alone, window, pick);
        out.tiles.insert(out.tiles.end(), one.tiles.begin(), one.tiles.end());
        out.by_range.insert(out.by_range.end(), one.by_range.begin(), one.by_range.end());
    }
    std::sort(out.tiles.begin(), out.tiles.end());
    return out;
}

auto any_tile = [](const Layer& layer, const Rect& window, auto&& f) { for_each_tile_under(layer, window, f); };
auto shape_tile = [](const Layer& layer, const Rect& window, auto&& f) { for_each_shape_tile_under(layer, window, f); };

TEST(TilePicker, TakesEveryTileWhoseSquareMeetsTheWindowWithItsEdgesIncluded)
{
    struct Case {
        const char* name;
        Rect window;
        Tiles tiles;
    };
    const Case cases[] = {
        {"one unit inside the tile's right edge", {0, 10, side - 1, 20}, {{0, 0}}},
        {"ending exactly on the tile edge", {0, 10, side, 20}, {{0, 0}, {1, 0}}},
        {"starting exactly on the tile edge", {side, 10, side + 5, 20}, {{1, 0}}},
        {"touching the tile from the left", {-100, 10, 0, 20}, {{-1, 0}, {0, 0}}},
        {"one unit short of touching", {-100, 10, -1, 20}, {{-1, 0}}},
        {"a point on a tile edge", {side, 10, side, 10}, {{1, 0}}},
        {"a point on a negative tile edge", {-side, 10, -side, 10}, {{-1, 0}}},
        {"a point one unit below it", {-side - 1, 10, -side - 1, 10}, {{-2, 0}}},
        {"a corner on four tiles", {side - 1, -1, side, 0}, {{0, -1}, {0, 0}, {1, -1}, {1, 0}}},
        {"one unit inside the corner", {side - 1, 0, side - 1, 0}, {{0, 0}}},
        {"reversed", {side, 10, 0, 20}, {}},
    };
    const Layer lookups = looked_up_grid();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Picked looked_up = picked(lookups, c.window, any_tile);
        EXPECT_EQ(looked_up.tiles, c.tiles);
        EXPECT_TRUE(std::all_of(looked_up.by_range.begin(), looked_up.by_range.end(), [](bool b) { return b; }));
        const Picked passed = picked_alone(c.window, any_tile);
        EXPECT_EQ(passed.tiles, c.tiles);
        EXPECT_TRUE(std::none_of(passed.by_range.begin(), passed.by_range.end(), [](bool b) { return b; }));
    }
}

TEST(TilePicker, TakesTheWholePlaneInOnePassInKeyOrder)
{
    const Layer layer = looked_up_grid();
    std::vector<std::uint32_t> keys;
    for_each_tile_under(layer, Rect(INT_MIN, INT_MIN, INT_MAX, INT_MAX),
                        [&](std::uint32_t key, const Tile&, bool by_range) {
                            EXPECT_FALSE(by_range);
                            keys.push_back(key);
                        });
    EXPECT_EQ(keys.size(), layer.tiles.size());
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
}

// The shape walks' rule on top: no tile without a box, and in the pass
// over all tiles only those whose box meets the window, which the tile
// beyond a window's far edge never does. A looked-up tile is kept as found.
TEST(TilePicker, ShapeTilesNeedABoxAndInThePassOneThatMeetsTheWindow)
{
    struct Case {
        const char* name;
        Rect window;
        Tiles looked_up, passed;
    };
    const Case cases[] = {
        {"ending exactly on the tile edge", {0, 0, side, side}, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}, {{0, 0}}},
        {"ending on the rectangle's edge", {0, 0, 1, 1}, {{0, 0}}, {}},
        {"one unit inside the rectangle", {0, 0, 2, 2}, {{0, 0}}, {{0, 0}}},
    };
    const Layer lookups = looked_up_grid();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tiles expected_looked_up = c.looked_up;
        std::sort(expected_looked_up.begin(), expected_looked_up.end());
        EXPECT_EQ(picked(lookups, c.window, shape_tile).tiles, expected_looked_up);
        EXPECT_EQ(picked_alone(c.window, shape_tile).tiles, c.passed);
    }
    // A tile of a text alone has a point for its box: never a shape tile.
    Layer text_alone;
    std::string text = "t";
    text_alone.add_text({5, 5}, text);
    EXPECT_EQ(picked(text_alone, {0, 0, 10, 10}, any_tile).tiles, (Tiles{{0, 0}}));
    EXPECT_TRUE(picked(text_alone, {0, 0, 10, 10}, shape_tile).tiles.empty());
}

} // namespace
} // namespace TD::Lithoscan
