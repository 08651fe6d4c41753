/*
 * Tests the pure decisions behind drawing a layout window: how a row of tiles is cut into batches
 * of layer keys, which cells a compare button draws and with which raster operation, and what the
 * status-bar texts read. The tiles helper builds rows whose keys run from 1, so a batch's begin
 * and end (tile indices) and its layers (tile keys) differ by one. Compare operations are checked
 * twice: as codes in the first compare test, and by their effect on pixel words through apply_rop3
 * in the last one.
 */
#include "layout_window/render_plan.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

#include "platform/raster_ops.h"

using namespace TD::Lithoscan;
using TD::util::FormatSettings;

namespace {

// Decimal point ".", thousands separator ",", as the expected texts below show.
const FormatSettings dot{".", ","};

// Tile i gets key i + 1 and the given visibility; none is blinking, as any_blinking on a fresh row
// confirms.
std::vector<TileState> tiles(std::size_t n, bool visible = true)
{
    std::vector<TileState> t;
    for (std::size_t i = 0; i < n; ++i)
        t.push_back({static_cast<unsigned>(i + 1), visible, false});
    return t;
}

} // namespace

// Batches cover tile indices [0,10), [10,20) and [20,23), so the last one is short; the second
// batch starts at index 10, whose key is 11.
TEST(RenderBatches, TwentyThreeTilesAtTenMakeThreeCalls)
{
    std::vector<RenderBatch> batches = render_batches(tiles(23), 10);
    ASSERT_EQ(batches.size(), 3u);
    EXPECT_EQ(batches[0].layers.size(), 10u);
    EXPECT_EQ(batches[1].layers.size(), 10u);
    EXPECT_EQ(batches[2].layers.size(), 3u);
    EXPECT_EQ(batches[2].begin, 20u);
    EXPECT_EQ(batches[2].end, 23u);
    EXPECT_EQ(*batches[1].layers.begin(), 11u);
}

// A batch whose tiles are all hidden is still returned, with an empty layer set, so batch
// positions stay tied to tile ranges.
TEST(RenderBatches, HiddenTilesLeaveTheirBatchWithoutLayers)
{
    std::vector<TileState> row = tiles(12);
    for (std::size_t i = 0; i < 10; ++i)
        row[i].visible = false;
    std::vector<RenderBatch> batches = render_batches(row, 10);
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_TRUE(batches[0].layers.empty());
    EXPECT_EQ(batches[1].layers, (LayerSet{11, 12}));
}

TEST(RenderBatches, AnEmptyRowOrTinyBatchSize)
{
    // An empty row gives no batches, and a batch size of 0 still gives one batch per tile (3
    // tiles, 3 batches) rather than looping or dividing by zero.
    EXPECT_TRUE(render_batches({}, 10).empty());
    EXPECT_EQ(render_batches(tiles(3), 0).size(), 3u);
    // The acceleration is held to the range 2 to 50.
    EXPECT_EQ(clamp_acceleration(1), 2);
    EXPECT_EQ(clamp_acceleration(51), 50);
    EXPECT_EQ(clamp_acceleration(10), 10);
}

TEST(CompareButtons, ChooseTheCellsAndTheOperation)
{
    struct Case {
        CompareButton button;
        bool cell1;
        bool cell2;
        std::uint32_t op;
    };
    // None falls back to the same choice as And; only ShowCell2 leaves cell 1 undrawn.
    const Case cases[] = {
        {CompareButton::And, true, true, 0x8800C6},      {CompareButton::XorNot, true, true, 0x990066},
        {CompareButton::Or, true, true, 0xEE0086},       {CompareButton::Sub12, true, true, 0xBB0226},
        {CompareButton::Sub21, true, true, 0xDD0228},    {CompareButton::ShowCell2, false, true, 0xCC0020},
        {CompareButton::None, true, true, 0x8800C6},
    };
    for (const auto& c : cases) {
        Composition comp = compose_choice(c.button);
        EXPECT_EQ(comp.draw_cell1, c.cell1);
        EXPECT_EQ(comp.draw_cell2, c.cell2);
        EXPECT_EQ(comp.cell2_op, c.op);
    }
    // ShowCell1 is checked apart, since only its flags matter here.
    Composition only_cell1 = compose_choice(CompareButton::ShowCell1);
    EXPECT_TRUE(only_cell1.draw_cell1);
    EXPECT_FALSE(only_cell1.draw_cell2);
}

