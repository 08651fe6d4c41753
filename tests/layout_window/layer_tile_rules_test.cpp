/*
 * Checks the pure rules behind the Layers tab's row of tiles, without a window. The rules are
 * which layers get tiles and at which column, the caption, name and hint texts, shape counts
 * through placements, the pixel geometry of a column, the states carried through a rebuild and the
 * view frame on a preview. Layer keys hold the datatype in the upper 16 bits and the layer number
 * in the lower 16, so ordering keys numerically orders by datatype first.
 */
#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "layout_window/layer_tile_rules.h"

using namespace TD::Lithoscan;

namespace {

// Packs a key the same way the rules read it, e.g. key_of(5, 2) = (2 << 16) | 5 = 131077.
unsigned key_of(unsigned layer, unsigned datatype)
{
    return (datatype << 16) | layer;
}

} // namespace

TEST(PlanLayerTiles, HiddenEmptyLayersLeaveTheirPlaceBlank)
{
    const LayerSet layers{key_of(1, 0), key_of(2, 0), key_of(3, 0), key_of(5, 2)};
    const std::set<unsigned> with_shapes{key_of(1, 0), key_of(3, 0), key_of(5, 2)};
    auto has_shapes = [&](unsigned k) { return with_shapes.count(k) > 0; };
    // Without hiding, every layer gets the next column in turn.
    EXPECT_EQ(plan_layer_tiles(layers, false, has_shapes),
              (std::vector<TilePlace>{{key_of(1, 0), 0}, {key_of(2, 0), 1}, {key_of(3, 0), 2}, {key_of(5, 2), 3}}));
    // With hiding, the shapeless key (2, 0) loses its tile but the later layers keep columns 2 and
    // 3, so its column stays blank.
    EXPECT_EQ(plan_layer_tiles(layers, true, has_shapes),
              (std::vector<TilePlace>{{key_of(1, 0), 0}, {key_of(3, 0), 2}, {key_of(5, 2), 3}}));
    EXPECT_TRUE(plan_layer_tiles({}, true, has_shapes).empty());
}

// The keys are 60 for (60, 0), 65537 for (1, 1) and 131077 for (5, 2), hence layer 60 comes first
// and layer 5 last.
TEST(PlanLayerTiles, DatatypesSortBeforeLayerNumbers)
{
    const LayerSet layers{key_of(5, 2), key_of(60, 0), key_of(1, 1)};
    std::vector<TilePlace> tiles = plan_layer_tiles(layers, false, [](unsigned) { return true; });
    ASSERT_EQ(tiles.size(), 3u);
    EXPECT_EQ(tiles[0].key, key_of(60, 0));
    EXPECT_EQ(tiles[1].key, key_of(1, 1));
    EXPECT_EQ(tiles[2].key, key_of(5, 2));
}

TEST(TileCaption, ShowsLayerDatatypeAndName)
{
    EXPECT_EQ(tile_caption(key_of(17, 0), "metal1"), "[17/0] metal1");
    EXPECT_EQ(tile_caption(key_of(5, 2), ""), "[5/2] ");
    // All bits set split into layer 65535 and datatype 65535; an empty name still leaves the space
    // after the bracket.
    EXPECT_EQ(tile_caption(0xFFFFFFFFu, "x"), "[65535/65535] x");
}

// The second file's name is appended in brackets only when its pointer is non-null, the name is
// non-empty and it differs from the first.
TEST(TileLayerName, AddsTheSecondFilesNameWhenItDiffers)
{
    const std::string poly = "poly";
    const std::string empty;
    const std::string other = "gate";
    EXPECT_EQ(tile_layer_name("poly", nullptr), "poly");
    EXPECT_EQ(tile_layer_name("poly", &poly), "poly");
    EXPECT_EQ(tile_layer_name("poly", &empty), "poly");
    EXPECT_EQ(tile_layer_name("poly", &other), "poly(gate)");
    EXPECT_EQ(tile_layer_name("", &other), "(gate)");
}

// nullopt counts mean counting was off, so the hint says so instead of listing zeros.
TEST(TileHint, ListsCountsOrSaysTheyWereNotCounted)
{
    EXPECT_EQ(tile_hint(key_of(5, 2), std::nullopt), "layer: 5\ndata type: 2\nshapes not counted");
    EXPECT_EQ(tile_hint(key_of(17, 0), LayerShapeCounts{3, 2, 1}), "layer: 17\ndata type: 0\n3 rects\n2 polys\n1 texts");
}

