// The transformed placement list reads back every placement exactly as it
// was stored, matrix bits included, while keeping each distinct matrix of
// a cell once.
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

#include "model/cell.h"
#include "model/transformed_list.h"

namespace TD::Lithoscan {
namespace {

using Placement = Instance<Cell*, Transform>;

// The matrices are compared by their bytes because == on doubles counts -0.0 and 0.0 as equal and
// never counts a NaN equal to itself.
bool same_bits(const Transform& a, const Transform& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Reads the list both by iteration and by operator[], so that both paths are held to the stored
// offset, cell and exact matrix bits, in order.
void expect_same(const TransformedList<Cell*>& list, const std::vector<Placement>& reference, const char* what)
{
    ASSERT_EQ(list.size(), reference.size()) << what;
    std::size_t i = 0;
    for (const auto& p : list) {
        EXPECT_EQ(p.offset, reference[i].offset) << what << " at " << i;
        EXPECT_EQ(p.cell, reference[i].cell) << what << " at " << i;
        EXPECT_TRUE(same_bits(p.matrix, reference[i].matrix)) << what << " at " << i;
        const Placement converted = list[i];
        EXPECT_TRUE(same_bits(converted.matrix, reference[i].matrix)) << what << " at " << i;
        ++i;
    }
}

// Matrices that compare equal as doubles but differ in bits (signed zeros),
// a NaN, and more distinct ones than the list searches.
std::vector<Transform> matrix_pool()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<Transform> pool = {{0, -1, 1, 0}, {-0.0, -1, 1, -0.0}, {-1, 0, 0, -1}, {1, 0, 0, -1},
                                   {nan, 0, 0, 1},  {0.5, 0, 0, 0.5}};
    // Forty rotations in steps of 0.1 radians, each with its own matrix, bring the pool to 46
    // entries.
    for (int i = 0; i < 40; ++i)
        pool.push_back({std::cos(i * 0.1), -std::sin(i * 0.1), std::sin(i * 0.1), std::cos(i * 0.1)});
    return pool;
}

TEST(TransformedList, ReadsBackEveryPlacementWithItsExactMatrix)
{
    Cell a("A"), b("B");
    const std::vector<Transform> pool = matrix_pool();
    TransformedList<Cell*> list;
    std::vector<Placement> reference;
    for (int i = 0; i < 5000; ++i) {
        // Runs of one matrix, as arrays give them, and jumps between them.
        const Placement p({i, -3 * i}, i % 3 == 0 ? &a : (i % 3 == 1 ? &b : nullptr),
                          pool[(i / 7 + i % 5) % pool.size()]);
        // Even indices go through push_back and odd ones through emplace_back, so both ways of
        // storing are checked against the same reference.
        if (i % 2 == 0)
            list.push_back(p);
        else
            list.emplace_back(p.offset, p.cell, p.matrix);
        reference.push_back(p);
    }
    expect_same(list, reference, "stored");
    EXPECT_EQ(list.front().offset, reference.front().offset);
    EXPECT_EQ(list.back().offset, reference.back().offset);
    // An index equal to size() is past the end, so at() throws.
    EXPECT_THROW((void)list.at(reference.size()), std::out_of_range);

    // The copy is taken before keep_if. The later check on the copy shows that it still holds
    // every placement.
    TransformedList<Cell*> copy = list;
    std::vector<Placement> kept;
    // keep_if is given each placement's index and keeps those for which the predicate is true,
    // which drops indices 1, 4, 7 and so on.
    list.keep_if([&](std::size_t i) { return i % 3 != 1; });
    for (std::size_t i = 0; i < reference.size(); ++i)
        if (i % 3 != 1)
            kept.push_back(reference[i]);
    expect_same(list, kept, "kept");
    expect_same(copy, reference, "the copy kept every placement");

    TransformedList<Cell*> other;
    // The swap moves the kept placements into other and leaves list empty.
    other.swap(list);
    expect_same(other, kept, "swapped in");
    EXPECT_TRUE(list.empty());
    other.clear();
    EXPECT_TRUE(other.empty());
    // A list that has been cleared takes new placements from the start.
    other.push_back(reference[3]);
    expect_same(other, {reference[3]}, "after clearing");
}

TEST(TransformedList, KeepsEachMatrixOfAFewOnce)
{
    Cell leaf("L");
    TransformedList<Cell*> list;
    const std::vector<Transform> turns = {{0, -1, 1, 0}, {-1, 0, 0, -1}, {0, 1, -1, 0}, {1, 0, 0, -1},
                                          {0, 1, 1, 0},  {-1, 0, 0, 1},  {0, -1, -1, 0}, {2, 0, 0, 2}};
    // The index (i*7 + i/100) % 8 reaches all eight matrices many times over.
    for (int i = 0; i < 10000; ++i)
        list.emplace_back({i, i}, &leaf, turns[(i * 7 + i / 100) % turns.size()]);
    // Ten thousand placements still store only the eight distinct matrices.
    EXPECT_EQ(list.matrix_count(), turns.size());
}

TEST(TransformedList, CellsStoreTheIdentityPlainAndEveryOtherMatrixExactly)
{
    Cell leaf("L"), top("T");
    top.add_instance(Placement({1, 2}, &leaf, {1, 0, 0, 1}));
    // The -0.0 off the diagonal is counted as an identity, so this placement goes into the plain
    // list.
    top.add_instance(Placement({3, 4}, &leaf, {1, -0.0, 0, 1}));
    // 1.0000000000000002 is the next double above 1, so this matrix is not an identity and is
    // stored exactly.
    top.add_instance(Placement({5, 6}, &leaf, {1, 0, 0, 1.0000000000000002}));
    ASSERT_EQ(top.instances.size(), 2u) << "an identity, signed zero or not, is a plain placement";
    ASSERT_EQ(top.transformed_instances.size(), 1u);
    EXPECT_EQ(top.transformed_instances[0].offset, Point(5, 6));
    EXPECT_TRUE(same_bits(top.transformed_instances[0].matrix, Transform(1, 0, 0, 1.0000000000000002)));
    EXPECT_FALSE(top.transformed_instances[0].is_identity());
    // placement_count counts all three placements of leaf, whichever list each one went into.
    EXPECT_EQ(leaf.placement_count, 3);
}

} // namespace
} // namespace TD::Lithoscan
