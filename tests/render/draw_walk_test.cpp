// The multi-layer walk drawing through proxies on recording canvases: the
// level-of-detail rules at their boundaries, placements in the right
// places, the pool split, and a failing canvas inside a work item.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <future>
#include <set>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "project/cell_params.h"
#include "project/layer_params.h"
#include "model/walk.h"
#include "platform/gui/recording_canvas.h"
#include "render/canvas_proxy.h"
#include "render/draw_outputs.h"
#include "util/thread_pool.h"

namespace TD::Lithoscan {
namespace {

using platform::RecordingCanvas;

// One recording canvas and proxy per key, scale 1, origin 0: a layout
// point (x, y) is pixel (x, -y).
struct Canvases {
    std::map<unsigned, std::unique_ptr<RecordingCanvas>> canvases;
    std::vector<std::unique_ptr<CanvasProxy>> proxies;
    CanvasMap map;
    CellParams cell{"top"};

    explicit Canvases(const LayerSet& keys, int fill = 1)
    {
        for (unsigned key : keys) {
            auto canvas = std::make_unique<RecordingCanvas>();
            proxies.push_back(std::make_unique<CanvasProxy>(canvas.get(), cell, LayerParams(key, ""),
                                                            CanvasTransform(1.0), static_cast<FillMode>(fill)));
            map[key] = proxies.back().get();
            canvases[key] = std::move(canvas);
        }
    }
    // "Rectangle l t r b" and "Polygon x y ..." lines of one key, sorted.
    std::vector<std::string> lines(unsigned key) const
    {
        std::vector<std::string> out;
        for (const auto& call : canvases.at(key)->calls()) {
            std::string s = call.name;
            for (int a : call.args)
                s += " " + std::to_string(a);
            out.push_back(s);
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    std::size_t count(unsigned key) const { return canvases.at(key)->calls().size(); }
};

const Rect everywhere(-1000000, -1000000, 1000000, 1000000);

void draw(const Cell& cell, Canvases& c, const LayerSet& layers, unsigned threshold, int depth, unsigned budget,
          const Rect& window = everywhere)
{
    CanvasMap* map = &c.map;
    cell.for_each_shape(map, window, layers, threshold, depth, budget);
    for (const auto& proxy : c.proxies)
        proxy->flush();
}

TEST(DrawWalk, WholeLayerBoxIsStrictTileBoxIsNot)
{
    // With prefer_speed off the layer threshold c' is c / 2.
    Cell crossing("crossing");
    crossing.prefer_speed = false;
    crossing.add_rect(Rect(65530, 0, 65534, 4), 1);   // one tile
    crossing.add_rect(Rect(65535, 0, 65537, 1), 1);   // crossing: layer box 7 wide
    Canvases c({1});
    draw(crossing, c, {1}, 14, 0, 1);
    EXPECT_GT(c.count(1), 1u); // exactly c' = 7 wide: not one box
    Canvases c2({1});
    draw(crossing, c2, {1}, 16, 0, 1); // c' = 8 > 7: the whole layer as its box
    EXPECT_EQ(c2.lines(1), std::vector<std::string>{"Rectangle 65530 -4 65538 1"});

    Cell tiles("tiles");
    tiles.prefer_speed = false;
    tiles.add_rect(Rect(0, 0, 3, 5), 1);
    tiles.add_rect(Rect(2, 0, 5, 2), 1);
    Canvases c3({1});
    draw(tiles, c3, {1}, 10, 0, 1); // tile 5 x 5 <= c' = 5: one box
    EXPECT_EQ(c3.lines(1), std::vector<std::string>{"Rectangle 0 -5 6 1"});
    Canvases c4({1});
    draw(tiles, c4, {1}, 9, 0, 1); // c' = 4: the rectangles, each above q = 1
    EXPECT_EQ(c4.count(1), 2u);
}

TEST(DrawWalk, ShapesNotAboveAQuarterOfTheThresholdAreLeftOutButMarked)
{
    Cell cell("top");
    cell.prefer_speed = false;
    cell.add_rect(Rect(0, 0, 100000, 10), 1); // crossing, keeps the layer large
    cell.add_rect(Rect(70000, 0, 70005, 5), 1); // 5 x 5
    cell.add_rect(Rect(70010, 0, 70016, 4), 1); // 6 wide
    cell.add_rect(Rect(70000, 100, 70100, 200), 1); // makes the tile large
    // c = 40: c' = 20, q = 5: only sides above 5 pass; the 5 x 5 square
    // is marked instead, which a proxy without a mark grid draws as the
    // pixels it covers (5 x 5 units are 5 x 5 pixels here).
    Canvases c({1});
    draw(cell, c, {1}, 40, 0, 1);
    EXPECT_EQ(c.lines(1), (std::vector<std::string>{"Rectangle 0 -10 100001 1", "Rectangle 70000 -200 70101 -99",
                                                    "Rectangle 70000 -5 70006 1", "Rectangle 70010 -4 70017 1"}));
    // With a threshold that leaves out both small squares, the two,
    // 5 units apart, are one mark.
    Canvases coarse({1});
    draw(cell, coarse, {1}, 48, 0, 1);
    EXPECT_EQ(coarse.lines(1), (std::vector<std::string>{"Rectangle 0 -10 100001 1", "Rectangle 70000 -200 70101 -99",
                                                         "Rectangle 70000 -5 70017 1"}));
    // Without the large rectangle the tile, 16 x 5 <= c', is one box.
    Cell small("small");
    small.prefer_speed = false;
    small.add_rect(Rect(0, 0, 100000, 10), 1);
    small.add_rect(Rect(70000, 0, 70005, 5), 1);
    small.add_rect(Rect(70010, 0, 70016, 4), 1);
    Canvases c2({1});
    draw(small, c2, {1}, 40, 0, 1);
    EXPECT_EQ(c2.lines(1), (std::vector<std::string>{"Rectangle 0 -10 100001 1", "Rectangle 70000 -5 70017 1"}));
}

TEST(DrawWalk, StopSumsEndPolygonAndRectangleListsOfSmallLayers)
{
    // Polygons of half perimeter 20 in a layer of half perimeter S = 40,
    // with c' large enough that S < 20c': polygons stop once their sum
    // passes 5S = 200, that is after 11.
    Cell cell("top");
    cell.prefer_speed = false;
    for (int i = 0; i < 30; ++i) {
        Poly p;
        p.push_back({i % 10, 0});
        p.push_back({i % 10 + 10, 0});
        p.push_back({i % 10, 10});
        cell.add_polygon(p, 1);
    }
    cell.add_rect(Rect(0, 0, 20, 20), 2);
    Canvases c({1});
    // c = 10: c' = 5 < box 20 x 10 (no whole box), q = 1; S = 30 < 100.
    draw(cell, c, {1}, 10, 0, 1);
    // S = 20 + 10 = 30: sum passes 150 at the 8th polygon (8 x 20 = 160).
    EXPECT_EQ(c.count(1), 8u);
    // Once S >= 20c' the lists never stop.
    Canvases all({1});
    draw(cell, all, {1}, 2, 0, 1);
    EXPECT_EQ(all.count(1), 30u);
}

TEST(DrawWalk, CrossingRectanglesStopAtTenTimesTheLayerSize)
{
    // c = 20, prefer_speed off: c' = 10, q = 2. The layer box is 100 x 10,
    // S = 110 < 20c'. The long rectangle adds 102, each small one 20: the
    // list stops once the sum passes 1100, after the 50th small one.
    Cell cell("top");
    cell.prefer_speed = false;
    cell.add_rect(Rect(65500, 0, 65600, 2), 1);
    for (int i = 0; i < 100; ++i)
        cell.add_rect(Rect(65530, 0, 65540, 10), 1);
    Canvases c({1});
    draw(cell, c, {1}, 20, 0, 1);
    EXPECT_EQ(c.count(1), 51u);
    // c = 10 (c' = 5, S >= 20c'): no stop.
    Canvases all({1});
    draw(cell, all, {1}, 10, 0, 1);
    EXPECT_EQ(all.count(1), 101u);
}

TEST(DrawWalk, TileRectanglesStopAtFifteenTimesTheLayerSizeOnlyWhenAllTilesAreScanned)
{
    // One tile of a long rectangle (102) and small ones (20 each): the scan
    // stops once the sum passes 15 x 110 = 1650, after the 78th small one.
    Cell cell("top");
    cell.prefer_speed = false;
    cell.add_rect(Rect(0, 0, 100, 2), 1);
    for (int i = 0; i < 200; ++i)
        cell.add_rect(Rect(0, 0, 10, 10), 1);
    Canvases c({1});
    draw(cell, c, {1}, 20, 0, 1);
    EXPECT_EQ(c.count(1), 79u);

    // Twenty more tiles holding texts only (no box): a window on the first
    // tile now covers fewer positions than half the tiles, so the tiles are
    // looked up one by one, which keeps no sum.
    for (int i = 1; i <= 20; ++i) {
        std::string text = "t";
        cell.add_text(Point(i * 65536 + 5, 5), text, 1);
    }
    Canvases looked_up({1});
    draw(cell, looked_up, {1}, 20, 0, 1, Rect(-5, -5, 200, 200));
    EXPECT_EQ(looked_up.count(1), 201u);
}

TEST(DrawWalk, TheDenseCellLimitTwoCSquaredIsExactPast32Bits)
{
    // c = 50000: 2c^2 = 5e9 (2^32 wraps it to 705032704). A 900000-unit
    // square cell with 809 rectangles on layer 1 and one placement, drawn
    // for layers 1 and 2: e = 809 / 2 = 404, G = 900000 < 20c and
    // W H / (e + n) = 2e9, below 5e9 but above the wrapped value.
    Cell child("child");
    child.add_rect(Rect(0, 0, 400000, 400000), 2);
    for (bool speed : {true, false}) {
        Cell top("top");
        top.prefer_speed = speed;
        top.add_rect(Rect(0, 0, 900000, 900000), 1);
        for (int i = 0; i < 808; ++i)
            top.add_rect(Rect(i * 10, 0, i * 10 + 5, 5), 1);
        top.add_instance(Instance<Cell*>({100000, 100000}, &child));
        Canvases c({1, 2});
        draw(top, c, {1, 2}, 50000, 1, 1);
        // The placed cell's layer 2 shows only when the cell is entered;
        // when its placements are skipped the cell's box stands for it.
        EXPECT_EQ(c.lines(2), std::vector<std::string>{speed ? "Rectangle 0 -900000 900001 1"
                                                             : "Rectangle 100000 -500000 500001 -99999"})
            << speed;
    }
}

// Nested, rotated, mirrored and magnified placements, each holding one
// rectangle (0, 0, 4, 2) of layer 1.
struct Hierarchy {
    Cell leaf{"leaf"}, mid{"mid"}, top{"top"};
    Hierarchy(int copies)
    {
        leaf.add_rect(Rect(0, 0, 4, 2), 1);
        mid.add_instance(Instance<Cell*>({10, 0}, &leaf));
        mid.add_instance(Instance<Cell*, Transform>({0, 50}, &leaf, Transform(0, -1, 1, 0)));
        for (int i = 0; i < copies; ++i) {
            top.add_instance(Instance<Cell*>({0, 5 + 100 * i}, &mid));
            top.add_instance(Instance<Cell*, Transform>({1000, 100 * i}, &mid, Transform(1, 0, 0, -1)));
            top.add_instance(Instance<Cell*, Transform>({2000, 100 * i}, &mid, Transform(2, 0, 0, 2)));
        }
        for (Cell* c : {&leaf, &mid, &top})
            c->prefer_speed = false;
    }
};

TEST(DrawWalk, PlacementsComposeOffsetsAndMatricesExactly)
{
    Hierarchy h(1);
    Canvases c({1});
    draw(h.top, c, {1}, 0, -1, 1);
    std::vector<std::string> expected{
                              // (10, 5) + rect: x 10..14, y 5..7
                              "Rectangle 10 -7 15 -4",
                              // quarter turn at (0, 55): (-2..0, 55..59)
                              "Rectangle -2 -59 1 -54",
                              // mirrored mid at 1000: plain leaf at (1010, 0), y flipped to -2..0
                              "Rectangle 1010 0 1015 3",
                              // mirror x quarter turn (matrix (0, -1, -1, 0)) at (1000, -50):
                              // x 998..1000, y -54..-50
                              "Rectangle 998 50 1001 55",
                              // magnified by 2 at 2000: (2020, 0) 8 x 4
                              "Rectangle 2020 -4 2029 1",
                              // magnified quarter turn at (2000, 100): x 1996..2000, y 100..108
                              "Rectangle 1996 -108 2001 -99",
                          };
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(c.lines(1), expected);
}

TEST(DrawWalk, CollapsedAndEdgeTouchingPlacementsAreNotDrawn)
{
    Cell leaf("leaf");
    leaf.prefer_speed = false;
    leaf.add_rect(Rect(0, 0, 10, 10), 1);
    Cell top("top");
    top.prefer_speed = false;
    top.add_instance(Instance<Cell*, Transform>({50, 50}, &leaf, Transform(0, 0, 0, 0))); // magnification 0
    top.add_instance(Instance<Cell*>({100, 0}, &leaf)); // touches the window's right edge only
    top.add_instance(Instance<Cell*>({0, 0}, &leaf));
    Canvases c({1});
    draw(top, c, {1}, 0, 1, 1, Rect(0, 0, 100, 100));
    EXPECT_EQ(c.lines(1), std::vector<std::string>{"Rectangle 0 -10 11 1"});
}

TEST(DrawWalk, ABudgetOfEightDrawsTheSameCallsAsOne)
{
    Hierarchy h(8); // 24 placements: eight work items
    Canvases one({1}), eight({1});
    draw(h.top, one, {1}, 0, -1, 1);
    draw(h.top, eight, {1}, 0, -1, 8);
    EXPECT_EQ(one.count(1), 24u * 2);
    EXPECT_EQ(eight.lines(1), one.lines(1));
}

TEST(DrawWalk, SixteenPlacementsGoToItemsWhichDrawSmallPlacementsToo)
{
    // With prefer_speed, placements smaller than c both ways are skipped
    // inline, each marked by its placed box, but drawn by the work items.
    // The leaf's box (0, 0, 5, 5) is larger than its layer-1 square.
    Cell leaf("leaf");
    leaf.add_rect(Rect(0, 0, 2, 2), 1);
    leaf.add_rect(Rect(3, 3, 5, 5), 3);
    for (int n : {15, 16}) {
        Cell top("top");
        top.add_rect(Rect(0, 0, 1000, 1000), 2);
        for (int i = 0; i < n; ++i)
            top.add_instance(Instance<Cell*>({i * 60, 0}, &leaf));
        Canvases c({1, 2});
        draw(top, c, {1, 2}, 10, 1, 2);
        std::vector<std::string> expected;
        for (int i = 0; i < n; ++i)
            expected.push_back("Rectangle " + std::to_string(i * 60) + (n == 16 ? " -2 " : " -5 ") +
                               std::to_string(i * 60 + (n == 16 ? 3 : 6)) + " 1");
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(c.lines(1), expected) << n;
    }
}

// Counts the rectangles drawn on the thread that made it.
struct CallerCountingCanvas : RecordingCanvas {
    using RecordingCanvas::RecordingCanvas;
    const std::thread::id caller = std::this_thread::get_id();
    int by_caller = 0; // under the proxies' locks
    void Rectangle(int left, int top, int right, int bottom) override
    {
        if (std::this_thread::get_id() == caller)
            ++by_caller;
        RecordingCanvas::Rectangle(left, top, right, bottom);
    }
    using RecordingCanvas::Rectangle;
};

TEST(DrawWalk, LayersAboveTenThousandShapesWaitForThePool)
{
    // Layer 1 of up to ten thousand shapes is drawn by the calling thread
    // as it walks (its full batches reach the canvas on that thread); one
    // more, and the pool's threads draw it while the caller waits.
    for (int n : {10000, 10001}) {
        Cell top("top");
        top.prefer_speed = false;
        for (int i = 0; i < n; ++i)
            top.add_rect(Rect(i * 4, 0, i * 4 + 2, 2), 1);
        top.add_rect(Rect(0, 10, 3, 13), 2);
        CallerCountingCanvas canvas(100000, 100);
        CellParams cell("top");
        CanvasProxy p1(&canvas, cell, LayerParams(1, "", 0x111111, 0, 0, 0), CanvasTransform(1.0), FillMode::solid);
        CanvasProxy p2(&canvas, cell, LayerParams(2, "", 0x222222, 0, 0, 0), CanvasTransform(1.0), FillMode::solid);
        CanvasMap map{{1, &p1}, {2, &p2}};
        CanvasMap* m = &map;
        top.for_each_shape(m, everywhere, LayerSet{1, 2}, 0, 0, 2);
        EXPECT_EQ(canvas.by_caller > 0, n == 10000) << n;
        p1.flush();
        p2.flush();
        EXPECT_EQ(canvas.calls().size(), static_cast<std::size_t>(n) + 1);
    }
}

TEST(DrawWalk, WhatAWorkItemKeptBackIsDrawnAsTheItemEndsAndNeverTwice)
{
    // Three rectangles per item stay far below a batch: before, they waited
    // for the flush on the calling thread.
    RecordingCanvas canvas;
    CellParams cell("top");
    CanvasProxy proxy(&canvas, cell, LayerParams(1, ""), CanvasTransform(1.0), FillMode::solid);
    {
        util::ThreadPool pool(2);
        for (int k = 0; k < 2; ++k)
            pool.add([&proxy, k] {
                for (int i = 0; i < 3; ++i)
                    proxy.drawRect(Rect(k * 100 + i * 10, 0, k * 100 + i * 10 + 5, 5));
            });
        pool.run();
    }
    EXPECT_EQ(canvas.calls().size(), 6u);
    proxy.flush();
    EXPECT_EQ(canvas.calls().size(), 6u);
}

TEST(DrawWalk, AWorkItemEndingPassesOverProxiesDestroyedSinceItsThreadDrewOnThem)
{
    // Pool threads are kept from one pool to the next, with their slots:
    // those of a proxy destroyed since must not be read (the address
    // sanitizer run catches a read).
    CellParams cell("top");
    for (int round = 0; round < 20; ++round) {
        RecordingCanvas first_canvas, second_canvas;
        {
            CanvasProxy first(&first_canvas, cell, LayerParams(1, ""), CanvasTransform(1.0), FillMode::solid);
            util::ThreadPool pool(2);
            for (int k = 0; k < 2; ++k)
                pool.add([&first, k] { first.drawRect(Rect(k * 10, 0, k * 10 + 5, 5)); });
            pool.run();
        }
        CanvasProxy second(&second_canvas, cell, LayerParams(1, ""), CanvasTransform(1.0), FillMode::solid);
        {
            util::ThreadPool pool(2);
            for (int k = 0; k < 2; ++k)
                pool.add([&second, k] { second.drawRect(Rect(k * 10, 0, k * 10 + 5, 5)); });
            pool.run();
        }
        EXPECT_EQ(first_canvas.calls().size(), 2u);
        EXPECT_EQ(second_canvas.calls().size(), 2u);
    }
}

TEST(DrawWalk, AThreadGoesOnWithTheBatchOfAnEndedThreadItsNumberCameFrom)
{
    // Plain threads keep back until the flush; the second one takes the
    // first one's number, and with it the slot holding its rectangles.
    RecordingCanvas canvas;
    CellParams cell("top");
    CanvasProxy proxy(&canvas, cell, LayerParams(1, ""), CanvasTransform(1.0), FillMode::solid);
    std::thread([&] {
        for (int i = 0; i < 3; ++i)
            proxy.drawRect(Rect(i * 10, 0, i * 10 + 5, 5));
    }).join();
    std::thread([&] {
        for (int i = 3; i < 5; ++i)
            proxy.drawRect(Rect(i * 10, 0, i * 10 + 5, 5));
    }).join();
    EXPECT_EQ(canvas.calls().size(), 0u);
    proxy.flush();
    EXPECT_EQ(canvas.calls().size(), 5u);
    proxy.flush();
    EXPECT_EQ(canvas.calls().size(), 5u);
}

// A canvas whose rectangles fail.
struct FailingCanvas : RecordingCanvas {
    void Rectangle(int, int, int, int) override { throw std::runtime_error("canvas failed"); }
    using RecordingCanvas::Rectangle;
};

TEST(DrawWalk, AFailingCanvasInsideWorkItemsReachesTheCallerOnceAfterAllItemsEnded)
{
    // 1200 placements: each of the eight items keeps back more shapes than
    // one batch holds, so the canvas fails inside the items themselves.
    Hierarchy h(400);
    FailingCanvas canvas;
    CellParams cell("top");
    int caught = 0;
    {
        CanvasProxy proxy(&canvas, cell, LayerParams(1, ""), CanvasTransform(1.0), FillMode::solid);
        CanvasMap map{{1, &proxy}};
        CanvasMap* m = &map;
        try {
            h.top.for_each_shape(m, everywhere, LayerSet{1}, 0, -1, 8);
            proxy.flush();
        } catch (const std::runtime_error& e) {
            ++caught;
            EXPECT_STREQ(e.what(), "canvas failed");
        }
        // What is still kept back fails again when the proxy goes, silently.
    }
    EXPECT_EQ(caught, 1);
    // The program goes on: the same walk draws again afterwards.
    Canvases c({1});
    draw(h.top, c, {1}, 0, -1, 8);
    EXPECT_EQ(c.count(1), 2400u);
}

TEST(DrawWalk, AFailureKeptBackUntilTheEndIsReportedByTheFlush)
{
    Hierarchy h(8);
    FailingCanvas canvas;
    CellParams cell("top");
    CanvasProxy proxy(&canvas, cell, LayerParams(1, ""), CanvasTransform(1.0), FillMode::solid);
    CanvasMap map{{1, &proxy}};
    CanvasMap* m = &map;
    EXPECT_NO_THROW(h.top.for_each_shape(m, everywhere, LayerSet{1}, 0, -1, 8));
    EXPECT_THROW(proxy.flush(), std::runtime_error);
    // Each item's batch is tried once: flushing again ends, after at most
    // one failure per item, with nothing left.
    int failures = 1;
    for (int i = 0; i < 20; ++i) {
        try {
            proxy.flush();
            break;
        } catch (const std::runtime_error&) {
            ++failures;
        }
    }
    EXPECT_LE(failures, 8);
    EXPECT_NO_THROW(proxy.flush());
}

// A canvas whose first rectangle waits, holding its proxy's lock, until
// the test lets it go.
struct GatedCanvas : RecordingCanvas {
    std::promise<void> entered, released;
    std::shared_future<void> go{released.get_future().share()};
    bool first = true;
    void Rectangle(int left, int top, int right, int bottom) override
    {
        if (std::exchange(first, false)) {
            entered.set_value();
            go.wait();
        }
        RecordingCanvas::Rectangle(left, top, right, bottom);
    }
    using RecordingCanvas::Rectangle;
};

TEST(DrawWalk, AFullBatchWaitsNotForAnotherThreadsDrawingAndNothingIsLost)
{
    GatedCanvas canvas;
    CellParams cell("top");
    CanvasProxy proxy(&canvas, cell, LayerParams(1, ""), CanvasTransform(1.0), FillMode::solid);
    // Squares 20 units apart, 10 wide: each its own rectangle call.
    auto draw_squares = [&proxy](int from, int to) {
        for (int i = from; i < to; ++i)
            proxy.drawRect(Rect(20 * i, 0, 20 * i + 10, 10));
    };
    const int batch = static_cast<int>(CanvasProxy::batch_items);
    const int growth = static_cast<int>(CanvasProxy::batch_growth);
    ASSERT_GE(growth, 2) << "a full batch must be able to grow while its layer is busy";
    // The first thread fills its batch and draws it, stopped at its first
    // rectangle.
    std::thread drawing(draw_squares, 0, batch);
    canvas.entered.get_future().wait();
    // Another fills its batch to just under its growth limit meanwhile,
    // without waiting.
    auto walking_on = std::async(std::launch::async, draw_squares, batch, growth * batch);
    const bool walked_on = walking_on.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    EXPECT_TRUE(walked_on);
    canvas.released.set_value();
    drawing.join();
    walking_on.wait();
    proxy.flush();
    std::set<std::vector<int>> drawn;
    std::size_t rectangles = 0;
    for (const auto& call : canvas.calls())
        if (call.name == "Rectangle") {
            ++rectangles;
            drawn.insert(call.args);
        }
    EXPECT_EQ(rectangles, static_cast<std::size_t>(growth * batch));
    EXPECT_EQ(drawn.size(), static_cast<std::size_t>(growth * batch));
}

} // namespace
} // namespace TD::Lithoscan

namespace TD::Lithoscan {
namespace {

// A walk for some layers passes by the placed cells that hold none of them
// at any depth; what it draws on its layers is what a walk of more layers,
// which enters those cells, draws on them. TOP has no shapes of its own (so
// its dense-cell test does not depend on the number of layers walked) and
// places, in a row, ten small cells of key 1 each followed by a small cell
// of key 2 (a run of left-out placements that the key-2 cell must still
// break), a large cell of both keys turned, and a two-level subtree of
// key 2.
TEST(DrawWalk, CellsWithoutTheWalkedLayersAddNothingWhenPassedBy)
{
    Cell one("one"), two("two"), both("both"), upper("upper"), lower("lower"), top("top");
    one.add_rect(Rect(0, 0, 8, 8), 1);
    two.add_rect(Rect(0, 0, 8, 8), 2);
    both.add_rect(Rect(0, 0, 400, 400), 1);
    both.add_polygon(Poly{{0, 0}, {300, 0}, {0, 300}}, 2);
    lower.add_rect(Rect(0, 0, 300, 300), 2);
    for (int i = 0; i < 3; ++i)
        upper.add_instance(Instance<Cell*>({400 * i, 0}, &lower));
    for (int i = 0; i < 10; ++i) {
        top.add_instance(Instance<Cell*>({20 * i, 0}, &one));
        top.add_instance(Instance<Cell*>({20 * i + 10, 0}, &two));
    }
    top.add_instance(Instance<Cell*, Transform>({900, 0}, &both, {0, -1, 1, 0}));
    top.add_instance(Instance<Cell*>({2000, 0}, &upper));
    for (bool speed : {true, false})
        for (unsigned budget : {1u, 8u})
            for (const Rect& window : {everywhere, Rect(0, 0, 700, 100)}) {
                top.prefer_speed = speed;
                Canvases alone({1}), with_two({1, 2});
                draw(top, alone, {1}, 40, -1, budget, window);
                draw(top, with_two, {1, 2}, 40, -1, budget, window);
                EXPECT_GT(alone.count(1), 0u);
                EXPECT_EQ(alone.lines(1), with_two.lines(1))
                    << "speed " << speed << ", budget " << budget << ", window " << window;
            }
}

} // namespace
} // namespace TD::Lithoscan

namespace TD::Lithoscan {
namespace {

// Left-out placements are marked on the walked keys their cell holds, each
// cell's keys taken once for its run of marks: a cell of 70 walked keys
// (more than are kept at hand) and one of two alternate.
TEST(DrawWalk, LeftOutPlacementsOfAlternatingCellsMarkEachCellsOwnKeys)
{
    Cell many("many"), few("few"), large("large"), top("top");
    LayerSet keys;
    for (unsigned key = 1; key <= 70; ++key) {
        many.add_rect(Rect(0, 0, 8, 8), key);
        keys.insert(key);
    }
    few.add_rect(Rect(0, 0, 8, 8), 2);
    few.add_rect(Rect(0, 0, 8, 8), 71);
    keys.insert(71);
    large.add_rect(Rect(0, 0, 2000, 2000), 72); // keeps the top cell from being dense
    top.add_instance(Instance<Cell*>({0, 0}, &many));
    top.add_instance(Instance<Cell*>({50, 0}, &few));
    top.add_instance(Instance<Cell*>({100, 0}, &many));
    top.add_instance(Instance<Cell*>({0, -3000}, &large));
    Canvases c(keys);
    draw(top, c, keys, 40, -1, 1);
    using Lines = std::vector<std::string>;
    const std::string at0 = "Rectangle 0 -8 9 1", at50 = "Rectangle 50 -8 59 1", at100 = "Rectangle 100 -8 109 1";
    EXPECT_EQ(c.lines(1), (Lines{at0, at100}));
    EXPECT_EQ(c.lines(2), (Lines{at0, at100, at50}));
    EXPECT_EQ(c.lines(3), (Lines{at0, at100}));
    EXPECT_EQ(c.lines(70), (Lines{at0, at100}));
    EXPECT_EQ(c.lines(71), Lines{at50});
}

} // namespace
} // namespace TD::Lithoscan