TEST(StatusTexts, GridMouseZoomAndVisibleRectangle)
{
    EXPECT_EQ(grid_status_text(true, 1000), "grid: 1000");
    EXPECT_EQ(grid_status_text(false, 1000), "no grid");
    EXPECT_EQ(mouse_mode_text(true, true, true), "mouse: zoom area");
    EXPECT_EQ(mouse_mode_text(false, true, true), "mouse: select shapes");
    EXPECT_EQ(mouse_mode_text(false, false, true), "mouse: select center position");
    EXPECT_EQ(mouse_mode_text(false, false, false), "");
    // Zoom is rounded to three decimals with trailing zeros dropped and no zero before the point:
    // 5/7 gives ".714", 1.0 gives "1".
    EXPECT_EQ(zoom_status_text(12.402508551881414, dot), "zoom: 12.403");
    EXPECT_EQ(zoom_status_text(5.0 / 7.0, dot), "zoom: .714");
    EXPECT_EQ(zoom_status_text(1.0, dot), "zoom: 1");
    // Coordinates are multiplied by the unit factor and grouped by thousands: with 1e-3, -1500
    // becomes -1.5, 1234567 becomes 1,234.567 and 250 becomes 0.25.
    EXPECT_EQ(visible_rect_text({-1500, 0, 1234567, 250}, 1, dot), "L:-1,500 B:0 R:1,234,567 T:250");
    EXPECT_EQ(visible_rect_text({-1500, 0, 1234567, 250}, 1e-3L, dot), "L:-1.5 B:0 R:1,234.567 T:0.25");
}

TEST(RenderChoices, BlinkingFillModeCell2LayersAndExportFrame)
{
    std::vector<TileState> row = tiles(3);
    EXPECT_FALSE(any_blinking(row));
    row[1].blinking = true;
    row[1].visible = false;
    // A blinking tile counts only while it is visible.
    EXPECT_FALSE(any_blinking(row));
    row[1].visible = true;
    EXPECT_TRUE(any_blinking(row));

    EXPECT_EQ(fill_mode(true, true), FillMode::pattern);
    EXPECT_EQ(fill_mode(false, true), FillMode::solid);
    EXPECT_EQ(fill_mode(false, false), FillMode::outlines);

    // Cell 2 is drawn only on layers present in both sets: {1,2,9} and {2,3,9} share 2 and 9.
    EXPECT_EQ(cell2_batch_layers({1, 2, 9}, {2, 3, 9}), (LayerSet{2, 9}));
    EXPECT_TRUE(cell2_batch_layers({1}, {2}).empty());

    // The export frame shows once either of the last two values is non-zero.
    EXPECT_TRUE(export_frame_shown({0, 0, 0, 5}));
    EXPECT_TRUE(export_frame_shown({0, 0, 5, 0}));
    EXPECT_FALSE(export_frame_shown({0, 0, 0, 0}));
}

TEST(RenderChoices, CompareLabelsNameCellAndFile)
{
    const std::string name = "TOP";
    const std::string path = "/data/a.gds";
    EXPECT_EQ(compare_cell_label("Cell 1: ", &name, &path), "Cell 1: TOP@/data/a.gds");
    // Missing name and path leave the prefix alone, with no "@".
    EXPECT_EQ(compare_cell_label("Cell 2: ", nullptr, nullptr), "Cell 2: ");
}

TEST(CompareButtons, GiveTheTableResultsOnPixelWords)
{
    // Cell 1 (destination) and cell 2 (source) pixel words with every pair
    // of bits; each button's operation gives the Compare tab's result.
    const std::uint32_t s = 0x00FF00F0;
    const std::uint32_t d = 0x0F0F0FCC;
    struct Case {
        CompareButton button;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {CompareButton::And, s & d},       {CompareButton::XorNot, ~(s ^ d)}, {CompareButton::Or, s | d},
        {CompareButton::Sub12, ~s | d},    {CompareButton::Sub21, s | ~d},    {CompareButton::ShowCell2, s},
        {CompareButton::None, s & d},
    };
    // apply_rop3 takes the operation, then the source (cell 2) and the destination (cell 1).
    for (const auto& c : cases)
        EXPECT_EQ(TD::platform::apply_rop3(compare_raster_op(c.button), s, d), c.expected);
}
