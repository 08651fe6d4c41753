// The nearest-shape search of a cell over its own shapes.
#include <gtest/gtest.h>
#include <string>

#include "model/cell.h"

namespace TD::Lithoscan {
namespace {

constexpr unsigned detail = 0; // threshold 0: nothing is simplified

struct Snap {
    const char* name;
    Point query, start, edge, vertex;
};

TEST(CellClosest, SnapsToTheOwnShapesOfTheRequestedLayers)
{
    Cell c("A");
    c.add_rect({0, 0, 10, 10}, 1);
    c.add_polygon(Poly{{100, 0}, {120, 0}, {100, 30}}, 1);
    c.add_rect({-100, -100, -90, -90}, 2); // not requested
    std::string label = "T";
    c.add_text({50, 50}, label, 1); // texts are never candidates

    const Snap cases[] = {
        {"inside the rectangle", {3, 5}, {1000, 1000}, {0, 5}, {0, 10}},
        {"on its outline", {10, 4}, {1000, 1000}, {10, 4}, {10, 0}},
        {"near the polygon's slanted edge", {115, 15}, {1000, 1000}, {112, 13}, {120, 0}},
        {"nearer the text than any shape", {30, 30}, {1000, 1000}, {10, 10}, {10, 10}},
        {"nothing nearer than the start", {-95, -95}, {-94, -94}, {-94, -94}, {-94, -94}},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(c.closest(k.query, k.start, {1}, detail, 0), k.edge) << k.name;
        EXPECT_EQ(c.closest_vertex(k.query, k.start, {1}, detail, 0), k.vertex) << k.name << " (vertex)";
    }
}

TEST(CellClosest, AnEmptyLayerSetFindsNothing)
{
    Cell c("A");
    c.add_rect({0, 0, 10, 10}, 1);
    EXPECT_EQ(c.closest({3, 3}, {500, 500}, {}, detail, -1), Point(500, 500));
    EXPECT_EQ(c.closest_vertex({3, 3}, {500, 500}, {}, detail, -1), Point(500, 500));
}

TEST(CellClosest, OfShapesAtEqualDistanceTheFirstHandedOverWins)
{
    // Two rectangles on one layer, both 5 away from the query; the walk
    // hands tile 0's rectangles over in insertion order.
    Cell c("A");
    c.add_rect({5, -5, 10, 5}, 1);
    c.add_rect({-10, -5, -5, 5}, 1);
    EXPECT_EQ(c.closest({0, 0}, {100, 100}, {1}, detail, 0), Point(5, 0));

    Cell d("B");
    d.add_rect({-10, -5, -5, 5}, 1);
    d.add_rect({5, -5, 10, 5}, 1);
    EXPECT_EQ(d.closest({0, 0}, {100, 100}, {1}, detail, 0), Point(-5, 0));
}

TEST(CellClosest, ZeroAreaShapesAreNeverFound)
{
    Cell c("A");
    c.add_rect({2, 0, 2, 10}, 1);
    c.add_rect({50, 50, 60, 60}, 1);
    EXPECT_EQ(c.closest({0, 5}, {1000, 0}, {1}, detail, 0), Point(50, 50));
}

TEST(CellClosest, TheThresholdSimplifiesLikeTheWalk)
{
    // A 100 x 100 layer of two polygons. With prefer speed and c = 60 the
    // layer threshold is 120 and the layer is offered as its box; with
    // prefer detail it is 30 and the polygons are offered.
    struct Case {
        bool speed;
        Point edge, vertex;
    };
    const Case cases[] = {
        {true, {100, 50}, {100, 100}},
        {false, {74, 26}, {100, 90}},
    };
    for (const auto& k : cases) {
        Cell c("A");
        c.add_polygon(Poly{{0, 0}, {100, 0}, {0, 100}}, 1);
        c.add_polygon(Poly{{100, 100}, {90, 100}, {100, 90}}, 1);
        c.prefer_speed = k.speed;
        EXPECT_EQ(c.closest({98, 50}, {1000, 1000}, {1}, 60, 0), k.edge) << k.speed;
        EXPECT_EQ(c.closest_vertex({98, 50}, {1000, 1000}, {1}, 60, 0), k.vertex) << k.speed;
    }
}

} // namespace
} // namespace TD::Lithoscan
