// The draw entries of a cell view on real bitmaps: one bitmap per key,
// passes and their budget, the error boxes, texts and frames.
#include <gtest/gtest.h>

#include <QImage>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/gui/screen_cursor.h"
#include "render/canvas_transform.h"
#include "render/draw_passes.h"
#include "render/render_picture.h"
#include "tests/render/render_fixture.h"

namespace TD::Lithoscan {
namespace {

using test::all_white;
using test::pixel_at;

constexpr QRgb red = 0xffff0000, green = 0xff00ff00, white = 0xffffffff;

// Scale 1 with layout (0, 200) at pixel (0, 0): layout (x, y) is pixel
// (x, 200 - y).
CanvasTransform unit_view()
{
    CanvasTransform view(1.0);
    view.origin = {0, -200};
    return view;
}

const Rect window(0, 0, 200, 200);

class DrawEntries : public test::RenderFixture {};

TEST_F(DrawEntries, DrawLayersGivesOneBitmapPerKeyThatAndTogether)
{
    CellView* top = add_cell("top");
    top->cell.add_rect(Rect(0, 0, 100, 100), 1);
    top->cell.add_rect(Rect(50, 50, 150, 150), 2);
    register_file({{1, 0x0000ff}, {2, 0x00ff00}});

    const auto bitmaps = top->draw_layers(unit_view(), window, {1, 2, 3}, 0, FillMode::solid, false);
    ASSERT_EQ(bitmaps.size(), 3u);
    EXPECT_EQ(pixel_at(bitmaps.at(1), 10, 190), red);
    EXPECT_EQ(pixel_at(bitmaps.at(2), 10, 190), white);
    EXPECT_EQ(pixel_at(bitmaps.at(2), 140, 60), green);
    EXPECT_TRUE(test::all_white(bitmaps.at(3)));
    EXPECT_EQ(bitmaps.at(1)->Width(), 200);
    EXPECT_EQ(bitmaps.at(1)->Height(), 200);

    QImage picture(200, 200, QImage::Format_RGB32);
    picture.fill(Qt::white);
    for (const auto& [key, b] : bitmaps)
        and_into(picture, b->Image());
    EXPECT_EQ(picture.pixel(10, 190), red);
    EXPECT_EQ(picture.pixel(140, 60), green);
    EXPECT_EQ(picture.pixel(75, 125) & 0xffffff, 0u); // red AND green
    EXPECT_EQ(picture.pixel(190, 10), white);
    EXPECT_TRUE(box_texts().empty());

    EXPECT_TRUE(top->draw_layers(unit_view(), window, {}, 0, FillMode::solid, false).empty());
}

TEST_F(DrawEntries, ReusedLayerPicturesAreWhiteBeyondTheirShapesAndComposeAsWhole)
{
    CellView* big = add_cell("big");
    big->cell.add_rect(Rect(0, 0, 190, 190), 1);
    CellView* small = add_cell("small");
    small->cell.add_rect(Rect(10, 10, 30, 30), 1);
    small->cell.add_rect(Rect(150, 150, 160, 160), 2);
    register_file({{1, 0x0000ff}, {2, 0x00ff00}});
    for (const FillMode fill : {FillMode::outlines, FillMode::solid, FillMode::pattern}) {
        // The big square's pictures go back to the pool and come out again
        // for the small cell's layers.
        EXPECT_FALSE(test::all_white(big->draw_layers(unit_view(), window, {1, 2}, 0, fill, false).at(1)));
        const auto bitmaps = small->draw_layers(unit_view(), window, {1, 2, 3}, 0, fill, false);
        EXPECT_EQ(pixel_at(bitmaps.at(1), 100, 100), white);
        EXPECT_EQ(pixel_at(bitmaps.at(1), 5, 195), white);
        EXPECT_EQ(pixel_at(bitmaps.at(1), 10, 189), red);
        EXPECT_TRUE(test::all_white(bitmaps.at(3)));
        // All layers at once (each only where it was drawn) and one by one
        // (whole pictures) give the same picture.
        QImage together(200, 200, QImage::Format_RGB32), one_by_one(200, 200, QImage::Format_RGB32);
        together.fill(Qt::white);
        one_by_one.fill(Qt::white);
        std::vector<const QImage*> layers;
        for (const auto& [key, b] : bitmaps) {
            layers.push_back(&b->Image());
            and_into(one_by_one, b->Image());
        }
        and_into(together, layers);
        EXPECT_EQ(together, one_by_one);
        EXPECT_NE(together.pixel(150, 45), white);
    }
}

// A plane ANDs in the words of its colour table, pixel by pixel, whatever
// its number of colours (up to sixteen looked up thirty-two at a time),
// its width (rows that end within a run of sixteen or thirty-two pixels)
// and its runs of white (passed by sixteen or thirty-two at a time).
TEST(PlaneComposition, AndsEachPixelsWord)
{
    std::mt19937 random(54);
    for (int colours : {1, 2, 7, 16, 17, 40}) {
        for (int width : {5, 16, 37, 100, 160}) {
            SCOPED_TRACE(std::to_string(colours) + " colours, " + std::to_string(width) + " wide");
            const int height = 9;
            QImage plane(width, height, QImage::Format_Indexed8);
            QList<QRgb> table{0xFFFFFFFFu};
            for (int c = 1; c < colours; ++c)
                table.push_back(0xFF000000u | (random() & 0xFFFFFFu));
            plane.setColorTable(table);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    // Rows 0 and 5 white, rows 3 and 8 white in the first
                    // half of each sixteen, the others a colour
                    // in three pixels of four.
                    plane.scanLine(y)[x] = static_cast<uchar>(
                        colours == 1 || y % 5 == 0 || (y % 5 == 3 && x % 16 < 8) || random() % 4 == 0
                            ? 0
                            : 1 + random() % (colours - 1));
            QImage picture(width, height, QImage::Format_RGB32);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    picture.setPixel(x, y, 0xFF000000u | (random() & 0xFFFFFFu));
            QImage expected = picture.copy();
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    expected.setPixel(x, y, expected.pixel(x, y) & table[plane.constScanLine(y)[x]]);
            and_into(picture, plane);
            EXPECT_EQ(picture, expected);
        }
    }
}

std::int64_t frozen_clock() { return 0; }
std::int64_t clock_value = 0;
// Each reading 150 ms after the one before: the first pass starts (150 ms
// since the start), the second does not (300 ms).
std::int64_t slow_clock() { return clock_value += 150; }

// Scale 10, layout (69000, 2000) at pixel (0, 0): level 4 gives c = 40
// (layer threshold 80), the last auto level 0.5 gives c = 5 (layer
// threshold 10). Layer 1 of cell "top" holds a long crossing rectangle,
// which keeps the layer from being drawn as one box.
class LevelOfDetail : public DrawEntries {
protected:
    CellView* top = nothing_but_the_crossing_rectangle();

