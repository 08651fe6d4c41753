// Lazily cached boxes, counts and layer sets asked for from several threads at once
// must agree with one thread's answers (run under the thread sanitizer).
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "model/cell.h"

namespace TD::Lithoscan {
namespace {

// A small lattice of cells: every level places each cell of the level
// below, plainly and with a quarter turn, so threads meet on shared cells.
struct Lattice {
    std::vector<std::vector<std::unique_ptr<Cell>>> levels;

    Lattice()
    {
        levels.emplace_back();
        for (int i = 0; i < 4; ++i) {
            auto c = std::make_unique<Cell>("leaf" + std::to_string(i));
            c->add_rect({i, i, i + 10, i + 20}, 1);
            c->add_rect({-70000, i, 70000 + i, i + 3}, 2);
            c->add_polygon(Poly{{0, 0}, {i + 5, 0}, {0, i + 5}}, 3);
            levels.back().push_back(std::move(c));
        }
        for (int level = 1; level <= 4; ++level) {
            levels.emplace_back();
            for (int i = 0; i < 3; ++i) {
                auto c = std::make_unique<Cell>("c" + std::to_string(level) + "_" + std::to_string(i));
                int k = 0;
                for (auto& below : levels[level - 1]) {
                    c->add_instance(Instance<Cell*>({k * 1000, level * 100}, below.get()));
                    c->add_instance(Instance<Cell*, Transform>({-k * 500, i}, below.get(), {0, -1, 1, 0}));
                    ++k;
                }
                levels.back().push_back(std::move(c));
            }
        }
    }

    std::vector<const Cell*> all() const
    {
        std::vector<const Cell*> cells;
        for (const auto& level : levels)
            for (const auto& c : level)
                cells.push_back(c.get());
        return cells;
    }
};

struct Answers {
    std::vector<Rect> boxes;
    std::vector<std::uint64_t> rects, polygons;
    std::vector<std::vector<unsigned>> layers;  // flattened layer sets
};

Answers ask(const std::vector<const Cell*>& cells, bool top_down)
{
    Answers a;
    const std::size_t n = cells.size();
    a.boxes.resize(n);
    a.rects.resize(n);
    a.polygons.resize(n);
    a.layers.resize(n);
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t i = top_down ? n - 1 - k : k;
        a.boxes[i] = cells[i]->box();
        a.rects[i] = cells[i]->flat_rect_count();
        a.polygons[i] = cells[i]->flat_polygon_count();
        a.layers[i] = cells[i]->flat_layers();
    }
    return a;
}

// Every cell asked by `count` threads at once, half of them in each order,
// or all from the top (the last cell) down.
std::vector<Answers> ask_at_once(const std::vector<const Cell*>& cells, std::size_t count, bool both_orders)
{
    std::vector<Answers> answers(count);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < count; ++t)
        threads.emplace_back([&, t] { answers[t] = ask(cells, !both_orders || t % 2 == 0); });
    for (auto& t : threads)
        t.join();
    return answers;
}

TEST(CellThreads, BoxesAndFlatCountsAgreeWithOneThread)
{
    const Lattice reference;
    const Answers expected = ask(reference.all(), false);

    const Lattice shared;
    const auto cells = shared.all();
    const std::vector<Answers> answers = ask_at_once(cells, 8, true);

    for (const auto& a : answers) {
        EXPECT_EQ(a.boxes, expected.boxes);
        EXPECT_EQ(a.rects, expected.rects);
        EXPECT_EQ(a.polygons, expected.polygons);
        EXPECT_EQ(a.layers, expected.layers);
    }
    // Two rectangles per leaf, 8 leaf placements per level-1 cell, then 6
    // placements per level.
    EXPECT_EQ(expected.rects.back(), 2u * 8 * 6 * 6 * 6);
}

// A chain as deep as a loaded file may be: cell i places cell i + 1 at
// (1, 2); the last holds one rectangle and one triangle. Every thread asks
// the top first, so the first one in recurses through every level while
// the others wait or follow. No thread may hold a mutex per level while it
// recurses: the thread sanitizer tracks only a few dozen held at a time
// and aborts past that.
TEST(CellThreads, DeepChainGetsItsBoxesCountsAndLayersFromSeveralThreads)
{
    const unsigned levels = 1000;
    std::vector<std::unique_ptr<Cell>> chain;
    for (unsigned i = 0; i <= levels; ++i)
        chain.push_back(std::make_unique<Cell>("C" + std::to_string(i)));
    for (unsigned i = 0; i < levels; ++i)
        chain[i]->add_instance(Instance<Cell*>({1, 2}, chain[i + 1].get()));
    chain.back()->add_rect({0, 0, 10, 10}, 1);
    chain.back()->add_polygon(Poly{{0, 0}, {5, 0}, {0, 5}}, 2);
    std::vector<const Cell*> cells;  // bottom first, as ask expects
    for (auto c = chain.rbegin(); c != chain.rend(); ++c)
        cells.push_back(c->get());

    const std::vector<Answers> answers = ask_at_once(cells, 4, false);

    for (const auto& a : answers)
        for (unsigned i = 0; i <= levels; ++i) {
            const int below = static_cast<int>(i);
            ASSERT_EQ(a.boxes[i], Rect(below, 2 * below, below + 10, 2 * below + 10)) << i;
            ASSERT_EQ(a.rects[i], 1u) << i;
            ASSERT_EQ(a.polygons[i], 1u) << i;
            ASSERT_EQ(a.layers[i], (std::vector<unsigned>{1, 2})) << i;
        }
}

TEST(CellThreads, LayerBoxComputedByManyThreadsIsPublishedOnce)
{
    Layer l;
    for (int i = 0; i < 1000; ++i)
        l.add_rect({i * 100, 0, i * 100 + 50, 50});
    std::vector<Rect> seen(8);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < seen.size(); ++t)
        threads.emplace_back([&, t] { seen[t] = l.box(); });
    for (auto& t : threads)
        t.join();
    for (const Rect& r : seen)
        EXPECT_EQ(r, Rect(0, 0, 99950, 50));
}

} // namespace
} // namespace TD::Lithoscan
