// Storing a polygon the reader no longer needs: the cell and the layer take
// over its vertex storage instead of copying it, and keep every rule of the
// copying form (degenerate polygons dropped, box invalidated).
#include "model/cell.h"
#include "model/element_records.h"

#include <gtest/gtest.h>

#include <utility>

namespace TD::Lithoscan {
namespace {

TEST(PolygonMove, LayerTakesOverTheVertexStorage)
{
    Layer layer;
    (void)layer.box();
    Poly p{{0, 0}, {10, 0}, {10, 5}, {5, 5}, {5, 10}, {0, 10}, {0, 0}};
    const Point* storage = p.data();
    layer.add_polygon(std::move(p));
    ASSERT_EQ(layer.polygons.size(), 1u);
    EXPECT_EQ(layer.polygons[0].data(), storage) << "moved, not copied";
    EXPECT_EQ(layer.polygons[0].size(), 7u);
    EXPECT_FALSE(layer.bbox_valid) << "a stored polygon invalidates the box";
    EXPECT_EQ(layer.box(), Rect(0, 0, 10, 10));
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
        const Point* storage = row.p.data();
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
        const Poly& stored = moved.layer_map.at(4).polygons.at(0);
        EXPECT_EQ(stored, copied.layer_map.at(4).polygons.at(0)) << row.what;
        EXPECT_EQ(stored.data(), storage) << row.what << ": moved, not copied";
        EXPECT_EQ(moved.box(), copied.box()) << row.what;
    }
}

TEST(PolygonMove, XyShapeHandsItsPolygonOn)
{
    XyShape xy;
    xy.set_polygon(Poly{{0, 0}, {6, 0}, {3, 4}});
    const Point* storage = xy.polygon().data();
    Cell cell("C");
    cell.add_polygon(std::move(xy.polygon()), 1);
    EXPECT_EQ(cell.layer_map.at(1).polygons.at(0).data(), storage);
    // What is left behind is still a polygon that release destroys.
    EXPECT_EQ(xy.kind, XyShape::kind_polygon);
    xy.release();
    EXPECT_EQ(xy.kind, XyShape::kind_empty);
}

} // namespace
} // namespace TD::Lithoscan
