// The walk's thread budget: which layers and placements become work items,
// and that a pooled walk hands over the same shapes as an inline one. Run
// under the thread sanitizer as well.
#include <chrono>
#include <climits>
#include <condition_variable>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "model/walk.h"
#include "tests/model/recording_output.h"

namespace TD::Lithoscan {
namespace {

using test::everywhere;
using test::RecordingOutput;
using test::Visit;

// Visits made on another thread than the caller's.
std::size_t pooled_visits(const RecordingOutput& out)
{
    std::size_t n = 0;
    for (const auto& v : out.visits())
        n += v.thread != std::this_thread::get_id() ? 1 : 0;
    return n;
}

TEST(WalkBudget, OnlyLayersOfMoreThan10000ShapesBecomeWorkItems)
{
    struct Case {
        int shapes;
        unsigned budget;
        bool pooled;
    };
    const Case cases[] = {
        {10000, 4, false},
        {10001, 4, true},
        {10001, 2, true},
        {10001, 1, false},
        {10001, 0, false},
    };
    for (const auto& c : cases) {
        Cell cell("A");
        // Rectangles and polygons both count.
        for (int i = 0; i < c.shapes - 1; ++i)
            cell.add_rect({i * 3, 0, i * 3 + 2, 2}, 1);
        cell.add_polygon(Poly{{0, 10}, {5, 10}, {0, 15}}, 1);
        cell.add_rect({0, 0, 1, 1}, 2);
        RecordingOutput out;
        cell.for_each_shape(out, everywhere, {1, 2}, 0, 0, c.budget);
        EXPECT_EQ(out.count(), static_cast<std::size_t>(c.shapes) + 1) << c.shapes << "/" << c.budget;
        EXPECT_EQ(pooled_visits(out), c.pooled ? static_cast<std::size_t>(c.shapes) : 0u)
            << c.shapes << " shapes, budget " << c.budget;
    }
}

TEST(WalkBudget, CellsPlacingSixteenOrMoreHandTheirPlacementsToEightItems)
{
    // The child is smaller than c: inline, prefer speed skips it; inside a
    // work item only the window test applies, so every placement is walked.
    struct Case {
        int placements;
        unsigned budget;
        std::size_t child_visits;
        bool pooled;
    };
    const Case cases[] = {
        {15, 4, 0, false},
        {16, 4, 16, true},
        {16, 1, 0, false},
        {17, 2, 17, true},
    };
    for (const auto& c : cases) {
        Cell parent("P"), child("C");
        parent.add_rect({0, 0, 1000000, 1000000}, 1);
        child.add_rect({0, 0, 5, 5}, 2);
        for (int i = 0; i < c.placements; ++i) {
            if (i % 2)
                parent.add_instance(Instance<Cell*>({i * 100, 500}, &child));
            else
                parent.add_instance(Instance<Cell*, Transform>({i * 100, 500}, &child, {0, 1, 1, 0}));
        }
        RecordingOutput out;
        parent.for_each_shape(out, everywhere, {2}, 10, 1, c.budget);
        EXPECT_EQ(out.count(), c.child_visits) << c.placements << "/" << c.budget;
        EXPECT_EQ(pooled_visits(out) != 0, c.pooled) << c.placements << "/" << c.budget;
    }
}

TEST(WalkBudget, EachOfTheEightItemsWalksEveryEighthPlacementInListOrder)
{
    // 20 plain and 11 transformed placements, each of a cell of its own
    // whose one rectangle names the placement. Every item keeps its thread,
    // so the placements each thread walked are those of one item.
    std::vector<std::unique_ptr<Cell>> children;
    Cell parent("P");
    parent.add_rect({0, 0, 10, 10}, 1);
    for (int i = 0; i < 31; ++i) {
        children.push_back(std::make_unique<Cell>("C" + std::to_string(i)));
        children.back()->add_rect({i, i, i + 1, i + 1}, 1); // on the diagonal: any matrix keeps x0 = i
        if (i < 20)
            parent.add_instance(Instance<Cell*>({0, 0}, children.back().get()));
        else
            parent.add_instance(Instance<Cell*, Transform>({0, 0}, children.back().get(), {0, 1, 1, 0}));
    }
    RecordingOutput out;
    parent.for_each_shape(out, everywhere, {1}, 0, 1, 3);

    std::map<std::thread::id, std::vector<int>> walked;
    for (const auto& v : out.visits())
        if (v.thread != std::this_thread::get_id())
            walked[v.thread].push_back(v.points[0].x);
    std::set<std::vector<int>> items;
    for (const auto& [thread, placements] : walked)
        items.insert(placements);
    // Item k: plain placements k, k + 8, ... then transformed ones of the
    // same list indices (20 + index here).
    std::set<std::vector<int>> expected;
    for (int k = 0; k < 8; ++k) {
        std::vector<int> item;
        for (int i = k; i < 20; i += 8)
            item.push_back(i);
        for (int i = k; i < 11; i += 8)
            item.push_back(20 + i);
        expected.insert(item);
    }
    EXPECT_EQ(items, expected);
}

// A hierarchy with a large layer at the top and in a placed cell, and
// enough placements at two levels for cell items.
struct Busy {
    std::vector<std::unique_ptr<Cell>> cells;
    Cell* top;

