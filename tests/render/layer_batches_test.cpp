// Batches of layers drawn side by side: the same pictures as one
// draw_layers call a batch, and the failures reported in batch order on
// the calling thread.
#include "render/layer_batches.h"

#include <gtest/gtest.h>

#include <mutex>
#include <set>
#include <thread>

#include "render/draw_passes.h"
#include "tests/render/render_fixture.h"

namespace TD::Lithoscan {
namespace {

class LayerBatches : public test::RenderFixture {
protected:
    // Layers 1 to 7 in a cell placed in a row of four, one rectangle and
    // one triangle each, offset by layer.
    CellView* layout()
    {
        CellView* leaf = add_cell("leaf");
        for (int key = 1; key <= 7; ++key) {
            leaf->cell.add_rect(Rect(5 * key, 3 * key, 5 * key + 30, 3 * key + 12), static_cast<unsigned>(key));
            leaf->cell.add_polygon(Poly({Point(2 * key, 40), Point(2 * key + 20, 40), Point(2 * key, 60)}),
                                   static_cast<unsigned>(key));
        }
        CellView* top = add_cell("top");
        for (int i = 0; i < 4; ++i)
            top->add_instance(Point(70 * i, 0), "leaf");
        register_file({{1, 0x0000ff}, {2, 0x00ff00}, {3, 0xff0000}, {4, 0x00ffff}, {5, 0xff00ff}, {6, 0x808080},
                       {7, 0x008000}});
        return top;
    }

    static CanvasTransform view()
    {
        CanvasTransform v(1.5);
        v.origin = {-10, -150};
        return v;
    }
    const Rect window{0, 0, 220, 130};
};

TEST_F(LayerBatches, EachBatchGetsThePicturesOfItsOwnCallWhateverRunsAtOnce)
{
    CellView* top = layout();
    const std::vector<LayerSet> batches = {{1, 2, 3}, {}, {4, 5}, {6}, {7, 8}};
    for (const FillMode fill : {FillMode::outlines, FillMode::solid, FillMode::pattern}) {
        std::vector<std::map<unsigned, util::Bitmap>> expected;
        for (const LayerSet& layers : batches)
            expected.push_back(layers.empty() ? std::map<unsigned, util::Bitmap>()
                                              : top->draw_layers(view(), window, layers, 1, fill, false));
        for (const unsigned at_once : {1u, 2u, 8u}) {
            SCOPED_TRACE(testing::Message() << "fill " << static_cast<int>(fill) << ", " << at_once << " at once");
            const auto pictures = draw_layer_batches(*top, view(), window, batches, 1, fill, false, at_once).pictures;
            ASSERT_EQ(pictures.size(), batches.size());
            for (std::size_t b = 0; b < batches.size(); ++b) {
                ASSERT_EQ(pictures[b].size(), expected[b].size()) << b;
                for (const auto& [key, picture] : expected[b])
                    EXPECT_EQ(pictures[b].at(key)->Image(), picture->Image()) << "layer " << key;
            }
        }
    }
    EXPECT_FALSE(test::all_white(draw_layer_batches(*top, view(), window, {{3}}, 1, FillMode::solid, false, 2).pictures.front().at(3)));
    EXPECT_TRUE(box_texts().empty());
}

TEST(ConcurrentBatches, OneForEveryTwoProcessorsWithinThePicturePool)
{
    const std::size_t mb = std::size_t{1} << 20;
    struct Case {
        unsigned processors;
        std::size_t batch_bytes;
        unsigned at_once;
    };
    // A 1600 x 1000 window's batch of ten planes is 16 MB; a 3840 x 2160
    // one's, 83 MB.
    const Case cases[] = {
        {1, 16 * mb, 1}, {2, 16 * mb, 1}, {3, 16 * mb, 1},  {8, 16 * mb, 4},
        {64, 16 * mb, 16}, {8, 83 * mb, 3}, {8, 300 * mb, 1}, {8, 0, 4}, {0, 0, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(concurrent_batches(c.processors, c.batch_bytes), c.at_once)
            << c.processors << " processors, " << c.batch_bytes / mb << " MB a batch";
}

std::mutex seen_mutex;
std::set<std::thread::id> seen_threads;
// A frozen clock that notes the threads the passes run on.
std::int64_t noting_clock()
{
    std::lock_guard lock(seen_mutex);
    seen_threads.insert(std::this_thread::get_id());
    return 0;
}

TEST_F(LayerBatches, BatchesRunOnThreadsOfTheirOwnOnlyWhenMoreThanOneMayRunAtOnce)
{
    CellView* top = layout();
    const DrawClock before = set_draw_clock(&noting_clock);
    const std::vector<LayerSet> batches = {{1, 2}, {3, 4}, {}, {5, 6, 7}};
    for (const unsigned at_once : {1u, 3u}) {
        seen_threads.clear();
        draw_layer_batches(*top, view(), window, batches, 1, FillMode::pattern, true, at_once);
        if (at_once == 1)
            EXPECT_EQ(seen_threads, std::set<std::thread::id>{std::this_thread::get_id()});
        else
            EXPECT_EQ(seen_threads.size(), 3u);
        EXPECT_FALSE(seen_threads.contains(std::this_thread::get_id()) && at_once > 1);
    }
    // A single batch is drawn where it is asked for.
    seen_threads.clear();
    draw_layer_batches(*top, view(), window, {{}, {1}}, 1, FillMode::pattern, true, 4);
    EXPECT_EQ(seen_threads, std::set<std::thread::id>{std::this_thread::get_id()});
    set_draw_clock(before);
}

TEST_F(LayerBatches, EachFailingBatchIsReportedOnceInBatchOrder)
{
    // The file is not in the settings: every batch fails as it begins.
    CellView* top = add_cell("top");
    top->cell.add_rect(Rect(0, 0, 100, 100), 1);
    for (const unsigned at_once : {1u, 4u}) {
        boxes.clear();
        const auto drawn = draw_layer_batches(*top, view(), window, {{1}, {}, {2, 3}}, 0, FillMode::pattern, true, at_once);
        ASSERT_EQ(drawn.pictures.size(), 3u);
        for (const auto& batch : drawn.pictures)
            EXPECT_TRUE(batch.empty());
        EXPECT_EQ(drawn.failures, std::vector<std::string>(2, "Graphic driver error.\nfile doesn't exist")) << at_once;
        // Returned, not shown: the caller shows them.
        EXPECT_TRUE(box_texts().empty()) << at_once;
    }
}

} // namespace
} // namespace TD::Lithoscan
