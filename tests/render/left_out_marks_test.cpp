// What the level-of-detail rules leave out still shows: shapes below the
// size limit as the pixels they fall on, small placements and the
// placements of small dense cells as their boxes on the layers held below
// them, in every entry that draws a view. And nothing shows where nothing
// is.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "model/walk.h"
#include "platform/gui/bitmap.h"
#include "project/cell_params.h"
#include "project/layer_params.h"
#include "render/canvas_proxy.h"
#include "render/canvas_transform.h"
#include "render/cell_walks.h"
#include "render/pixel_marks.h"
#include "tests/render/render_fixture.h"
#include "tests/render/walk_recorder.h"

namespace TD::Lithoscan {
namespace {

using walktest::triangle;

using test::all_white;
using test::pixel_at;

constexpr QRgb red = 0xffff0000, white = 0xffffffff;

// Scale 1000 with layout (0, 200000) at pixel (0, 0): layout (x, y) is
// pixel (x / 1000, 200 - y / 1000). Level 4 gives c = 4000: shapes below
// 2000 units (speed) or 500 (detail) are left out by the layer walk.
CanvasTransform kilo_view()
{
    CanvasTransform view(1000.0);
    view.origin = {0, -200000};
    return view;
}
const Rect window(0, 0, 200, 200);

// Tiny shapes at three spots of a cell: a rectangle inside a tile, one
// crossing a tile border and a triangle; all far below a pixel.
void add_tiny_shapes(Cell& cell, unsigned key)
{
    cell.add_rect(Rect(100000, 150000, 100010, 150010), key);
    cell.add_rect(Rect(65530, 20000, 65540, 20010), key);
    cell.add_polygon(triangle(150000, 50000, 10), key);
}

struct Placing {
    const char* name;
    // 0: the top cell's own shapes; 1: placed by offset; 2: placed with
    // the matrix as well.
    int placed;
    Transform matrix;
    Point offset;
    // Where the three spots land in the top cell's frame.
    std::vector<Point> spots;
};

class LeftOutMarks : public test::RenderFixture {
protected:
    bool inked(const util::Bitmap& b, const Point& layout) const
    {
        const Point p = kilo_view().to_pixel(layout);
        return pixel_at(b, p.x, p.y) == red;
    }
};

TEST_F(LeftOutMarks, ShapesBelowTheLimitInkThePixelsTheyFallOn)
{
    const std::vector<Placing> cases = {
        {"own shapes", 0, Transform(1, 0, 0, 1), Point(0, 0), {{100005, 150005}, {65535, 20005}, {150002, 50002}}},
        {"placed by offset", 1, Transform(1, 0, 0, 1), Point(10000, 5000),
         {{110005, 155005}, {75535, 25005}, {160002, 55002}}},
        {"placed turned by 90 degrees", 2, Transform(0, -1, 1, 0), Point(190000, 0),
         {{39995, 100005}, {169995, 65535}, {139998, 150002}}},
    };
    CellView* leaf = add_cell("leaf");
    add_tiny_shapes(leaf->cell, 1);
    // Far corners on another layer make the leaf large enough to enter.
    leaf->cell.add_rect(Rect(0, 0, 10, 10), 2);
    leaf->cell.add_rect(Rect(170000, 170000, 170010, 170010), 2);
    register_file({{1, 0x0000ff}, {2, 0x00ff00}});
    for (const Placing& p : cases) {
        SCOPED_TRACE(p.name);
        CellView* top = add_cell(std::string("top ") + p.name);
        if (p.placed == 0)
            add_tiny_shapes(top->cell, 1);
        else if (p.placed == 1)
            top->add_instance(p.offset, "leaf");
        else
            top->add_instance(p.offset, "leaf", p.matrix);
        for (const bool speed : {true, false}) {
            SCOPED_TRACE(speed ? "prefer speed" : "prefer detail");
            top->cell.prefer_speed = speed;
            const auto bitmaps = top->draw_layers(kilo_view(), window, {1}, 5, FillMode::solid, false);
            ASSERT_EQ(bitmaps.size(), 1u);
            const util::Bitmap& b = bitmaps.at(1);
            for (const Point& spot : p.spots)
                EXPECT_TRUE(inked(b, spot)) << spot.x << " " << spot.y;
            // Only there: a mark covers the pixel a shape falls on, not
            // the space between shapes.
            int ink = 0;
            for (int y = 0; y < 200; ++y)
                for (int x = 0; x < 200; ++x)
                    ink += pixel_at(b, x, y) != white;
            EXPECT_GE(ink, 3);
            EXPECT_LE(ink, 3 * 4);
        }
    }
    EXPECT_TRUE(box_texts().empty());
}

TEST_F(LeftOutMarks, MarksAddInkAndNeverEraseTheShapesDrawnBefore)
{
    // Pattern fill: a 20-pixel square whose solid border the marks of a
    // field of tiny squares around it cover; the marks come after it.
    CellView* alone = add_cell("alone");
    CellView* field = add_cell("field");
    for (CellView* v : {alone, field}) {
        v->cell.add_rect(Rect(50000, 50000, 70000, 70000), 1);
        v->cell.add_rect(Rect(0, 0, 10, 10), 1); // the same box for both
        v->cell.add_rect(Rect(190000, 190000, 190010, 190010), 1);
    }
    for (int x = 40000; x < 80000; x += 500)
        for (int y = 40000; y < 80000; y += 500)
            field->cell.add_rect(Rect(x, y, x + 10, y + 10), 1);
    register_file({{1, 0x0000ff}});
    const util::Bitmap before = alone->draw_layers(kilo_view(), window, {1}, 0, FillMode::pattern, false).at(1);
    const util::Bitmap after = field->draw_layers(kilo_view(), window, {1}, 0, FillMode::pattern, false).at(1);
    int kept = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            if (pixel_at(before, x, y) != white) {
                EXPECT_NE(pixel_at(after, x, y), white) << x << " " << y;
                ++kept;
            }
    EXPECT_GE(kept, 4 * 20);
    // The field around the square is inked too (in the pattern).
    int field_ink = 0;
    for (int y = 151; y < 159; ++y)
        for (int x = 41; x < 49; ++x)
            field_ink += pixel_at(after, x, y) != white;
    EXPECT_GT(field_ink, 0);
}

// A leaf on layer 2 only, placed 20 times in a dense cell of 4780 x 5000
// units that has 60 rectangles of its own on layer 1; the top places the
// dense cell and holds a long rectangle on layer 3.
class DenseCell : public LeftOutMarks {
protected:
    void SetUp() override
    {
        leaf = add_cell("leaf");
        leaf->cell.add_rect(Rect(0, 0, 100, 100), 2);
        dense = add_cell("dense");
        for (int i = 0; i < 60; ++i)
            dense->cell.add_rect(Rect(i * 80, 0, i * 80 + 60, 5000), 1);
        for (int i = 0; i < 20; ++i)
            dense->add_instance(Point(i * 240, 2000), "leaf");
        top = add_cell("top");
        top->add_instance(Point(100000, 100000), "dense");
        top->cell.add_rect(Rect(0, 0, 190000, 3000), 3);
        register_file({{1, 0x0000ff}, {2, 0x0000ff}, {3, 0x0000ff}, {4, 0x0000ff}});
    }