    Busy()
    {
        auto make = [&](const char* name) {
            cells.push_back(std::make_unique<Cell>(name));
            return cells.back().get();
        };
        Cell* leaf = make("LEAF");
        Cell* row = make("ROW");
        top = make("TOP");
        for (int i = 0; i < 12000; ++i)
            top->add_rect({(i % 400) * 50, (i / 400) * 50, (i % 400) * 50 + 40, (i / 400) * 50 + 40}, 1);
        top->add_polygon(Poly{{0, 0}, {70000, 5}, {3, 70000}}, 2);
        leaf->add_rect({0, 0, 30, 30}, 1);
        leaf->add_polygon(Poly{{0, 0}, {30, 0}, {0, 30}}, 2);
        leaf->add_rect({-70000, 0, 70000, 3}, 2);
        for (int i = 0; i < 20; ++i)
            row->add_instance(Instance<Cell*>({i * 40, 0}, leaf));
        for (int i = 0; i < 10001; ++i)
            row->add_rect({i * 2, 100, i * 2 + 1, 101}, 3);
        for (int i = 0; i < 18; ++i) {
            if (i % 3)
                top->add_instance(Instance<Cell*>({0, 100000 + i * 200}, row));
            else
                top->add_instance(Instance<Cell*, Transform>({0, 100000 + i * 200}, row, {0, -1, 1, 0}));
        }
    }
};

TEST(WalkBudget, PooledWalkHandsOverTheSameShapesAsAnInlineWalk)
{
    for (bool speed : {true, false}) {
        for (unsigned c : {0u, 3u}) {
            Busy inline_layout, pooled_layout;
            inline_layout.top->prefer_speed = speed;
            pooled_layout.top->prefer_speed = speed;
            RecordingOutput one, four;
            inline_layout.top->for_each_shape(one, everywhere, {1, 2, 3}, c, -1, 1);
            pooled_layout.top->for_each_shape(four, everywhere, {1, 2, 3}, c, -1, 4);
            EXPECT_GT(one.count(), 12000u);
            EXPECT_GT(pooled_visits(four), 0u);
            EXPECT_EQ(one.sorted_visits(), four.sorted_visits()) << "speed " << speed << ", c " << c;
        }
    }
}

TEST(WalkBudget, PooledWalksShareCachedBoxesSafely)
{
    // Several pooled walks at once over one layout, none of whose boxes is
    // computed yet: every walk must see the same shapes.
    Busy layout;
    Busy reference;
    RecordingOutput expected;
    reference.top->for_each_shape(expected, everywhere, {1, 2, 3}, 2, -1, 1);
    std::vector<RecordingOutput> outs(4);
    std::vector<std::thread> threads;
    for (auto& out : outs)
        threads.emplace_back([&layout, &out] { layout.top->for_each_shape(out, everywhere, {1, 2, 3}, 2, -1, 3); });
    for (auto& t : threads)
        t.join();
    for (const auto& out : outs)
        EXPECT_EQ(out.sorted_visits(), expected.sorted_visits());
}

// An output that tells whether two threads handed over shapes with x >= 0
// at once: each thread's first such shape waits (up to five seconds) for
// another thread's. Thread ids of ended threads come back, so only threads
// alive together are told apart.
class MeetingOutput {
public:
    void visit(const Rect& r) { arrive(r.x0); }
    void visit(const util::Polygon<int>& p) { arrive(p.begin()->x); }
    void visit(const util::Polygon<int, 4>& b) { arrive(b.v[0].x); }
    bool met() const
    {
        std::lock_guard<std::mutex> lock(state->mutex);
        return state->threads.size() >= 2;
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable arrived;
        std::set<std::thread::id> threads;
    };
    void arrive(int x)
    {
        if (x < 0)
            return;
        std::unique_lock<std::mutex> lock(state->mutex);
        if (!state->threads.insert(std::this_thread::get_id()).second)
            return;
        state->arrived.notify_all();
        state->arrived.wait_for(lock, std::chrono::seconds(5), [this] { return state->threads.size() >= 2; });
    }
    std::shared_ptr<State> state = std::make_shared<State>();
};

// A large array reached only through cells placed once or a few times: TOP
// places BANK, BANK places ARRAY and two small cells, ARRAY places 3000
// leaves of 60 rectangles (x from 0), enough to share out. With `crowd`, TOP also places 20
// small cells far to the left (x below 0), enough for cell items.
struct NarrowTop {
    Cell leaf{"LEAF"}, small{"SMALL"}, array{"ARRAY"}, bank{"BANK"}, top{"TOP"};

