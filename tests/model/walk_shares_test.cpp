// How a walk with threads to spare shares out the placements it enters:
// which are walked with the whole budget, and the runs the rest go in.
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "model/walk_shares.h"

namespace TD::Lithoscan {
namespace {

// Builds one placement per weight, at the origin with null pointers, so only the weights steer how
// share_placements divides the work.
std::vector<DuePlacement> due_of(const std::vector<std::uint64_t>& weights)
{
    std::vector<DuePlacement> due;
    for (std::uint64_t w : weights)
        due.push_back(DuePlacement{{0, 0}, nullptr, nullptr, w});
    return due;
}

// The runs as "b-e" pieces and the whole-budget placements as "*i".
std::string shares_text(const std::vector<DuePlacement>& due, const std::vector<DueRun>& runs)
{
    std::string s;
    // Whole-budget placements come first by index, then the runs in returned order, so an expected
    // string such as "*2 0-5 " lists both in that order.
    for (std::size_t i = 0; i < due.size(); ++i)
        if (due[i].whole_budget)
            s += "*" + std::to_string(i) + " ";
    for (const DueRun& r : runs)
        s += std::to_string(r.begin) + "-" + std::to_string(r.end) + " ";
    return s;
}

TEST(WalkShares, APlacementWithMostOfTheWorkTakesTheWholeBudgetAndTheRestGoInRunsOfEqualWeight)
{
    // Five share units: one heavy among four 1000-weight placements holds well over half the
    // total, while two heavy ones hold exactly half each and, as the cases expect, stay in runs.
    const std::uint64_t heavy = 5 * walk_share_shapes;
    struct Case {
        const char* name;
        std::vector<std::uint64_t> weights;
        unsigned budget;
        const char* shares;
    };
    const std::vector<Case> cases = {
        {"one thread", {heavy, heavy, heavy}, 1, "0-3 "},
        {"too light to share", {1000, 1000, 1000}, 8, "0-3 "},
        {"nothing gathered", {}, 8, ""},
        {"one heavy among light ones", {1000, 1000, heavy, 1000, 1000}, 4, "*2 0-5 "},
        {"heavy last, passed over by the run", {1000, 1000, heavy}, 4, "*2 0-3 "},
        {"heavy alone", {heavy}, 4, "*0 "},
        {"even light placements", std::vector<std::uint64_t>(8, walk_share_shapes / 4), 4, "0-2 2-4 4-6 6-8 "},
        {"a heavy one leads down though the rest is too light to share", {walk_whole_budget_shapes, 1000}, 4,
         "*0 0-2 "},
        {"too light to lead down", {walk_whole_budget_shapes - 1, 10}, 4, "0-2 "},
        {"exactly half is not heavy", {heavy, heavy}, 4, "0-1 1-2 "},
        {"a third of the work stays in a run", {3 * walk_share_shapes, 3 * walk_share_shapes, 3 * walk_share_shapes},
         4, "0-1 1-2 2-3 "},
        {"heavy ones sharing the work evenly", {heavy, heavy, heavy, heavy, heavy}, 4, "0-2 2-3 3-4 4-5 "},
        {"no more runs than threads", std::vector<std::uint64_t>(10, walk_share_shapes / 5), 3, "0-4 4-7 7-10 "},
        {"a saturated total", {UINT64_MAX / 2, 1000, UINT64_MAX / 2}, 2, "0-2 2-3 "},
    };
    for (const Case& c : cases) {
        std::vector<DuePlacement> due = due_of(c.weights);
        std::uint64_t total = 0;
        // Sums the weights but clamps at UINT64_MAX instead of wrapping: in the saturated case,
        // 2^63 - 1 plus 1000 plus 2^63 - 1 would pass 2^64, so the total becomes UINT64_MAX.
        for (std::uint64_t w : c.weights)
            total = total + w < total ? UINT64_MAX : total + w;
        // share_placements marks whole-budget entries in `due` in place and returns the runs the
        // other placements go in.
        const std::vector<DueRun> runs = share_placements(due, total, c.budget);
        EXPECT_EQ(shares_text(due, runs), c.shares) << c.name;
    }
}

TEST(WalkShares, AWeightIsAskedOncePerRunOfOneCell)
{
    Cell leaf("LEAF"), other("OTHER");
    leaf.add_rect({0, 0, 10, 10}, 1);
    leaf.add_rect({20, 0, 30, 10}, 2);
    other.add_polygon(Poly{{0, 0}, {10, 0}, {0, 10}}, 1);
    DuePlacements due(0);
    due.add({0, 0}, &leaf, nullptr);
    due.add({50, 0}, &leaf, nullptr);
    due.add({0, 50}, &other, nullptr);
    ASSERT_EQ(due.list().size(), 3u);
    // Each shape counts one whatever its layer, plus one for the placement: LEAF gives 2 + 1 = 3,
    // OTHER 1 + 1 = 2, so the total is 3 + 3 + 2 = 8.
    EXPECT_EQ(due.list()[0].weight, 3u); // two rectangles and the placement
    EXPECT_EQ(due.list()[1].weight, 3u);
    EXPECT_EQ(due.list()[2].weight, 2u);
    EXPECT_EQ(due.total(), 8u);
}

TEST(WalkShares, AWeightIsNoMoreThanTheThresholdSquaresOfTheCellsBox)
{
    // 100 rectangles in a 40 x 20 box: with c = 10 at most (4 + 1) x
    // (2 + 1) squares, and one for the placement.
    Cell dense("DENSE");
    for (int i = 0; i < 100; ++i)
        dense.add_rect({(i % 10) * 4, (i / 10) * 2, (i % 10) * 4 + 1, (i / 10) * 2 + 1}, 1);
    // The grid alone ends at x 37, y 19; this extra rectangle stretches the box to 40 x 20 and
    // brings the shapes to 101.
    dense.add_rect({39, 19, 40, 20}, 1);
    EXPECT_EQ(walk_weight(dense, 0), 102u);
    // 101 shapes plus the placement give 102 with c = 0; with c = 10 the cap is (40/10 + 1) x
    // (20/10 + 1) + 1 = 16; with c = 1000 it is 1 x 1 + 1 = 2.
    EXPECT_EQ(walk_weight(dense, 10), 16u);
    EXPECT_EQ(walk_weight(dense, 1000), 2u);
}

} // namespace
} // namespace TD::Lithoscan