    // Layer 1's picture, in auto mode or in one pass.
    util::Bitmap layer_picture(bool auto_mode) const
    {
        CanvasTransform view(10.0);
        view.origin = {69000, -2000};
        const auto bitmaps = top->draw_layers(view, Rect(0, 0, 200, 200), {1}, 0, FillMode::solid, auto_mode);
        EXPECT_EQ(bitmaps.size(), 1u);
        return bitmaps.at(1);
    }

private:
    CellView* nothing_but_the_crossing_rectangle()
    {
        CellView* cell = add_cell("top");
        cell->cell.add_rect(Rect(0, 0, 2000000, 10), 1);
        register_file({{1, 0x0000ff}});
        return cell;
    }
};

TEST_F(LevelOfDetail, AutoModeRefinesWhileTheBudgetLastsAndOtherwiseDrawsOnePass)
{
    // Two 10 x 10 squares 50 units apart share a tile 70 units wide: a
    // coarse pass draws the tile as its box, inking the gap between them;
    // a fine pass draws the squares one by one and leaves the gap white.
    top->cell.add_rect(Rect(70000, 1000, 70010, 1010), 1);
    top->cell.add_rect(Rect(70060, 1000, 70070, 1010), 1);
    // The squares cover pixel columns 100-101 and 106-107 of row 100.
    auto gap_inked = [&](bool auto_mode) {
        const util::Bitmap picture = layer_picture(auto_mode);
        EXPECT_EQ(pixel_at(picture, 100, 100), red);
        EXPECT_EQ(pixel_at(picture, 107, 100), red);
        return pixel_at(picture, 103, 100) == red;
    };
    const DrawClock before = set_draw_clock(&frozen_clock);
    EXPECT_FALSE(gap_inked(true));
    EXPECT_TRUE(gap_inked(false));
    set_draw_clock(&slow_clock); // every reading 300 ms on: one pass only
    EXPECT_TRUE(gap_inked(true));
    set_draw_clock(before);
}

TEST_F(LevelOfDetail, AutoModeRefinesAPassThatOnlyMarkedWhatItLeftOut)
{
    // At level 4 a triangle 20 units a side (not wider or higher than
    // 80 / 4) is left out and marked as its box; the next level draws it.
    top->cell.add_polygon(Poly({Point(70000, 1000), Point(70020, 1000), Point(70000, 1020)}), 1);
    // The triangle's corners are pixels (100, 100), (102, 100) and
    // (100, 98); its box's fourth corner (102, 98) is off the triangle.
    auto box_corner_inked = [&](bool auto_mode) {
        const util::Bitmap picture = layer_picture(auto_mode);
        EXPECT_EQ(pixel_at(picture, 100, 100), red);
        EXPECT_EQ(pixel_at(picture, 100, 98), red);
        return pixel_at(picture, 102, 98) == red;
    };
    const DrawClock before = set_draw_clock(&frozen_clock);
    EXPECT_TRUE(box_corner_inked(false));
    EXPECT_FALSE(box_corner_inked(true));
    set_draw_clock(before);
}

TEST_F(DrawEntries, EachEntryReportsAFailureInOneBoxAndReturnsWhatItHas)
{
    CellView* top = add_cell("top");
    top->cell.add_rect(Rect(0, 0, 100, 100), 1);
    // The file is not in the project: its settings cannot be found.
    EXPECT_TRUE(top->draw_layers(unit_view(), window, {1}, 0, FillMode::solid, true).empty());
    EXPECT_EQ(box_texts(), std::vector<std::string>{"Graphic driver error.\nfile doesn't exist"});
    boxes.clear();

    EXPECT_TRUE(test::all_white(top->draw_layer(unit_view(), window, 1, 0, FillMode::solid)));
    EXPECT_TRUE(test::all_white(top->draw_outlines(unit_view(), window, 0, true)));
    const auto texts = top->draw_texts(unit_view(), window, {1}, 0, false);
    EXPECT_TRUE(texts.empty());
    EXPECT_EQ(box_texts(), (std::vector<std::string>{
                               "Assertion failed. File: cellview, line: 44\nfile doesn't exist",
                               "Assertion failed. File: cellview, line: 213\nfile doesn't exist",
                               "Assertion failed. File: cellview, line: 185\nfile doesn't exist",
                           }));
}

TEST_F(DrawEntries, TheDrawnFormsReturnTheFailureTheEntriesShowAndLeaveTheCursor)
{
    CellView* top = add_cell("top");
    top->cell.add_rect(Rect(0, 0, 100, 100), 1);
    platform::set_screen_cursor(platform::crDefault);
    // The file is not in the project: its settings cannot be found.
    struct Case {
        const char* entry;
        std::vector<std::string> failures;
        bool drew_blank;
    };
    const std::string unknown = "file doesn't exist";
    const Drawn<LayerPictures> layers = drawn_layers(*top, unit_view(), window, {1}, 0, FillMode::solid, true);
    const Drawn<util::Bitmap> layer = drawn_layer(*top, unit_view(), window, 1, 0, FillMode::solid);
    const Drawn<util::Bitmap> outlines = drawn_outlines(*top, unit_view(), window, 0, true);
    const Drawn<LayerPictures> texts = drawn_texts(*top, unit_view(), window, {1}, 0, false);
    const Drawn<util::Bitmap> composite = drawn_composite(*top, unit_view(), 200, 200, FillMode::pattern);
    const Case cases[] = {
        {"layers", layers.failures, layers.pictures.empty()},
        {"layer", layer.failures, test::all_white(layer.pictures)},
        {"outlines", outlines.failures, test::all_white(outlines.pictures)},
        {"texts", texts.failures, texts.pictures.empty()},
        // The file's layer list is unknown too: the composite fails itself.
        {"composite", composite.failures, test::all_white(composite.pictures)},
    };
    const std::vector<std::string> expected[] = {
        {"Graphic driver error.\n" + unknown},
        {"Assertion failed. File: cellview, line: 44\n" + unknown},
        {"Assertion failed. File: cellview, line: 213\n" + unknown},
        {"Assertion failed. File: cellview, line: 185\n" + unknown},
        {"Assertion failed. File: cellview, line: 76\nrequested " + unknown},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(cases[i].failures, expected[i]) << cases[i].entry;
        EXPECT_TRUE(cases[i].drew_blank) << cases[i].entry;
    }
    // Shown by whoever draws with them, not by the drawing.
    EXPECT_TRUE(box_texts().empty());
    EXPECT_EQ(platform::screen_cursor(), platform::crDefault);
    show_draw_failures(layers.failures);
    EXPECT_EQ(box_texts(), layers.failures);
}

TEST_F(DrawEntries, DrawLayerDrawsPlacedCellsDownToTheDepth)
{
    CellView* leaf = add_cell("leaf");
    Poly triangle;
    triangle.push_back({0, 0});
    triangle.push_back({100, 0});
    triangle.push_back({0, 100});
    leaf->cell.add_polygon(triangle, 1);
    CellView* top = add_cell("top");
    top->cell.add_rect(Rect(0, 0, 200, 200), 1);
    top->add_instance(Point(0, 0), "leaf");
    register_file({{1, 0x0000ff}});
    // Outlines only.
    const util::Bitmap b = top->draw_layer(unit_view(), window, 1, 1, FillMode::outlines);
    EXPECT_EQ(pixel_at(b, 50, 150), red);   // on the leaf triangle's diagonal
    EXPECT_EQ(pixel_at(b, 30, 170), white); // inside it, off its edges
    EXPECT_EQ(pixel_at(b, 0, 50), red);     // the top's square
    const util::Bitmap own = top->draw_layer(unit_view(), window, 1, 0, FillMode::outlines);
    EXPECT_EQ(pixel_at(own, 50, 150), white);
    EXPECT_EQ(pixel_at(own, 0, 50), red);
    EXPECT_TRUE(box_texts().empty());
}

TEST_F(DrawEntries, TextsShowOnlyWhenTheCellShowsThem)
{
    CellView* top = add_cell("top");
    top->cell.add_rect(Rect(0, 0, 200, 200), 1);
    std::string text = "PAD";
    top->cell.add_text(Point(20, 100), text, 1);
    FileParams& params = register_file({{1, 0x0000ff}});
    params.cell_params("top").ShowTexts = false;
    const auto off = top->draw_texts(unit_view(), window, {1, 2}, 0, false);
    ASSERT_EQ(off.size(), 2u);
    EXPECT_TRUE(test::all_white(off.at(1)));
    params.cell_params("top").ShowTexts = true;
    const auto on = top->draw_texts(unit_view(), window, {1, 2}, 0, false);
    EXPECT_EQ(pixel_at(on.at(1), 19, 99), red); // the anchor marker
    EXPECT_FALSE(test::all_white(on.at(1)));
    EXPECT_TRUE(test::all_white(on.at(2)));
    EXPECT_TRUE(box_texts().empty());
}

TEST_F(DrawEntries, OutlinesFrameThePlacementsNotTheCell)
{
    CellView* leaf = add_cell("leaf");
    leaf->cell.add_rect(Rect(0, 0, 50, 50), 1);
    CellView* top = add_cell("top");
    top->add_instance(Point(100, 100), "leaf");
    register_file({{1, 0x0000ff}});
    const util::Bitmap frames = top->draw_outlines(unit_view(), window, 0, true);
    // The dotted frame runs along pixel row 50 from column 100 to 150.
    int dots = 0;
    for (int x = 100; x <= 150; ++x)
        dots += pixel_at(frames, x, 50) != white;
    EXPECT_GT(dots, 10);
    EXPECT_LT(dots, 51);
    EXPECT_EQ(pixel_at(frames, 125, 75), white);
    EXPECT_TRUE(test::all_white(leaf->draw_outlines(unit_view(), window, 3, true)));
    EXPECT_TRUE(box_texts().empty());
}

TEST_F(DrawEntries, TheCompositeShowsOwnShapesAndFramesOfDirectPlacementsOnly)
{
    // top places mid, which has a square of its own and places leaf at
    // (60, 40): mid's frame is (0, 0)-(110, 90), leaf's (60, 40)-(110, 90).
    CellView* leaf = add_cell("leaf");
    leaf->cell.add_rect(Rect(0, 0, 50, 50), 2);
    CellView* mid = add_cell("mid");
    mid->cell.add_rect(Rect(0, 0, 20, 20), 1);
    mid->add_instance(Point(60, 40), "leaf");
    CellView* top = add_cell("top");
    top->cell.add_rect(Rect(150, 150, 190, 190), 1);
    top->add_instance(Point(0, 0), "mid");
    register_file({{1, 0x0000ff}, {2, 0x00ff00}});
    const util::Bitmap c = top->draw_composite(unit_view(), 200, 200, FillMode::outlines);
    EXPECT_EQ(pixel_at(c, 150, 30), red);   // top's own square
    EXPECT_EQ(pixel_at(c, 20, 190), white); // mid's square is one level down
    int mid_frame = 0, leaf_frame = 0;
    for (int x = 0; x <= 50; ++x)
        mid_frame += pixel_at(c, x, 110) != white;
    for (int y = 115; y <= 155; ++y)
        leaf_frame += pixel_at(c, 60, y) != white;
    EXPECT_GT(mid_frame, 10);
    EXPECT_EQ(leaf_frame, 0);
    EXPECT_TRUE(box_texts().empty());
}

} // namespace
} // namespace TD::Lithoscan