    CellView* leaf = nullptr;
    CellView* dense = nullptr;
    CellView* top = nullptr;
};

TEST_F(DenseCell, ASkippedDenseCellDrawsItsBoxOnTheLayersBelowItAndNowhereElse)
{
    // Speed: the dense cell is smaller than 2c = 8000 with more than ten
    // shapes a requested layer (60 / 4), so its placements are skipped.
    top->cell.prefer_speed = true;
    const auto bitmaps = top->draw_layers(kilo_view(), window, {1, 2, 3, 4}, 5, FillMode::solid, false);
    const Point inside(101000, 101000), beside(110000, 110000);
    // Layer 2 is held only below the dense cell: its box stands for it.
    EXPECT_TRUE(inked(bitmaps.at(2), inside));
    EXPECT_TRUE(inked(bitmaps.at(2), Point(104700, 104900)));
    EXPECT_FALSE(inked(bitmaps.at(2), beside));
    EXPECT_FALSE(inked(bitmaps.at(2), Point(50000, 1000)));
    // The dense cell's own layer is drawn as it is; layer 3 is not below
    // it and layer 4 is nowhere: no mark on either.
    EXPECT_TRUE(inked(bitmaps.at(1), inside));
    EXPECT_FALSE(inked(bitmaps.at(3), inside));
    EXPECT_TRUE(inked(bitmaps.at(3), Point(50000, 1000)));
    EXPECT_TRUE(all_white(bitmaps.at(4)));

    // Detail: the leaves are drawn (or marked) one by one.
    top->cell.prefer_speed = false;
    const auto detail = top->draw_layers(kilo_view(), window, {2}, 5, FillMode::solid, false);
    EXPECT_TRUE(inked(detail.at(2), Point(100050, 102050)));
    EXPECT_FALSE(inked(detail.at(2), Point(101000, 104900)));

    // A layer set that holds nothing below or beside the cell draws nothing.
    EXPECT_TRUE(all_white(top->draw_layers(kilo_view(), window, {4}, 5, FillMode::solid, false).at(4)));
    EXPECT_TRUE(box_texts().empty());
}

TEST_F(DenseCell, APlacementTooSmallToEnterIsMarkedOnTheLayersItsCellHolds)
{
    // Scale 10000: c = 40000 at level 4, so the placed 5000-unit cell is
    // skipped in speed mode before it is entered.
    CanvasTransform view(10000.0);
    view.origin = {0, -2000000};
    top->cell.prefer_speed = true;
    const auto bitmaps = top->draw_layers(view, window, {1, 2, 3, 4}, 5, FillMode::solid, false);
    const Point spot = view.to_pixel(Point(102500, 102500));
    EXPECT_EQ(pixel_at(bitmaps.at(1), spot.x, spot.y), red);
    EXPECT_EQ(pixel_at(bitmaps.at(2), spot.x, spot.y), red);
    EXPECT_EQ(pixel_at(bitmaps.at(3), spot.x, spot.y), white);
    EXPECT_TRUE(all_white(bitmaps.at(4)));
    // With a depth of 0 the placements are left out by choice: no mark.
    const auto own = top->draw_layers(view, window, {2}, 0, FillMode::solid, false);
    EXPECT_TRUE(all_white(own.at(2)));
}

TEST_F(DenseCell, TheSingleLayerPathMarksCellsTooSmallToEnter)
{
    // c = 4000 at scale 1000: the dense cell (5000 units) is entered, the
    // leaves (100 units) are too small to be entered but hold no placements.
    const util::Bitmap two = top->draw_layer(kilo_view(), window, 2, 5, FillMode::solid);
    EXPECT_TRUE(inked(two, Point(100050, 102050)));
    // Scale 10000: the dense cell is no larger than c = 40000 and is not
    // entered; it marks its box on layer 2, which is held below it.
    CanvasTransform far(10000.0);
    far.origin = {0, -2000000};
    const Point spot = far.to_pixel(Point(102500, 102500));
    EXPECT_EQ(pixel_at(top->draw_layer(far, window, 2, 5, FillMode::solid), spot.x, spot.y), red);
    EXPECT_TRUE(all_white(top->draw_layer(far, window, 4, 5, FillMode::solid)));
}

TEST(LeftOutWalks, TheSingleLayerWalkMarksWhatItLeavesOutOnlyForOutputsThatWantIt)
{
    Cell child("child");
    child.add_rect(Rect(0, 0, 2, 2), 1);
    Cell top("top");
    top.add_polygon(triangle(0, 0, 10), 2);
    top.add_instance(Instance<Cell*>({3, 3}, &child));
    const Rect everywhere(-1000, -1000, 1000, 1000);
    auto lines = [&](auto out, unsigned key) {
        draw_layer_rects(top, out, everywhere, key, 10, 5);
        draw_layer_polygons(top, out, everywhere, key, 10, 5);
        return out.log->lines;
    };
    using Lines = std::vector<std::string>;
    // The top cell is exactly c wide: its placement is not entered, and
    // its box stands for layer 1 below it; a layer of polygons alone no
    // larger than c is its box.
    EXPECT_EQ(lines(walktest::MarkingRecorder{}, 1), Lines{"mark (0 0, 10 10)"});
    EXPECT_EQ(lines(walktest::MarkingRecorder{}, 2), Lines{"mark (0 0, 10 10)"});
    EXPECT_EQ(lines(walktest::MarkingRecorder{}, 3), Lines{});
    EXPECT_EQ(lines(walktest::Recorder{}, 1), Lines{});
}

TEST(LeftOutWalks, TheLevelOfDetailWalkGathersRunsOfTinyShapesIntoFewMarks)
{
    // c = 100, prefer detail: layer threshold 50, shapes up to 12 units
    // wide are left out; a run of touching 10-unit squares is one mark, a
    // square 50 units away another.
    Cell cell("top");
    cell.prefer_speed = false;
    for (int i = 0; i < 5; ++i)
        cell.add_rect(Rect(i * 10, 0, i * 10 + 10, 10), 1);
    cell.add_rect(Rect(100, 0, 110, 10), 1);
    cell.add_rect(Rect(0, 100000, 1000, 101000), 1); // keeps the layer large
    walktest::MarkingRecorder marking;
    cell.walk(marking, Rect(-1000, -1000, 200000, 200000), LayerSet{1}, 100, 0, 1);
    EXPECT_EQ(marking.log->sorted(), (std::vector<std::string>{"mark (0 0, 50 10)", "mark (100 0, 110 10)",
                                                               "rect (0 100000, 1000 101000)"}));
    // The export and the searches see no marks.
    walktest::Recorder plain;
    cell.walk(plain, Rect(-1000, -1000, 200000, 200000), LayerSet{1}, 100, 0, 1);
    EXPECT_EQ(plain.log->lines, std::vector<std::string>{"rect (0 100000, 1000 101000)"});
}

TEST(LeftOutWalks, EveryRuleThatDrawsCoarserSaysSoAndAWalkInFullDetailSaysNothing)
{
    // c = 100, prefer detail: layer threshold 50, shapes up to 12 units
    // wide left out. A large square far away keeps the layer large.
    const Rect far_square(0, 100000, 1000, 101000);
    struct Case {
        const char* name;
        std::vector<Rect> rects;
        bool coarse, marked;
    };
    std::vector<Rect> crowded; // 600 squares of 20 in a layer of 400 x 400
    for (int i = 0; i < 600; ++i)
        crowded.emplace_back(i % 20 * 20, i / 20 % 20 * 20, i % 20 * 20 + 20, i / 20 % 20 * 20 + 20);
    const Case cases[] = {
        {"shapes all larger than the threshold", {far_square, Rect(0, 0, 60, 60), Rect(65530, 0, 65600, 70)}, false,
         false},
        {"a layer smaller than the threshold, as its box", {Rect(0, 0, 40, 40)}, true, false},
        {"a tile no larger than the threshold, as its box", {far_square, Rect(200000, 0, 200030, 30)}, true, false},
        {"a shape below a quarter of it, marked", {far_square, Rect(0, 0, 60, 60), Rect(100, 0, 110, 10)}, false,
         true},
        {"a small layer's list ended by the stop rule", crowded, true, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Cell cell("top");
        cell.prefer_speed = false;
        for (const Rect& r : k.rects)
            cell.add_rect(r, 1);
        walktest::MarkingRecorder marking;
        cell.walk(marking, Rect(-1000, -1000, 300000, 300000), LayerSet{1}, 100, 0, 1);
        EXPECT_EQ(marking.log->coarse > 0, k.coarse);
        const auto& lines = marking.log->lines;
        EXPECT_EQ(std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("mark", 0) == 0; }),
                  k.marked);
    }
}

TEST(LeftOutWalks, PlacementsSharedOutOverThreadsLeaveOutAndMarkWhatAnInlineWalkDoes)
{
    // TOP places BANK once, BANK places ARRAY once; ARRAY holds 3000 leaves
    // of 60 rectangles, each followed by two tiny cells, and with prefer
    // speed at c = 1000 the tiny ones are left out in runs. The shared walk
    // gathers and marks on one thread, in list order, and only enters on
    // others: the same lines, marks included.
    struct Layout {
        Cell leaf{"LEAF"}, tiny{"TINY"}, array{"ARRAY"}, bank{"BANK"}, top{"TOP"};
        Layout()
        {
            for (int i = 0; i < 60; ++i)
                leaf.add_rect(Rect(i * 300, 0, i * 300 + 200, 2000), 1);
            tiny.add_rect(Rect(0, 0, 10, 10), 1);
            for (int i = 0; i < 3000; ++i) {
                const Point p((i % 60) * 20000, (i / 60) * 3000);
                array.add_instance(Instance<Cell*>(p, &leaf));
                array.add_instance(Instance<Cell*>({p.x + 18200, p.y}, &tiny));
                array.add_instance(Instance<Cell*, Transform>({p.x + 18200, p.y + 2500}, &tiny, {0, 1, 1, 0}));
            }
            bank.add_instance(Instance<Cell*>({0, 0}, &array));
            top.add_instance(Instance<Cell*>({0, 0}, &bank));
        }
    };
    Layout one_thread, four_threads;
    walktest::MarkingRecorder inline_walk, shared_walk;
    const Rect everywhere(-1000, -1000, 2000000, 1000000);
    one_thread.top.walk(inline_walk, everywhere, LayerSet{1}, 1000, unsigned(-1), 1);
    four_threads.top.walk(shared_walk, everywhere, LayerSet{1}, 1000, unsigned(-1), 4);
    const std::vector<std::string> lines = inline_walk.log->sorted();
    ASSERT_GT(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("mark"); }),
              0);
    EXPECT_EQ(lines, shared_walk.log->sorted());
}

