/*
 * Checks the tile helpers. tile_index floors a coordinate divided by 65536. tile_key packs the y
 * index into the high 16 bits of a key and the x index into the low 16 bits. tile_origin reads
 * both halves back as signed indices and returns the tile's corner. The file also checks
 * box_union's rule for boxes without area and the countdown done by Tile::find_text.
 */
#include <cstdint>
#include <gtest/gtest.h>

#include "model/tile.h"

namespace TD::Lithoscan {
namespace {

TEST(TileIndex, IsTheFloorOfTheCoordinateOver65536)
{
    struct Case {
        int v;
        int index;
    };
    // Negative values round down, not toward zero: -1 gives -1 and -65537 gives -2. The int
    // extremes give 32767 and -32768, so every int has an index that fits in 16 signed bits.
    const Case cases[] = {
        {0, 0},           {1, 0},          {65535, 0},       {65536, 1},           {-1, -1},
        {-65536, -1},     {-65537, -2},    {-131072, -2},    {2147483647, 32767},  {-2147483647 - 1, -32768},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tile_index(c.v), c.index) << c.v;
}

TEST(TileKey, PutsTheRowInTheHighHalfAndTheColumnInTheLowHalf)
{
    struct Case {
        Point p;
        std::uint32_t key;
    };
    // Worked case {-65536, -1}: both indices are -1, each half becomes 0xffff, and the key is
    // 4294967295.
    const Case cases[] = {
        {{0, 0}, 0u},
        {{70000, 0}, 1u},
        {{0, 70000}, 65536u},
        {{-1, 0}, 65535u},
        {{-65536, 10}, 65535u},
        {{-65536, -1}, 4294967295u},
        {{-65537, 0}, 65534u},
        {{0, -1}, 0xffff0000u},
        {{2147483647, 2147483647}, 0x7fff7fffu},
        {{-2147483647 - 1, -2147483647 - 1}, 0x80008000u},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tile_key(c.p), c.key) << c.p.x << ", " << c.p.y;
}

TEST(TileOrigin, ReadsBothHalvesOfTheKeyAsSigned16BitIndices)
{
    struct Case {
        std::uint32_t key;
        Point origin;
    };
    // 0x7fff7fff gives 32767 * 65536 = 2147418112 on each axis, the highest origin. A half of
    // 65535 read as signed is -1, so its origin is -65536.
    const Case cases[] = {
        {0u, {0, 0}},
        {1u, {65536, 0}},
        {65536u, {0, 65536}},
        {65535u, {-65536, 0}},
        {4294967295u, {-65536, -65536}},
        {0x80008000u, {-2147483647 - 1, -2147483647 - 1}},
        {0x7fff7fffu, {2147418112, 2147418112}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tile_origin(c.key), c.origin) << c.key;
}

TEST(TileOrigin, IsTheCornerOfTheTileHoldingAnyPointOfIt)
{
    // Round trip through the key: each point lies in its tile, at or above the origin and less
    // than 65536 past it.
    for (const Point p : {Point{5, 7}, Point{-1, -1}, Point{-65536, -65537}, Point{123456789, -987654321}}) {
        const Point o = tile_origin(tile_key(p));
        EXPECT_LE(o.x, p.x);
        EXPECT_LE(o.y, p.y);
        // The subtraction is widened to 64 bits so that it cannot overflow int.
        EXPECT_LT(std::int64_t{p.x} - o.x, 65536);
        EXPECT_LT(std::int64_t{p.y} - o.y, 65536);
    }
}

TEST(TileSize, Is65536Square) { EXPECT_EQ(tile_size, Point(65536, 65536)); }

TEST(BoxUnion, AnEmptyAccumulatorTakesBEvenWhenBIsEmpty)
{
    struct Case {
        const char* name;
        Rect a, b, expected;
    };
    // A result with no area takes b as it stands, even when b has no area either. A result with
    // area ignores a b that has no area. Otherwise the boxes are joined, so {0,0,10,10} and
    // {-5,5,5,20} give {-5,0,10,20}.
    const Case cases[] = {
        {"empty and empty", {}, {}, {}},
        {"empty accumulator takes a zero-width b at an offset", {}, {5, 5, 5, 9}, {5, 5, 5, 9}},
        {"point accumulator takes a point b", {3, 3, 3, 3}, {5, 5, 5, 5}, {5, 5, 5, 5}},
        {"empty accumulator takes a non-empty b", {}, {1, 2, 3, 4}, {1, 2, 3, 4}},
        {"zero-width accumulator is replaced", {9, 0, 9, 100}, {1, 2, 3, 4}, {1, 2, 3, 4}},
        {"non-empty a ignores an empty b", {1, 2, 3, 4}, {7, 7, 7, 7}, {1, 2, 3, 4}},
        {"non-empty a ignores a zero-height b", {1, 2, 3, 4}, {-100, 50, 100, 50}, {1, 2, 3, 4}},
        {"two boxes grow", {0, 0, 10, 10}, {-5, 5, 5, 20}, {-5, 0, 10, 20}},
        {"nested box changes nothing", {0, 0, 10, 10}, {2, 2, 3, 3}, {0, 0, 10, 10}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(box_union(c.a, c.b), c.expected) << c.name;
}

TEST(TileFindText, CountsMatchesDownAndStopsAtZero)
{
    Tile tile;
    tile.texts.push_back({{1, 1}, "A"});
    tile.texts.push_back({{2, 2}, "B"});
    tile.texts.push_back({{3, 3}, "A"});

    // Each match counts n down, and the match that brings n to zero is returned. Here n = 2 passes
    // "A" at (1,1) and stops at (3,3).
    int n = 2;
    const auto* found = tile.find_text("A", n);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->position, (util::Point<unsigned short>(3, 3)));
    EXPECT_EQ(n, 0);

    // A count that starts at zero finds nothing and is left unchanged.
    n = 0;
    EXPECT_EQ(tile.find_text("A", n), nullptr);
    EXPECT_EQ(n, 0);

    // When fewer matches exist than the count asks for, the result is null and n keeps what is
    // left: 5 minus 2 matches gives 3, and -1 minus 2 gives -3.
    n = 5;
    EXPECT_EQ(tile.find_text("A", n), nullptr);
    EXPECT_EQ(n, 3);

    n = -1;
    EXPECT_EQ(tile.find_text("A", n), nullptr);
    EXPECT_EQ(n, -3);

    n = 1;
    EXPECT_EQ(tile.find_text("a", n), nullptr) << "case-sensitive";
    EXPECT_EQ(n, 1);
}

TEST(TileFindText, NegativeCountAtTheIntLimitWrapsWithoutFault)
{
    Tile tile;
    tile.texts.push_back({{0, 0}, "A"});
    // One match decrements INT_MIN, and the test expects the value to come back as INT_MAX.
    int n = -2147483647 - 1;
    EXPECT_EQ(tile.find_text("A", n), nullptr);
    EXPECT_EQ(n, 2147483647);
}

} // namespace
} // namespace TD::Lithoscan
