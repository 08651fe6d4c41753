// Faults found by hunting the readers' limits, each with the smallest input
// that showed it, so that they stay mended.
#include <gtest/gtest.h>
#include <string>

#include "tests/gds_binary/load_fixture.h"

namespace TD::Lithoscan {
namespace {

namespace gds = TD::Lithoscan::gds;
using FuzzRegressions = TD::test::GdsLoadTest;

// A cell that places itself a hundred thousand times, plain and rotated,
// with placements of another cell among them. Removing each cyclic
// placement by erasing it from the middle of its list made the load
// quadratic in their number (seconds for a file of a few megabytes, where
// an intact file of that size loads in a blink); all are now dropped in one
// pass, and exactly the others are kept, in their order.
TEST_F(FuzzRegressions, CellPlacingItselfManyTimes_DropsEveryCyclicPlacementAndKeepsTheRest)
{
    constexpr int self_placements = 100000;
    constexpr int every = 1000;  // a placement of LEAF after this many of A
    const gds::Strans rotated{0, {}, 90.0};
    gds::Writer body;
    body.begin_structure("LEAF").rectangle(1, 0, 0, 0, 10, 10).endstr();
    body.begin_structure("A");
    for (int i = 0; i < self_placements; ++i) {
        if (i % 2)
            body.sref("A", {i, 0}, rotated);
        else
            body.sref("A", {i, 0});
        if (i % every == 0)
            body.sref("LEAF", {i, 1}).sref("LEAF", {i, 2}, rotated);
    }
    body.endstr();
    auto file = load(library_with(body));

    ASSERT_TRUE(file->read_ok);
    const Cell& a = cell(*file, "A");
    const Cell& leaf = cell(*file, "LEAF");
    constexpr int kept = self_placements / every;
    ASSERT_EQ(a.instances.size(), static_cast<std::size_t>(kept));
    ASSERT_EQ(a.transformed_instances.size(), static_cast<std::size_t>(kept));
    for (int k = 0; k < kept; ++k) {
        EXPECT_EQ(a.instances[k].cell, &leaf);
        EXPECT_EQ(a.instances[k].offset, Point(k * every, 1));
        EXPECT_EQ(a.transformed_instances[k].cell, &leaf);
        EXPECT_EQ(a.transformed_instances[k].offset, Point(k * every, 2));
    }
    EXPECT_EQ(a.placement_count, 0);
    EXPECT_EQ(leaf.placement_count, 2 * kept);

    const std::string warning = "Warning: placement of A in A removed: it would place A inside itself\n";
    const std::string log = file->log.str();
    EXPECT_EQ(log.size(), std::string("LEAF\nA\n").size() + self_placements * warning.size());
    EXPECT_EQ(log.substr(log.size() - warning.size()), warning);
}

} // namespace
} // namespace TD::Lithoscan