TEST(PixelMarksGrid, RunsCoverExactlyTheMarkedPixelsOnce)
{
    struct Case {
        const char* name;
        int width, height;
        std::vector<std::array<int, 4>> marks; // left, top, right, bottom
    };
    const std::vector<Case> cases = {
        {"nothing", 10, 10, {}},
        {"one pixel", 10, 10, {{3, 4, 4, 5}}},
        {"a block across words", 130, 5, {{60, 1, 70, 4}}},
        {"clipped far outside", 70, 6, {{-2000000000, -5, 2000000000, 2}, {65, 4, 900, 900}}},
        {"steps", 20, 8, {{0, 0, 5, 3}, {2, 2, 9, 6}, {7, 5, 20, 8}}},
        {"nothing inside", 8, 8, {{8, 0, 20, 8}, {0, -3, 8, 0}}},
        {"runs to the edge across words", 130, 3, {{0, 0, 130, 1}, {64, 1, 128, 2}, {63, 2, 65, 3}, {129, 2, 130, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PixelMarks grid(c.width, c.height);
        std::set<std::pair<int, int>> expected;
        for (const auto& [l, t, r, b] : c.marks) {
            grid.set(l, t, r, b);
            for (int y = std::max(t, 0); y < std::min(b, c.height); ++y)
                for (int x = std::max(l, 0); x < std::min(r, c.width); ++x)
                    expected.insert({x, y});
        }
        std::multiset<std::pair<int, int>> covered;
        for (const PixelRect& q : grid.rects()) {
            ASSERT_LT(q.left, q.right);
            ASSERT_LT(q.top, q.bottom);
            for (int y = q.top; y < q.bottom; ++y)
                for (int x = q.left; x < q.right; ++x)
                    covered.insert({x, y});
        }
        const std::set<std::pair<int, int>> distinct(covered.begin(), covered.end());
        EXPECT_EQ(distinct, expected);
        EXPECT_EQ(covered.size(), expected.size()); // no pixel twice
        // The runs of the rows, each whole: its ends are unmarked.
        std::multiset<std::pair<int, int>> in_runs;
        int last_row = -1;
        grid.for_each_run([&](int y, int x0, int x1) {
            ASSERT_LT(x0, x1);
            EXPECT_GE(y, last_row);
            last_row = y;
            EXPECT_FALSE(expected.contains({x0 - 1, y}));
            EXPECT_FALSE(expected.contains({x1, y}));
            for (int x = x0; x < x1; ++x)
                in_runs.insert({x, y});
        });
        const std::set<std::pair<int, int>> distinct_runs(in_runs.begin(), in_runs.end());
        EXPECT_EQ(distinct_runs, expected);
        EXPECT_EQ(in_runs.size(), expected.size());
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                EXPECT_EQ(grid.test(x, y), expected.contains({x, y}));
        grid.clear();
        EXPECT_TRUE(grid.rects().empty());
    }
    // A block is one rectangle, not one per row.
    PixelMarks block(100, 100);
    block.set(10, 10, 90, 90);
    EXPECT_EQ(block.rects().size(), 1u);
}

// In solid fill the marks are ANDed into the picture run by run; in the
// other modes they are drawn as the rectangles of the runs. Either way a
// marked pixel is ANDed with the layer's colour (solid) and nothing else
// changes: checked on a picture of mixed words, so that an AND, a copy and
// a pixel too many or too few all show.
TEST(PixelMarksGrid, SolidMarksAndTheLayerColourIntoExactlyTheMarkedPixels)
{
    constexpr int w = 150, h = 40;
    const LayerParams layer(1, "m1", 0x00c08040, 0, 0, 0); // 0x00BBGGRR
    const CellParams cell("top");
    platform::TBitmap bitmap;
    bitmap.SetSize(w, h);
    QImage& picture = bitmap.Image();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            picture.setPixel(x, y, 0xff000000u | static_cast<std::uint32_t>(x * 7919 + y * 104729) * 2654435761u >> 8);
    const QImage before = picture.copy();
    const std::vector<Rect> marks = {Rect(0, 0, 3, 2), Rect(60, 5, 70, 9), Rect(62, 7, 140, 8), Rect(149, 39, 149, 39),
                                     Rect(-50, 20, 10, 21), Rect(63, 30, 128, 30)};
    {
        // One layout unit a pixel, layout y = -pixel row.
        CanvasTransform view(1.0);
        CanvasProxy proxy(bitmap.Canvas(), cell, layer, view, FillMode::solid);
        proxy.gather_marks(w, h);
        for (const Rect& r : marks)
            proxy.markRect(Rect(r.x0, -r.y1, r.x1, -r.y0));
        proxy.flush();
    }
    std::set<std::pair<int, int>> marked;
    for (const Rect& r : marks)
        for (int y = std::max(r.y0, 0); y <= std::min(r.y1, h - 1); ++y)
            for (int x = std::max(r.x0, 0); x <= std::min(r.x1, w - 1); ++x)
                marked.insert({x, y});
    const QRgb ink = 0xff4080c0;
    int wrong = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const QRgb want = marked.contains({x, y}) ? (before.pixel(x, y) & ink) : before.pixel(x, y);
            wrong += picture.pixel(x, y) != want;
        }
    EXPECT_EQ(wrong, 0);
}

} // namespace
} // namespace TD::Lithoscan
