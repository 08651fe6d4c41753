// The model, the walk and the search over real layouts: cached boxes and
// counts agree across threads, a pooled walk hands over what an inline one
// does, the pruned search finds what an exhaustive scan finds, and a
// selection over part of a cell keeps what a selection over all of it
// delivers there.
#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "model/cellview.h"
#include "model/closest_point.h"
#include "model/gds_file.h"
#include "model/selection_walk.h"
#include "model/walk.h"
#include "tests/support/case_names.h"
#include "tests/support/test_paths.h"

namespace TD::Lithoscan {
namespace {

const Rect everywhere(INT_MIN, INT_MIN, INT_MAX, INT_MAX);

std::unique_ptr<GdsFile> load(const std::string& name)
{
    auto file = std::make_unique<GdsFile>((TD::test::shared_data_dir() / "gds" / name).string());
    file->read();
    return file;
}

std::vector<const Cell*> cells_of(const GdsFile& f)
{
    std::vector<const Cell*> cells;
    for (const auto& [name, view] : f.cells)
        cells.push_back(&view->cell);
    return cells;
}

const Cell* largest_top_cell(const GdsFile& f)
{
    const Cell* top = nullptr;
    for (const Cell* c : cells_of(f))
        if (c->placement_count == 0 && (!top || c->flat_rect_count() > top->flat_rect_count()))
            top = c;
    return top;
}

std::uint64_t mix(std::uint64_t h)
{
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    return h;
}

// Counts visits and sums an order-free fingerprint of them; copies share
// the totals, which are atomic, so pooled walks may use it.
class Fingerprint {
public:
    Fingerprint() : totals(std::make_shared<Totals>()) {}

    void visit(const Rect& r) { add(0, &r.x0, 4); }
    void visit(const Poly& p) { add(1, &p[0].x, 2 * p.size()); }
    void visit(const util::Polygon<int, 4>& b) { add(2, &b.v[0].x, 8); }

    std::uint64_t count() const { return totals->count; }
    std::uint64_t sum() const { return totals->sum; }

private:
    struct Totals {
        std::atomic<std::uint64_t> count{0}, sum{0};
    };

    void add(std::uint64_t kind, const int* values, std::size_t n)
    {
        std::uint64_t h = mix(kind + 1);
        for (std::size_t i = 0; i < n; ++i)
            h = mix(h ^ static_cast<std::uint32_t>(values[i]) ^ (std::uint64_t{i} << 40));
        totals->count.fetch_add(1, std::memory_order_relaxed);
        totals->sum.fetch_add(h, std::memory_order_relaxed);
    }

    std::shared_ptr<Totals> totals;
};

// Scans every shape handed over for the one nearest the query, by the same
// candidate rules as the search, without pruning.
class Exhaustive {
public:
    explicit Exhaustive(Point q) : state(std::make_shared<State>(q)) {}

    void visit(const Rect& r) { take(nearest_point(state->query, r), r); }
    void visit(const Poly& p) { take(nearest_point(state->query, p), p.bounding_box()); }
    void visit(const util::Polygon<int, 4>& b) { take(nearest_point(state->query, b), b.bounding_box()); }

    double best() const { return state->best; }

private:
    struct State {
        explicit State(Point q) : query(q) {}
        Point query;
        double best = 1e300;
    };

    void take(const Point& p, const Rect& box)
    {
        // Shapes without area are never candidates of the search.
        if (box.x0 == box.x1 || box.y0 == box.y1)
            return;
        state->best = std::min(state->best, squared_distance(state->query, p));
    }

    std::shared_ptr<State> state;
};

class RealFilesWalk : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        if (!TD::test::has_shared_data())
            GTEST_SKIP() << "no shared data";
    }
};

TEST_P(RealFilesWalk, CachedBoxesAndCountsAgreeAcrossThreads)
{
    const auto reference = load(GetParam());
    const auto shared = load(GetParam());
    ASSERT_TRUE(reference->read_ok) << reference->log.str();
    ASSERT_TRUE(shared->read_ok);
    const auto expected_cells = cells_of(*reference);
    const auto cells = cells_of(*shared);
    ASSERT_EQ(cells.size(), expected_cells.size());

    std::vector<Rect> expected_boxes;
    std::vector<std::uint64_t> expected_counts;
    for (const Cell* c : expected_cells) {
        expected_boxes.push_back(c->box());
        expected_counts.push_back(c->flat_rect_count() + c->flat_polygon_count());
    }

    std::vector<std::vector<Rect>> boxes(4);
    std::vector<std::vector<std::uint64_t>> counts(4);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < boxes.size(); ++t)
        threads.emplace_back([&, t] {
            // Half the threads start at the leaves, half at the top cells.
            std::vector<const Cell*> order = cells;
            if (t % 2)
                std::reverse(order.begin(), order.end());
            for (const Cell* c : order)
                (void)c->box();
            for (const Cell* c : cells) {
                boxes[t].push_back(c->box());
                counts[t].push_back(c->flat_rect_count() + c->flat_polygon_count());
            }
        });
    for (auto& t : threads)
        t.join();
    for (std::size_t t = 0; t < boxes.size(); ++t) {
        EXPECT_EQ(boxes[t], expected_boxes);
        EXPECT_EQ(counts[t], expected_counts);
    }
}

