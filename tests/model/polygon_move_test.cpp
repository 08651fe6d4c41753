// Storing polygons: a layer keeps every vertex of its polygons in one
// contiguous store, in insertion order, and the form that takes a polygon
// the reader no longer needs keeps every rule of the copying form
// (degenerate polygons dropped, box invalidated).
#include <gtest/gtest.h>
#include <stdexcept>
#include <utility>
#include <vector>

#include "model/cell.h"
#include "model/element_records.h"

namespace TD::Lithoscan {
namespace {

TEST(PolygonMove, LayerKeepsItsPolygonsInOneStoreInOrder)
{
    Layer layer;
    (void)layer.box();
    const std::vector<Poly> given = {
        Poly{{0, 0}, {10, 0}, {10, 5}, {5, 5}, {5, 10}, {0, 10}, {0, 0}},
        Poly{{20, 20}, {30, 20}, {25, 28}},
        Poly{{-4, -4}, {-1, -4}, {-1, -1}, {-4, -1}},
    };
    Poly moved = given[0];
    layer.add_polygon(std::move(moved));
    EXPECT_FALSE(layer.bbox_valid) << "a stored polygon invalidates the box";
    layer.add_polygon(given[1]);
    layer.add_polygon(PolygonRef(given[2].data(), given[2].size()));

    ASSERT_EQ(layer.polygon_count(), 3u);
    EXPECT_EQ(layer.polygons, given) << "each polygon exactly as given, in insertion order";
    EXPECT_EQ(layer.polygons.vertex_count(), 14u);
    EXPECT_EQ(layer.polygons.word_count(), 17u) << "each small polygon in its narrow form";
    EXPECT_EQ(layer.polygons[1].bounding_box(), Rect(20, 20, 30, 28));
    EXPECT_THROW((void)layer.polygons.at(3), std::out_of_range);
    EXPECT_EQ(layer.box(), Rect(-4, -4, 30, 28));
}

TEST(PolygonMove, CellStoresOrDropsAsTheCopyingFormDoes)
{
    struct Row {
        const char* what;
        Poly p;
        bool stored;
    } rows[] = {
        {"triangle", Poly{{0, 0}, {10, 0}, {5, 8}}, true},
        {"closed outline", Poly{{0, 0}, {4, 0}, {4, 4}, {0, 0}}, true},
        {"no vertices", Poly{}, false},
        {"zero width", Poly{{3, 0}, {3, 5}, {3, 9}}, false},
        {"zero height", Poly{{0, 2}, {5, 2}, {9, 2}}, false},
        {"one vertex", Poly{{1, 1}}, false},
    };
    for (Row& row : rows) {
        Cell copied("A"), moved("B");
        (void)copied.box();
        (void)moved.box();
        copied.add_polygon(row.p, 4);
        const Poly original = row.p;
        moved.add_polygon(std::move(row.p), 4);

        EXPECT_EQ(moved.layer_map.size(), copied.layer_map.size()) << row.what;
        EXPECT_EQ(moved.polygon_count(), copied.polygon_count()) << row.what;
        EXPECT_EQ(moved.bbox_valid.load(), copied.bbox_valid.load()) << row.what;
        if (!row.stored) {
            EXPECT_TRUE(moved.layer_map.empty()) << row.what << ": a dropped polygon creates no layer";
            EXPECT_EQ(row.p, original) << row.what << ": a dropped polygon is left to the caller";
            continue;
        }
        const PolygonRef stored = moved.layer_map.at(4).polygons.at(0);
        EXPECT_EQ(stored, copied.layer_map.at(4).polygons.at(0)) << row.what;
        EXPECT_EQ(stored, original) << row.what;
        EXPECT_EQ(moved.box(), copied.box()) << row.what;
    }
}

TEST(PolygonMove, XyShapeHandsItsPolygonOn)
{
    XyShape xy;
    const Poly triangle{{0, 0}, {6, 0}, {3, 4}};
    xy.set_polygon(triangle);
    Cell cell("C");
    cell.add_polygon(std::move(xy.polygon()), 1);
    EXPECT_EQ(cell.layer_map.at(1).polygons.at(0), triangle);
    // What is left behind is still a polygon that release destroys.
    EXPECT_EQ(xy.kind, XyShape::kind_polygon);
    xy.release();
    EXPECT_EQ(xy.kind, XyShape::kind_empty);
}

// A layer whose polygons all have one vertex count keeps no end offsets
// until a polygon of another count arrives; every polygon reads back the
// same either way.
TEST(PolygonList, ReadsBackEveryPolygonWhateverItsVertexCounts)
{
    struct Case {
        const char* what;
        std::vector<std::size_t> counts;
    };
    const Case cases[] = {
        {"all four", {4, 4, 4, 4, 4}},
        {"four, then five", {4, 4, 4, 5, 4}},
        {"another count first", {3, 4, 4, 4}},
        {"an empty polygon first", {0, 4, 4}},
        {"only empty polygons", {0, 0, 0}},
        {"one polygon", {7}},
        {"another count last", {5, 5, 5, 5, 6}},
    };
    for (const Case& c : cases) {
        PolygonList list;
        std::vector<Poly> reference;
        int v = 0;
        for (std::size_t n : c.counts) {
            Poly p;
            for (std::size_t i = 0; i < n; ++i, ++v)
                p.push_back({v, -v});
            list.push_back(p);
            reference.push_back(p);
        }
        ASSERT_EQ(list.size(), reference.size()) << c.what;
        EXPECT_EQ(list.vertex_count(), static_cast<std::size_t>(v)) << c.what;
        EXPECT_TRUE(list == reference) << c.what;
        std::size_t i = 0;
        for (const PolygonRef p : list)
            EXPECT_TRUE(p == reference[i++]) << c.what;
        const PolygonList copy = list;
        EXPECT_TRUE(copy == list) << c.what;
    }
}

TEST(PolygonList, PolygonsNearTheirFirstVertexTakeTheNarrowFormAndReadBackExactly)
{
    // The narrow form holds offsets of -32768..32767 from the first vertex
    // in x and in y; anything farther, and coordinates whose differences
    // pass the int range, stay wide. Every form reads back as given.
    constexpr int big = 2147483647, least = -2147483647 - 1;
    struct Case {
        const char* what;
        Poly p;
        std::size_t words;
    };
    const Case cases[] = {
        {"box", Poly{{0, 0}, {10, 0}, {10, 5}, {0, 5}}, 5},
        {"largest offsets", Poly{{100, 100}, {100 + 32767, 100}, {100, 100 - 32768}}, 4},
        {"x one past", Poly{{0, 0}, {32768, 0}, {0, 5}}, 6},
        {"x one below", Poly{{0, 0}, {-32769, 0}, {0, 5}}, 6},
        {"y one past", Poly{{0, 0}, {5, 0}, {0, 32768}}, 6},
        {"y one below", Poly{{0, 0}, {5, 0}, {0, -32769}}, 6},
        {"at the int range's ends", Poly{{big, big}, {big - 7, big}, {big, big - 9}}, 4},
        {"at its low ends", Poly{{least, least}, {least + 7, least}, {least, least + 9}}, 4},
        {"across the whole range", Poly{{least, 0}, {big, 0}, {0, big}}, 6},
        {"two vertices", Poly{{-3, -3}, {4, 4}}, 3},
        {"one vertex", Poly{{1, 2}}, 2},
    };
    // One list of all, then lists of one form repeated (no end offsets).
    PolygonList all;
    std::vector<Poly> reference;
    for (const Case& c : cases) {
        PolygonList one;
        for (int i = 0; i < 3; ++i)
            one.push_back(c.p);
        EXPECT_EQ(one.word_count(), 3 * c.words) << c.what;
        for (const PolygonRef stored : one) {
            EXPECT_TRUE(stored == c.p) << c.what;
            EXPECT_EQ(stored.bounding_box(), c.p.bounding_box()) << c.what;
            EXPECT_EQ(stored.doubled_area(), c.p.doubled_area()) << c.what;
            EXPECT_EQ(stored.back(), c.p.back()) << c.what;
            Poly copied{{9, 9}, {9, 9}, {9, 9}, {9, 9}, {9, 9}, {9, 9}};
            stored.copy_to(copied);
            EXPECT_EQ(copied, c.p) << c.what;
        }
        all.push_back(c.p);
        reference.push_back(c.p);
    }
    EXPECT_TRUE(all == reference);

    // Four vertices in both forms: the wide one ends the uniform run.
    const Poly near{{0, 0}, {10, 0}, {10, 5}, {0, 5}}, far{{0, 0}, {90000, 0}, {90000, 5}, {0, 5}};
    PolygonList mixed;
    for (const Poly* p : {&near, &near, &far, &near})
        mixed.push_back(*p);
    EXPECT_TRUE(mixed == (std::vector<Poly>{near, near, far, near}));
    EXPECT_EQ(mixed.word_count(), 3 * 5 + 8u);

    // A list built from another's stored polygons holds the same ones.
    PolygonList again;
    for (const PolygonRef stored : all)
        again.push_back(stored);
    EXPECT_TRUE(again == all);
    EXPECT_EQ(again.word_count(), all.word_count());
}

TEST(PolygonList, ListsOfTheSameVerticesSplitDifferentlyDiffer)
{
    const Poly all{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {2, 2}, {3, 2}, {3, 3}, {2, 3}};
    PolygonList even, uneven;
    even.push_back(all.data(), 4);
    even.push_back(all.data() + 4, 4);
    uneven.push_back(all.data(), 3);
    uneven.push_back(all.data() + 3, 5);
    EXPECT_EQ(even.vertex_count(), uneven.vertex_count());
    EXPECT_FALSE(even == uneven);
    EXPECT_FALSE(uneven == even);
    PolygonList again;
    again.push_back(all.data(), 4);
    again.push_back(all.data() + 4, 4);
    EXPECT_TRUE(again == even);
}

} // namespace
} // namespace TD::Lithoscan
