// The flat tile table answers as an ordered map by unsigned key would,
// whatever order the tiles were created in.
#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <stdexcept>
#include <thread>
#include <vector>

#include "model/tile_map.h"

namespace TD::Lithoscan {
namespace {

// Creates each key's tile in the given order (tagging it by one rectangle
// per creation request) in both a TileMap and a std::map, and checks that
// the two agree on iteration order, lookups and counts.
void expect_same_as_ordered_map(const std::vector<std::uint32_t>& keys, const char* what)
{
    TileMap table;
    std::map<std::uint32_t, std::vector<unsigned short>> reference;
    unsigned short tag = 0;
    for (std::uint32_t k : keys) {
        ++tag;
        table[k].rects.emplace_back(tag, tag, tag, tag);
        reference[k].push_back(tag);
    }
    ASSERT_EQ(table.size(), reference.size()) << what;
    auto ref = reference.begin();
    for (const auto& [key, tile] : table) {
        ASSERT_EQ(key, ref->first) << what << ": iteration in ascending unsigned key order";
        ASSERT_EQ(tile.rects.size(), ref->second.size()) << what;
        for (std::size_t i = 0; i < tile.rects.size(); ++i)
            EXPECT_EQ(tile.rects[i].x0, ref->second[i]) << what << ": rectangles in insertion order";
        ++ref;
    }
    for (const auto& [key, tags] : reference) {
        ASSERT_EQ(table.count(key), 1u) << what;
        EXPECT_EQ(table.find(key)->first, key) << what;
        EXPECT_EQ(table.at(key).rects.size(), tags.size()) << what;
    }
}

TEST(TileMap, AgreesWithAnOrderedMapForAnyCreationOrder)
{
    std::vector<std::uint32_t> ascending, descending, random, clustered;
    for (std::uint32_t i = 0; i < 3000; ++i)
        ascending.push_back(i * 7);
    descending.assign(ascending.rbegin(), ascending.rend());
    std::mt19937 rng(56);
    for (int i = 0; i < 20000; ++i)
        random.push_back(rng());
    // Whole columns and rows, negative indices included, revisited often.
    for (int round = 0; round < 3; ++round)
        for (int row = -40; row < 40; ++row)
            for (int column = -5; column < 5; ++column)
                clustered.push_back(tile_key_of_indices(column * 3, row));
    expect_same_as_ordered_map(ascending, "ascending");
    expect_same_as_ordered_map(descending, "descending");
    expect_same_as_ordered_map(random, "random");
    expect_same_as_ordered_map(clustered, "clustered");
    expect_same_as_ordered_map({0xffffffffu, 0u, 0x80000000u, 0xffff0000u, 0x0000ffffu}, "extremes");
    // Small tables are scanned and larger ones indexed: every size around
    // the change, created backwards and revisited after each new tile.
    for (std::uint32_t n = 1; n <= 20; ++n) {
        std::vector<std::uint32_t> keys;
        for (std::uint32_t i = n; i-- > 0;) {
            keys.push_back(tile_key_of_indices(static_cast<int>(i) - 3, -static_cast<int>(i)));
            keys.push_back(keys.front());
        }
        expect_same_as_ordered_map(keys, "small, backwards");
    }
}

TEST(TileMap, MissingKeysAndNewTiles)
{
    TileMap table;
    EXPECT_TRUE(table.empty());
    EXPECT_EQ(table.find(5), table.end());
    EXPECT_EQ(table.count(5), 0u);
    EXPECT_THROW((void)table.at(5), std::out_of_range);
    Tile& fresh = table[9];
    EXPECT_EQ(fresh.bbox, Rect()) << "a new tile has the zero box";
    EXPECT_TRUE(fresh.rects.empty());
    EXPECT_EQ(table.size(), 1u);
    table[9].bbox = Rect(1, 2, 3, 4);
    EXPECT_EQ(table.size(), 1u) << "an existing key creates nothing";
    EXPECT_EQ(table.at(9).bbox, Rect(1, 2, 3, 4));
}

TEST(TileMap, CopiesAreIndependentAndOrdered)
{
    TileMap a;
    a[30].bbox = Rect(0, 0, 1, 1);
    a[10].bbox = Rect(0, 0, 2, 2);
    TileMap b(a);
    a[20];
    b[40];
    std::vector<std::uint32_t> keys_a, keys_b;
    for (const auto& [key, tile] : a)
        keys_a.push_back(key);
    for (const auto& [key, tile] : b)
        keys_b.push_back(key);
    EXPECT_EQ(keys_a, (std::vector<std::uint32_t>{10, 20, 30}));
    EXPECT_EQ(keys_b, (std::vector<std::uint32_t>{10, 30, 40}));
    b = a;
    EXPECT_EQ(b.size(), 3u);
    EXPECT_EQ(b.at(10).bbox, Rect(0, 0, 2, 2));
}

TEST(TileMap, ThreadsReadingAnUnsortedTableTogetherSeeOneOrder)
{
    TileMap table;
    for (std::uint32_t k = 5000; k > 0; --k)
        table[k * 13];
    std::vector<std::vector<std::uint32_t>> seen(4);
    std::vector<std::thread> threads;
    for (auto& s : seen)
        threads.emplace_back([&table, &s] {
            const TileMap& t = table;
            for (const auto& [key, tile] : t)
                s.push_back(key);
        });
    for (auto& t : threads)
        t.join();
    for (const auto& s : seen) {
        ASSERT_EQ(s.size(), 5000u);
        EXPECT_TRUE(std::is_sorted(s.begin(), s.end()));
    }
}

} // namespace
} // namespace TD::Lithoscan