    explicit NarrowTop(bool crowd)
    {
        for (int i = 0; i < 60; ++i)
            leaf.add_rect({i * 3, 0, i * 3 + 2, 20}, 1);
        small.add_rect({0, 0, 5, 5}, 1);
        for (int i = 0; i < 3000; ++i)
            array.add_instance(Instance<Cell*>({(i % 60) * 200, (i / 60) * 30}, &leaf));
        bank.add_instance(Instance<Cell*>({0, 0}, &array));
        bank.add_instance(Instance<Cell*, Transform>({0, 5000}, &small, {0, 1, 1, 0}));
        bank.add_instance(Instance<Cell*>({100, 5000}, &small));
        top.add_instance(Instance<Cell*>({0, 0}, &bank));
        if (crowd)
            for (int i = 0; i < 20; ++i)
                top.add_instance(Instance<Cell*>({-1000 - i * 10, 0}, &small));
    }
};

TEST(WalkBudget, ALargeArrayBelowCellsPlacedOnceIsSharedOutOverThreads)
{
    // Before, the walk below TOP's few placements (or below the one cell
    // item that held BANK) ran on one thread. The small cells of the crowd
    // lie left of x = 0.
    for (bool crowd : {false, true}) {
        for (bool speed : {true, false}) {
            NarrowTop inline_layout(crowd), pooled_layout(crowd);
            inline_layout.top.prefer_speed = speed;
            pooled_layout.top.prefer_speed = speed;
            RecordingOutput one, four;
            inline_layout.top.for_each_shape(one, everywhere, {1}, 0, -1, 1);
            pooled_layout.top.for_each_shape(four, everywhere, {1}, 0, -1, 4);
            EXPECT_EQ(one.count(), 180000u + 2 + (crowd ? 20 : 0));
            EXPECT_EQ(one.sorted_visits(), four.sorted_visits()) << "crowd " << crowd << ", speed " << speed;
        }
        NarrowTop layout(crowd);
        MeetingOutput meeting;
        layout.top.for_each_shape(meeting, everywhere, {1}, 0, -1, 4);
        EXPECT_TRUE(meeting.met()) << "crowd " << crowd;
    }
}

} // namespace
} // namespace TD::Lithoscan