// At depth 0 only TOP's own rectangle counts. At depth 1 the child, placed twice, adds 2
// rectangles and 2 texts, giving 3 and 2.
TEST(LayerShapeCounts, CountsThroughPlacementsToTheDepth)
{
    Cell top("TOP"), child("CHILD");
    top.add_rect({0, 0, 10, 10}, 1);
    child.add_rect({0, 0, 5, 5}, 1);
    std::string label = "A";
    child.add_text({1, 1}, label, 1);
    top.add_instance(Instance<Cell*>({100, 0}, &child));
    top.add_instance(Instance<Cell*>({200, 0}, &child));
    LayerShapeCounts shallow = layer_shape_counts(top, 1, 0);
    EXPECT_EQ(shallow.rects, 1u);
    EXPECT_EQ(shallow.texts, 0u);
    LayerShapeCounts deep = layer_shape_counts(top, 1, 1);
    EXPECT_EQ(deep.rects, 3u);
    EXPECT_EQ(deep.polys, 0u);
    EXPECT_EQ(deep.texts, 2u);
}

// Cell two's layers join the set only when the show flag is true and a cell two is given;
// tile_has_shapes also finds layer 7 through cell two.
TEST(TileLayerSet, AddsTheSecondCellsLayersWhenShown)
{
    Cell one("ONE"), two("TWO");
    one.add_rect({0, 0, 1, 1}, 1);
    two.add_rect({0, 0, 1, 1}, 7);
    EXPECT_EQ(tile_layer_set(one, &two, false, 0), (LayerSet{1}));
    EXPECT_EQ(tile_layer_set(one, &two, true, 0), (LayerSet{1, 7}));
    EXPECT_EQ(tile_layer_set(one, nullptr, true, 0), (LayerSet{1}));
    EXPECT_TRUE(tile_has_shapes(one, &two, 7, 0));
    EXPECT_FALSE(tile_has_shapes(one, nullptr, 7, 0));
}

// Column 2's preview is 100 pixels square, and its visible and blinking boxes overlap by one pixel
// (136–153 and 152–169).
TEST(TileGeometry, PlacesTheControlsOfEachColumn)
{
    TileGeometry g = tile_geometry(2);
    EXPECT_EQ(g.caption_panel, TD::util::Rect<int>(308, 2, 458, 20));
    EXPECT_EQ(g.preview, TD::util::Rect<int>(334, 26, 434, 126));
    EXPECT_EQ(g.visible_box, TD::util::Rect<int>(334, 136, 398, 153));
    EXPECT_EQ(g.blinking_box, TD::util::Rect<int>(334, 152, 398, 169));
}

// Saved states are (visible, blinking) pairs and are returned unchanged; a layer with no saved
// state takes the default for visible and never blinks.
TEST(RebuiltTileState, KeepsSavedStatesAndGivesNewLayersTheDefault)
{
    const TileStates saved{{1, {false, true}}, {2, {true, false}}};
    EXPECT_EQ(rebuilt_tile_state(saved, 1, true), std::make_pair(false, true));
    EXPECT_EQ(rebuilt_tile_state(saved, 2, false), std::make_pair(true, false));
    EXPECT_EQ(rebuilt_tile_state(saved, 3, true), std::make_pair(true, false));
    EXPECT_EQ(rebuilt_tile_state(saved, 3, false), std::make_pair(false, false));
}

// The cell is 10 units per thumbnail pixel on both axes, so the whole cell maps to 100 × 50 and
// the view (250, 100, 500, 400) maps to (25, 10, 50, 40).
TEST(PreviewFrame, OutlinesTheViewOnTheThumbnail)
{
    const TD::util::Rect<int> cell{0, 0, 1000, 500};
    EXPECT_EQ(preview_frame(cell, {0, 0, 1000, 500}, 100, 100), TD::util::Rect<int>(0, 0, 100, 50));
    EXPECT_EQ(preview_frame(cell, {250, 100, 500, 400}, 100, 100), TD::util::Rect<int>(25, 10, 50, 40));
    // Less than a pixel wide: grows by one pixel on every side.
    EXPECT_EQ(preview_frame(cell, {250, 100, 252, 400}, 100, 100), TD::util::Rect<int>(24, 9, 26, 41));
}

// A box with no width or height gives a frame of ±1 pixel on that axis instead of a division by
// zero; the line's x still scales, 500 units to 50 pixels.
TEST(PreviewFrame, ADegenerateCellBoxNeverDividesByZero)
{
    const TD::util::Rect<int> point_box{0, 1, 0, 1};
    EXPECT_EQ(preview_frame(point_box, {-10, -10, 10, 10}, 100, 100), TD::util::Rect<int>(-1, -1, 1, 1));
    const TD::util::Rect<int> line{0, 0, 1000, 0};
    EXPECT_EQ(preview_frame(line, {0, -10, 500, 10}, 100, 100), TD::util::Rect<int>(0, -1, 50, 1));
}
