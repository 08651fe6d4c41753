// The Layers tab: tiles named and placed by their layers, visibility
// feeding the render pass, hidden empty layers leaving blank places, the
// states kept through a depth change, the row buttons and counting, and
// the red view frame on the previews.
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>
#include <limits>

#include "layout_window/layer_tile_rules.h"
#include "render/render_picture.h"
#include "tests/layout_window/layout_form_probe.h"
#include "tests/layout_window/tab_helpers.h"
#include "tests/layout_window/window_fixture.h"
#include "tests/support/test_paths.h"

using namespace TD;
using namespace TD::Lithoscan;
using namespace TD::Lithoscan::test;

namespace {

// The tests call this after each action instead of keeping the result, so every check sees the
// stack as it is at that moment.
const std::vector<LayersTab::StackItem>& tiles(const TLayoutForm& w)
{
    return w.Layers().layerStack();
}

// Keys in row order, so the comparisons check both which tiles exist and their order.
std::vector<unsigned> tile_keys(const TLayoutForm& w)
{
    std::vector<unsigned> keys;
    for (const auto& t : tiles(w))
        keys.push_back(t.layer_key);
    return keys;
}

// Pixels of the view's picture inside a layout rectangle that are not white.
int drawn_in(TLayoutForm& w, const Rect& layout)
{
    const QImage picture = picture_of(w);
    // Pixel rows run opposite to layout y, so the pixel rectangle's top-left corner comes from the
    // layout point (x0, y1).
    const Rect px(w.view.to_pixel(Point(layout.x0, layout.y1)), w.view.to_pixel(Point(layout.x1, layout.y0)));
    int drawn = 0;
    // Both loops are clipped to the picture, so any part of the rectangle off screen counts
    // nothing; the alpha byte is masked off before comparing with white.
    for (int y = std::max(0, px.y0); y < std::min(picture.height(), px.y1); ++y)
        for (int x = std::max(0, px.x0); x < std::min(picture.width(), px.x1); ++x)
            drawn += (picture.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    return drawn;
}

} // namespace

// Uses a shared standard-cell GDS file and is skipped when that file is absent; the file is added
// to the project so the window can look up its layer names.
TEST(LayersTabRealFiles, TilesOfAStandardCellLibraryCarryTheLayerNames)
{
    const auto path = TD::test::shared_data_dir() / "gds" / "sg13g2_stdcell.gds";
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << "no " << path;
    GdsFile file(path.string());
    file.read();
    ASSERT_TRUE(file.read_ok);
    CellView* top = largest_top_cell(file);
    ASSERT_NE(top, nullptr);
    add_to_project(file);
    // Layer 8 is renamed before the window opens, so its tile caption must show the new name.
    for (LayerParams& layer : find_file_params(path.string()).layers)
        if (layer.key == 8)
            layer.name = "Metal1";
    auto w = quiet_window(top);
    // The largest time allowance lets every tile's thumbnail be drawn in this one call, so the
    // size checks below apply to all tiles.
    w->Layers().DrawTileThumbnails(std::numeric_limits<std::int64_t>::max());
    const LayerSet layers = top->cell.layers(0);
    ASSERT_GT(layers.size(), 3u);
    EXPECT_EQ(tile_keys(*w), std::vector<unsigned>(layers.begin(), layers.end()));
    for (const auto& t : tiles(*w)) {
        EXPECT_EQ(t.Caption(), tile_caption(t.layer_key, layer_name(path.string(), t.layer_key)));
        EXPECT_EQ(t.thumbnail->Width(), 100);
        EXPECT_EQ(t.thumbnail->Height(), 100);
        // The tooltip is expected to begin with the layer from the key's lower 16 bits and the
        // datatype from its upper 16.
        EXPECT_EQ(t.preview->toolTip().toStdString().rfind("layer: " + std::to_string(t.layer_key & 0xFFFF) +
                                                               "\ndata type: " + std::to_string(t.layer_key >> 16) +
                                                               "\n",
                                                           0),
                  0u);
    }
    const auto metal1 = std::find_if(tiles(*w).begin(), tiles(*w).end(),
                                     [](const auto& t) { return t.layer_key == 8; });
    ASSERT_NE(metal1, tiles(*w).end());
    EXPECT_EQ(metal1->Caption(), "[8/0] Metal1");
    // The window is destroyed before its file is removed from the project.
    w.reset();
    remove_file(path.string());
}

TEST(LayersTab, UntickingALayerRendersTheViewWithoutIt)
{
    TestLayout layout("toggle");
    CellView* top = layout.cell("TOP", {{1, Rect(0, 0, 4000, 4000)}, {2, Rect(6000, 0, 10000, 4000)}});
    layout.publish();
    auto w = quiet_window(top);
    // Solid fill makes the inside of each rectangle drawn, so the inset regions checked below are
    // not white.
    probe(*w).SolidBtn->click();
    w->DrawTimerTimer();
    // Each region lies 500 units inside its shape, so edge pixels of the other shape cannot reach
    // it.
    const Rect left(500, 500, 3500, 3500), right(6500, 500, 9500, 3500);
    ASSERT_GT(drawn_in(*w, left), 0);
    ASSERT_GT(drawn_in(*w, right), 0);

    // Clearing the flag first shows that unticking the box is what sets it.
    w->render_needed = false;
    tiles(*w)[0].visible_box->setChecked(false);
    EXPECT_TRUE(w->render_needed);
    w->DrawTimerTimer();
    EXPECT_EQ(drawn_in(*w, left), 0);
    EXPECT_GT(drawn_in(*w, right), 0);

    // The All button ticks layer 1 back on, and the next render draws it again.
    w->Layers().visibleAllBtn()->click();
    w->DrawTimerTimer();
    EXPECT_GT(drawn_in(*w, left), 0);
}

TEST(LayersTab, TileBoxesStandInPlaceAndShowTheirWholeCaption)
{
    TestLayout layout("captions");
    CellView* top = layout.cell("TOP", {{1, Rect(0, 0, 4000, 4000)}, {2, Rect(6000, 0, 10000, 4000)}});
    layout.publish();
    auto w = quiet_window(top);
    ASSERT_EQ(tiles(*w).size(), 2u);
    for (std::size_t i = 0; i < tiles(*w).size(); ++i) {
        // The expected place of each box comes from the same tile_geometry that the rule tests
        // check.
        const TileGeometry g = tile_geometry(static_cast<int>(i));
        for (const auto& [box, place] : {std::pair{tiles(*w)[i].visible_box.get(), g.visible_box},
                                         std::pair{tiles(*w)[i].blinking_box.get(), g.blinking_box}}) {
            SCOPED_TRACE(box->text().toStdString());
            EXPECT_EQ(box->pos(), QPoint(place.x0, place.y0));
            EXPECT_GE(box->width(), place.x1 - place.x0);
            // "blinking" is not cut by a screen font wider than the tile's.
            EXPECT_GE(box->width(), box->sizeHint().width());
            // A box may grow past its geometry width to fit its text, but never into the next
            // column's visible box.
            EXPECT_LE(box->x() + box->width(), tile_geometry(static_cast<int>(i) + 1).visible_box.x0);
        }
    }
}

TEST(LayersTab, TheRowButtonsSetEveryVisibleBoxAndOnlyChangesRender)
{
    TestLayout layout("buttons");
    CellView* top = layout.cell("TOP", {{1, Rect(0, 0, 10, 10)}, {2, Rect(0, 0, 10, 10)}, {3, Rect(0, 0, 10, 10)}});
    layout.publish();
    auto w = quiet_window(top);
    auto visible = [&] {
        std::vector<bool> v;
        for (const auto& t : tiles(*w))
            v.push_back(t.visible_box->isChecked());
        return v;
    };
    tiles(*w)[1].visible_box->setChecked(false);
    tiles(*w)[2].blinking_box->setChecked(true);
    // Toggle inverts each box: the visible boxes go from {true, false, true} to {false, true,
    // false}.
    w->Layers().visibleToggleBtn()->click();
    EXPECT_EQ(visible(), (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(tiles(*w)[2].blinking_box->isChecked()); // blinking untouched
    w->Layers().visibleNoneBtn()->click();
    EXPECT_EQ(visible(), (std::vector<bool>{false, false, false}));
    // None on an already unticked row must not ask for a render; All after it must.
    w->render_needed = false;
    w->Layers().visibleNoneBtn()->click(); // already all unticked
    EXPECT_FALSE(w->render_needed);
    w->Layers().visibleAllBtn()->click();
    EXPECT_EQ(visible(), (std::vector<bool>{true, true, true}));
    EXPECT_TRUE(w->render_needed);
}

TEST(LayersTab, HiddenEmptyLayersLeaveTheirPlacesBlank)
{
    TestLayout layout("hide_empty");
    CellView* top = layout.cell("TOP", {{1, Rect(0, 0, 1000, 1000)}, {3, Rect(0, 0, 1000, 1000)}});
    // The lookup alone makes layer 2 listed without shapes.
    top->cell.layer_map[2]; // a layer the cell lists without any shape
    // Recomputed after the change to the cell's layers.
    top->cell.compute_bounding_box();
    layout.publish();
    auto w = quiet_window(top);
    ASSERT_FALSE(top->cell.has_layer_shapes(2, 0));
    ASSERT_TRUE(w->Layers().countShapesCB()->isChecked());
    EXPECT_TRUE(w->Layers().hideEmptyBox()->isEnabled());
    EXPECT_EQ(tile_keys(*w), (std::vector<unsigned>{1, 2, 3}));
    // The x of the third tile's column before hiding, to compare against once a tile is gone.
    const int third_place = tiles(*w)[2].caption_panel->x();

    tiles(*w)[0].visible_box->setChecked(false);
    // Hiding rebuilds the row and drops the shapeless layer 2.
    w->Layers().hideEmptyBox()->setChecked(true);
    EXPECT_EQ(tile_keys(*w), (std::vector<unsigned>{1, 3}));
    EXPECT_EQ(tiles(*w)[1].caption_panel->x(), third_place); // place 2, not 1
    EXPECT_EQ(tiles(*w)[1].preview->x(), tile_geometry(2).preview.x0);
    EXPECT_FALSE(tiles(*w)[0].visible_box->isChecked()); // kept through the rebuild

    // Unticking the count unticks and disables hiding: the empty layer
    // comes back as new layers come.
    w->Layers().newLayersVisibleBtn()->setChecked(false);
    // With counting off, the layer's shapes are not known, so its hint says they were not counted.
    w->Layers().countShapesCB()->setChecked(false);
    EXPECT_FALSE(w->Layers().hideEmptyBox()->isChecked());
    EXPECT_FALSE(w->Layers().hideEmptyBox()->isEnabled());
    EXPECT_EQ(tile_keys(*w), (std::vector<unsigned>{1, 2, 3}));
    EXPECT_FALSE(tiles(*w)[1].visible_box->isChecked());
    EXPECT_EQ(tiles(*w)[1].preview->toolTip().toStdString(), "layer: 2\ndata type: 0\nshapes not counted");
}

// At depth 0 only TOP's layers show. One step deeper adds the child's layers 2 and 3, while key
// (5, 2) sorts after all of datatype 0.
TEST(LayersTab, ADepthChangeKeepsVisibleAndBlinkingAndNewLayersFollowTheSwitch)
{
    TestLayout layout("depth_states");
    CellView* child = layout.cell("CHILD", {{2, Rect(0, 0, 100, 100)}, {3, Rect(0, 0, 100, 100)}});
    // (2u << 16) | 5 is layer 5, datatype 2.
    CellView* top = layout.cell("TOP", {{1, Rect(0, 0, 10000, 5000)}, {(2u << 16) | 5, Rect(0, 0, 10, 10)}});
    (void)child;
    top->add_instance(Point(500, 500), "CHILD");
    top->cell.compute_bounding_box();
    layout.publish();
    auto w = quiet_window(top);
    ASSERT_EQ(tile_keys(*w), (std::vector<unsigned>{1, (2u << 16) | 5}));
    tiles(*w)[0].visible_box->setChecked(false);
    tiles(*w)[1].blinking_box->setChecked(true);
    w->Layers().newLayersVisibleBtn()->setChecked(false);

    // One click up raises the depth by one, which rebuilds the tiles with the child's layers.
    probe(*w).DepthEdit->SUpDown->Click(updUp);
    ASSERT_EQ(tile_keys(*w), (std::vector<unsigned>{1, 2, 3, (2u << 16) | 5}));
    EXPECT_FALSE(tiles(*w)[0].visible_box->isChecked());
    EXPECT_FALSE(tiles(*w)[0].blinking_box->isChecked());
    EXPECT_TRUE(tiles(*w)[3].visible_box->isChecked());
    EXPECT_TRUE(tiles(*w)[3].blinking_box->isChecked());
    // Layers new at this depth take "Make new layers visible" (unticked).
    EXPECT_FALSE(tiles(*w)[1].visible_box->isChecked());
    EXPECT_FALSE(tiles(*w)[2].visible_box->isChecked());
    // Datatype 2 sorts after datatype 0 and reads [5/2].
    EXPECT_EQ(tiles(*w)[3].Caption().rfind("[5/2] ", 0), 0u);
    EXPECT_EQ(tiles(*w)[3].preview->toolTip().toStdString().rfind("layer: 5\ndata type: 2\n", 0), 0u);
}

// Ticking cell two's layers rebuilds the tiles and asks for a render only when cell two has layers
// that cell one lacks.
TEST(LayersTab, CellTwoLayersAddTilesOnlyWhenCellTwoBringsNewOnes)
{
    TestLayout layout1("first");
    TestLayout layout2("second");
    CellView* a = layout1.cell("A", {{1, Rect(0, 0, 100, 100)}});
    CellView* same = layout2.cell("SAME", {{1, Rect(0, 0, 100, 100)}});
    CellView* more = layout2.cell("MORE", {{1, Rect(0, 0, 100, 100)}, {4, Rect(0, 0, 10, 10)}});
    layout1.publish();
    layout2.publish();
    // Only the second file gets names, so captions show them in brackets after the first file's
    // own names.
    for (LayerParams& l : find_file_params(layout2.file->file_name).layers)
        l.name = l.key == 1 ? "poly" : "via";
    {
        // SAME has only layer 1, which A already has.
        auto w = quiet_window(a, same);
        const std::string before = tiles(*w)[0].Caption();
        w->render_needed = false;
        w->Layers().cell2visibleCB()->setChecked(true);
        EXPECT_EQ(tiles(*w)[0].Caption(), before); // nothing new: no rebuild
        EXPECT_FALSE(w->render_needed);
    }
    // MORE brings layer 4, which A lacks.
    auto w = quiet_window(a, more);
    w->render_needed = false;
    w->Layers().cell2visibleCB()->setChecked(true);
    EXPECT_TRUE(w->render_needed);
    ASSERT_EQ(tile_keys(*w), (std::vector<unsigned>{1, 4}));
    // Layer 1 keeps the first file's name with the second file's name in brackets; layer 4 exists
    // only in the second file, so only "(via)" appears.
    EXPECT_EQ(tiles(*w)[0].Caption(), "[1/0] layer_1(poly)");
    EXPECT_EQ(tiles(*w)[1].Caption(), "[4/0] (via)");
}

// Repainting the preview draws the frame of the current view in red; the flat line cell's preview
// is expected to have no red pixel.
TEST(LayersTab, ThePreviewFramesTheViewInRedAndAFlatCellGetsNoFrame)
{
    TestLayout layout("frames");
    CellView* top = layout.cell("TOP", {{1, Rect(0, 0, 10000, 10000)}});
    layout.publish();
    auto w = quiet_window(top);
    platform::TPaintBox& preview = *tiles(*w)[0].preview;
    preview.Invalidate();
    EXPECT_GT(red_pixels(preview), 0);

    TestLayout flat("flat");
    CellView* line = flat_line_cell(flat);
    flat.publish();
    auto w2 = quiet_window(line);
    ASSERT_EQ(tiles(*w2).size(), 1u);
    platform::TPaintBox& flat_preview = *tiles(*w2)[0].preview;
    flat_preview.Invalidate();
    EXPECT_EQ(red_pixels(flat_preview), 0);
}

// Thumbnails are not drawn when the tiles are built. Each tile keeps a due flag, and only draws
// after the first picture come in one at a time.
TEST(LayersTab, ThumbnailsComeAfterTheFirstPictureAndEveryTileGetsItsOwn)
{
    TestLayout layout("late_thumbnails");
    const std::vector<std::pair<unsigned, Rect>> shapes = {
        {1, Rect(0, 0, 3000, 10000)}, {2, Rect(3500, 0, 6500, 10000)}, {3, Rect(7000, 0, 10000, 10000)}};
    CellView* top = layout.cell("TOP", shapes);
    layout.publish();
    auto w = quiet_window(top);
    // The Navigation tab is looked at before any thumbnail is there.
    probe(*w).PageControl1->setCurrentWidget(probe(*w).TabSheet5);
    auto due = [&] {
        std::vector<bool> d;
        for (const auto& t : tiles(*w))
            d.push_back(t.thumbnail_due);
        return d;
    };
    ASSERT_EQ(tiles(*w).size(), 3u);
    // Every tile starts due, and none has a non-empty thumbnail yet.
    EXPECT_EQ(due(), (std::vector<bool>{true, true, true}));
    for (const auto& t : tiles(*w))
        EXPECT_FALSE(t.thumbnail.get() && t.thumbnail->Width() > 0);

    // The first tick draws the view and no thumbnail.
    w->DrawTimerTimer();
    EXPECT_EQ(due(), (std::vector<bool>{true, true, true}));
    // Without time to spare, one thumbnail at a time, in row order.
    w->Layers().DrawTileThumbnails(0);
    EXPECT_EQ(due(), (std::vector<bool>{false, true, true}));
    // At most ten ticks, so a tick that never draws a thumbnail ends the loop instead of hanging
    // the test.
    for (int tick = 0; tick < 10 && tiles(*w).back().thumbnail_due; ++tick)
        w->DrawTimerTimer();
    EXPECT_EQ(due(), (std::vector<bool>{false, false, false}));

    // Each is the thumbnail of its own layer, as drawn at once; the cell
    // is 10000 units square in 100 pixels, so a layer's rectangle covers
    // its own columns only.
    auto drawn_columns = [](const QImage& image, const Rect& layout_rect) {
        int drawn = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = layout_rect.x0 / 100; x < layout_rect.x1 / 100; ++x)
                drawn += (image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
        return drawn;
    };
    // The cell is 10000 units over 100 pixels, so layout x / 100 is the thumbnail column. The
    // three shapes cover columns 0–29, 35–64 and 70–99, and each thumbnail may draw only in its
    // own range.
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& t = tiles(*w)[i];
        ASSERT_TRUE(t.thumbnail.get());
        // A tile's thumbnail must equal the layer thumbnail that the cell itself draws.
        EXPECT_EQ(t.thumbnail->Image(), top->layer_thumbnail(shapes[i].first, 0)->Image());
        for (std::size_t j = 0; j < shapes.size(); ++j)
            if (j == i)
                EXPECT_GT(drawn_columns(t.thumbnail->Image(), shapes[j].second), 0);
            else
                EXPECT_EQ(drawn_columns(t.thumbnail->Image(), shapes[j].second), 0);
    }
    // The navigation thumbnail took them in as they came.
    for (const auto& [key, r] : shapes)
        EXPECT_GT(drawn_columns(w->Navigation().navigationState().nav_thumbnail->Image(), r), 0) << key;
}

// In a compare window, a tile's thumbnail is cell one's layer thumbnail with cell two's drawn over
// it at alpha 198.
TEST(LayersTab, ACompareWindowsLateThumbnailsBlendCellTwoOverCellOne)
{
    TestLayout layout1("blend_first");
    TestLayout layout2("blend_second");
    CellView* a = layout1.cell("A", {{1, Rect(0, 0, 6000, 10000)}});
    CellView* b = layout2.cell("B", {{1, Rect(4000, 0, 10000, 10000)}, {4, Rect(0, 0, 10000, 2000)}});
    layout1.publish();
    layout2.publish();
    auto w = quiet_window(a, b);
    // Cell 2 brings layer 4: the row is rebuilt with cell 2's layers over
    // cell 1's, and the thumbnails come later.
    w->Layers().cell2visibleCB()->setChecked(true);
    // Layer 4 comes from cell two alone and joins layer 1 in the row.
    ASSERT_EQ(tile_keys(*w), (std::vector<unsigned>{1, 4}));
    // The largest time allowance draws every due thumbnail at once, so no tile stays due.
    w->Layers().DrawTileThumbnails(std::numeric_limits<std::int64_t>::max());
    for (const auto& t : tiles(*w)) {
        SCOPED_TRACE(t.layer_key);
        EXPECT_FALSE(t.thumbnail_due);
        util::Bitmap expected = a->layer_thumbnail(t.layer_key, 0);
        // Builds the expected image the same way: cell two's layer thumbnail blended onto cell
        // one's at alpha 198.
        expected->Canvas()->DrawAlpha(0, 0, *b->layer_thumbnail(t.layer_key, 0).get(), 198);
        ASSERT_TRUE(t.thumbnail.get());
        EXPECT_EQ(t.thumbnail->Image(), expected->Image());
    }
}