TEST_P(RealFilesWalk, PooledWalkHandsOverWhatAnInlineWalkDoes)
{
    const auto file = load(GetParam());
    ASSERT_TRUE(file->read_ok);
    const Cell* top = largest_top_cell(*file);
    ASSERT_NE(top, nullptr);
    const LayerSet layers = top->layers(static_cast<unsigned>(-1));
    for (bool speed : {false, true}) {
        const_cast<Cell*>(top)->prefer_speed = speed;
        // Threshold 10 units: enough to simplify with prefer speed.
        Fingerprint one, four;
        top->for_each_shape(one, everywhere, layers, speed ? 10 : 0, -1, 1);
        top->for_each_shape(four, everywhere, layers, speed ? 10 : 0, -1, 4);
        EXPECT_GT(one.count(), 0u);
        EXPECT_EQ(one.count(), four.count()) << "prefer speed " << speed;
        EXPECT_EQ(one.sum(), four.sum()) << "prefer speed " << speed;
        if (!speed) {
            // Nothing is simplified: every shape with an area goes over.
            EXPECT_LE(one.count(), top->flat_rect_count() + top->flat_polygon_count());
        }
    }
}

TEST_P(RealFilesWalk, SearchFindsTheNearestOfAllShapes)
{
    const auto file = load(GetParam());
    ASSERT_TRUE(file->read_ok);
    Cell* top = const_cast<Cell*>(largest_top_cell(*file));
    ASSERT_NE(top, nullptr);
    top->prefer_speed = false;
    const LayerSet layers = top->layers(static_cast<unsigned>(-1));
    const Rect b = top->box();
    const Point start(b.x1 + 1000, b.y1 + 1000);
    for (int i = 1; i <= 7; ++i) {
        // Queries spread over the box, off any grid the layout may use.
        const Point q(static_cast<int>(b.x0 + (std::int64_t{b.x1} - b.x0) * i / 8 + 3),
                      static_cast<int>(b.y0 + (std::int64_t{b.y1} - b.y0) * (8 - i) / 8 + 7));
        Exhaustive scan(q);
        top->for_each_shape(scan, everywhere, layers, 0, -1, 1);
        const Point found = top->closest(q, start, layers, 0, -1);
        EXPECT_EQ(squared_distance(q, found), scan.best()) << "query " << q.x << ", " << q.y;
    }
}

// Rectangles reach the selection list only through plain placements, where
// they keep their exact coordinates: a walk over part of the cell must give
// exactly the rectangles of a walk over everything that meet that part,
// whichever way each layer's tiles were picked.
TEST_P(RealFilesWalk, SelectionOverPartOfTheCellKeepsTheRectanglesThatMeetIt)
{
    const auto file = load(GetParam());
    ASSERT_TRUE(file->read_ok);
    const Cell* top = largest_top_cell(*file);
    ASSERT_NE(top, nullptr);
    const Rect b = top->box();
    const Rect part(static_cast<int>(b.x0 + (std::int64_t{b.x1} - b.x0) / 3),
                    static_cast<int>(b.y0 + (std::int64_t{b.y1} - b.y0) / 4),
                    static_cast<int>(b.x0 + (std::int64_t{b.x1} - b.x0) * 2 / 3 + 1),
                    static_cast<int>(b.y0 + (std::int64_t{b.y1} - b.y0) / 2 + 1));
    auto by_corners = [](const Rect& p, const Rect& q) {
        return std::tie(p.x0, p.y0, p.x1, p.y1) < std::tie(q.x0, q.y0, q.x1, q.y1);
    };
    const unsigned all_levels = static_cast<unsigned>(-1);
    std::size_t seen = 0;
    for (unsigned key : top->layers(all_levels)) {
        SelectionInserter all(UINT32_MAX), some(UINT32_MAX);
        top->for_each_rect(&all, everywhere, key, 0, all_levels);
        top->for_each_polygon(&all, everywhere, key, 0, all_levels);
        top->for_each_rect(&some, part, key, 0, all_levels);
        EXPECT_LE(all.size(), top->layer_rect_count(key, all_levels) + top->layer_polygon_count(key, all_levels))
            << "key " << key;
        std::vector<Rect> expected;
        for (const Rect& r : all.rects)
            if (util::meet(r, part))
                expected.push_back(r);
        std::sort(expected.begin(), expected.end(), by_corners);
        std::sort(some.rects.begin(), some.rects.end(), by_corners);
        EXPECT_EQ(some.rects, expected) << "key " << key;
        seen += all.size();
    }
    EXPECT_GT(seen, 0u);
}

INSTANTIATE_TEST_SUITE_P(RealFiles, RealFilesWalk,
                         ::testing::Values("icdop_muxdelay.gds", "ihp_S453A_test_structures.gds", "gf180mcu_fd_ip_sram__sram512x8m8wm1.gds",
                                           "sg13g2_stdcell_abutment.gds", "klayout_arefs.gds"),
                         TD::test::CaseName());

TEST(RealFilesModel, HierarchyDepthMatchesTheFile)
{
    if (!TD::test::has_shared_data())
        GTEST_SKIP() << "no shared data";
    // The data's notes count the top cell as a level; depth() does not.
    struct Case {
        const char* file;
        unsigned depth;
    };
    const Case cases[] = {{"icdop_muxdelay.gds", 3}, {"RM_IHPSG13_1P_8192x32_c4.gds", 7},
                          {"sg13g2_stdcell_abutment.gds", 2}};
    for (const auto& c : cases) {
        const auto file = load(c.file);
        ASSERT_TRUE(file->read_ok) << c.file;
        unsigned deepest = 0;
        for (const Cell* cell : cells_of(*file))
            deepest = std::max(deepest, cell->depth());
        EXPECT_EQ(deepest, c.depth) << c.file;
    }
}

} // namespace
} // namespace TD::Lithoscan
