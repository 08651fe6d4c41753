// The grid over a cell's placements: for any window it picks every
// placement whose placed box meets the window, in the order a scan of the
// placement lists visits them, whatever the placements' matrices and
// boxes.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "model/cell.h"
#include "model/placement_index.h"
#include "model/walk_geometry.h"

namespace TD::Lithoscan {
namespace {

// The numbers a scan of the lists finds meeting window: plain placements
// first, then the transformed ones numbered after them.
std::vector<std::uint32_t> scanned(const Cell& cell, const Rect& window)
{
    std::vector<std::uint32_t> found;
    const std::size_t n = cell.instances.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto& p = cell.instances[i];
        if (p.cell && util::meet(placed_box(p.cell->box(), p.offset), window))
            found.push_back(static_cast<std::uint32_t>(i));
    }
    for (std::size_t i = 0; i < cell.transformed_instances.size(); ++i) {
        const auto& p = cell.transformed_instances[i];
        if (p.cell && util::meet(placed_box(p.matrix, p.cell->box(), p.offset), window))
            found.push_back(static_cast<std::uint32_t>(n + i));
    }
    return found;
}

// What the walks do with a pick: each picked placement tested as a scan
// tests it. A window the index declines to pick for is scanned.
std::vector<std::uint32_t> through_index(const Cell& cell, const Rect& window, bool& declined)
{
    std::vector<std::uint32_t> picked;
    declined = !cell.placement_index()->pick(window, picked);
    if (declined)
        return scanned(cell, window);
    for (std::size_t k = 1; k < picked.size(); ++k)
        EXPECT_LT(picked[k - 1], picked[k]) << "ascending, each once";
    std::vector<std::uint32_t> kept;
    const std::vector<std::uint32_t> meeting = scanned(cell, window);
    for (std::uint32_t k : picked)
        if (std::find(meeting.begin(), meeting.end(), k) != meeting.end())
            kept.push_back(k);
    return kept;
}

struct Layout {
    Cell top{"TOP"}, square{"SQUARE"}, bar{"BAR"}, empty{"EMPTY"}, line{"LINE"}, far{"FAR"}, big{"BIG"};
    explicit Layout(bool reaching_the_range_end = false)
    {
        square.add_rect({0, 0, 10, 10}, 1);
        bar.add_rect({-5, 0, 25, 4}, 2);
        line.add_rect({0, 0, 0, 50}, 1); // no area: a box that meets nothing
        far.add_rect({INT_MAX - 20, INT_MIN, INT_MAX, INT_MIN + 30}, 1);
        big.add_rect({0, 0, 5000, 5000}, 3);
        // A 12 x 12 array of squares, every third one mirrored or turned,
        // bars between, and the odd ones: an empty cell, a line, a cell
        // reaching the int range and one over the whole array.
        for (int r = 0; r < 12; ++r)
            for (int c = 0; c < 12; ++c) {
                const Point at(c * 100, r * 100);
                if ((r + c) % 3 == 0)
                    top.add_instance(Instance<Cell*, Transform>(at, &square, {0, -1, 1, 0}));
                else if ((r + c) % 3 == 1)
                    top.add_instance(Instance<Cell*, Transform>(at, &bar, {-0.5, 0, 0, 2}));
                else
                    top.add_instance(Instance<Cell*>(at, &square));
            }
        top.add_instance(Instance<Cell*>({300, 300}, &empty));
        top.add_instance(Instance<Cell*>({450, 450}, &line));
        if (reaching_the_range_end)
            top.add_instance(Instance<Cell*>({0, 0}, &far));
        top.add_instance(Instance<Cell*, Transform>({-100, -100}, &big, {0.25, 0, 0, 0.25}));
        top.add_instance(
            Instance<Cell*, Transform>({600, 50}, &bar, {0.8660254037844387, -0.5, 0.5, 0.8660254037844387}));
    }
};

TEST(PlacementIndex, PicksWhatAScanOfThePlacementsFindsInTheSameOrder)
{
    // With a placement reaching the int range's end the grid spans the
    // range: coarse, but it still picks right.
    for (bool far : {false, true}) {
        Layout h(far);
        ASSERT_NE(h.top.placement_index(), nullptr);
        EXPECT_EQ(h.square.placement_index(), nullptr) << "a cell of few placements has none";
        struct Case {
            const char* name;
            Rect window;
            bool picks;
        };
        const Case cases[] = {
            {"one square", {100, 100, 110, 110}, true},
            {"between squares: only the big one", {150, 150, 160, 160}, true},
            {"touching a square's edge only", {110, 100, 150, 110}, true},
            {"a corner of the array", {-50, -50, 120, 120}, true},
            {"a row", {-1000, 495, 2000, 505}, true},
            {"a column, open below and above", {505, INT_MIN, 515, INT_MAX}, true},
            {"no area", {300, 300, 300, 400}, true},
            {"the empty cell's spot", {299, 299, 301, 301}, true},
            {"the line's spot", {449, 449, 451, 520}, true},
            {"out of everything", {-5000, -5000, -4000, -4000}, true},
            {"near the int range's end", {INT_MAX - 100, INT_MIN, INT_MAX, INT_MIN + 100}, true},
            {"the turned bar", {600, 50, 620, 70}, true},
            {"everything", {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, false},
            {"most of the array", {-100, -100, 1100, 1000}, false},
        };
        for (const auto& c : cases) {
            bool declined = false;
            EXPECT_EQ(through_index(h.top, c.window, declined), scanned(h.top, c.window)) << c.name << ", far " << far;
            if (!far) {
                EXPECT_EQ(declined, !c.picks) << c.name;
            }
        }
        // A sweep of small windows over the whole array, at odd steps so that
        // some edges fall on bin and box edges.
        for (int y = -60; y < 1300; y += 37)
            for (int x = -60; x < 1300; x += 41) {
                const Rect window(x, y, x + 45, y + 33);
                bool declined = false;
                EXPECT_EQ(through_index(h.top, window, declined), scanned(h.top, window)) << window << ", far " << far;
            }
    }
}

TEST(PlacementIndex, FollowsPlacementsAddedAfterItWasMade)
{
    Layout h;
    const Rect window(5000, 5000, 5010, 5010);
    bool declined = false;
    EXPECT_EQ(through_index(h.top, window, declined), std::vector<std::uint32_t>{});
    h.top.add_instance(Instance<Cell*>({5000, 5000}, &h.square));
    const std::uint32_t added = static_cast<std::uint32_t>(h.top.instances.size() - 1);
    EXPECT_EQ(through_index(h.top, window, declined), std::vector<std::uint32_t>{added});
}

TEST(PlacementIndex, ACellOfPlacementsWithoutAreaPicksNothing)
{
    Cell top("TOP"), empty("EMPTY");
    for (int i = 0; i < 100; ++i)
        top.add_instance(Instance<Cell*>({i, i}, &empty));
    std::vector<std::uint32_t> picked{7};
    EXPECT_TRUE(top.placement_index()->pick({INT_MIN, INT_MIN, INT_MAX, INT_MAX}, picked));
    EXPECT_TRUE(picked.empty());
    EXPECT_EQ(top.placement_index()->placed_cells(), std::vector<Cell*>{&empty});
}

} // namespace
} // namespace TD::Lithoscan
