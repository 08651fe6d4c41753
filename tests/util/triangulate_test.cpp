#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

#include "tests/util/point_print.h"
#include "util/triangulate.h"

namespace TD::util {
static void PrintTo(const Polygon<int, 3>& t, std::ostream* os)
{
    *os << "((" << t[0].x << ", " << t[0].y << "), (" << t[1].x << ", " << t[1].y << "), (" << t[2].x << ", "
        << t[2].y << "))";
}
} // namespace TD::util

namespace {

using TD::util::Point;
using TD::util::Polygon;
using TD::util::triangulate;

using Poly = Polygon<int>;
using Triangle = Polygon<int, 3>;
using Triangles = std::vector<Triangle>;

Poly reversed(Poly p)
{
    std::reverse(p.begin(), p.end());
    return p;
}

Poly with_closing_repeat(Poly p)
{
    p.push_back(p.front());
    return p;
}

const Poly kSquare{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
const Triangles kSquareTriangles{{{0, 10}, {0, 0}, {10, 0}}, {{10, 0}, {10, 10}, {0, 10}}};

struct Case {
    const char* name;
    Poly polygon;
    Triangles expected;
};

TEST(Triangulate, CutsEarsInTheExpectedOrder)
{
    const Case cases[] = {
        {"square", kSquare, kSquareTriangles},
        {"square clockwise", reversed(kSquare), kSquareTriangles},
        {"square with closing repeat", with_closing_repeat(kSquare), kSquareTriangles},
        {"triangle", {{0, 0}, {10, 0}, {0, 10}}, {{{0, 0}, {10, 0}, {0, 10}}}},
        {"clockwise triangle comes out counter-clockwise", {{0, 0}, {0, 10}, {10, 0}}, {{{10, 0}, {0, 10}, {0, 0}}}},
        {"straight-line vertex on an edge",
         {{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}},
         {{{0, 10}, {0, 0}, {5, 0}}, {{5, 0}, {10, 0}, {10, 10}}, {{10, 10}, {0, 10}, {5, 0}}}},
        {"L-shape",
         {{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}},
         {{{0, 0}, {20, 0}, {20, 10}},
          {{10, 10}, {10, 20}, {0, 20}},
          {{0, 0}, {20, 10}, {10, 10}},
          {{10, 10}, {0, 20}, {0, 0}}}},
        // A duplicate in first and second place is removed like any other,
        // so it yields no triangle of zero area.
        {"duplicate first vertex", {{0, 0}, {0, 0}, {10, 0}, {0, 10}}, {{{0, 0}, {10, 0}, {0, 10}}}},
        {"duplicates everywhere", {{0, 0}, {0, 0}, {10, 0}, {10, 0}, {0, 10}, {0, 10}, {0, 0}},
         {{{0, 0}, {10, 0}, {0, 10}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Triangles out;
        EXPECT_TRUE(triangulate(c.polygon, out));
        EXPECT_EQ(out, c.expected);
    }
}

TEST(Triangulate, DegenerateInputGivesNothingAndSucceeds)
{
    const Case cases[] = {
        {"empty", {}, {}},
        {"one vertex", {{5, 5}}, {}},
        {"two vertices", {{0, 0}, {10, 10}}, {}},
        {"collinear", {{0, 0}, {5, 0}, {10, 0}}, {}},
        {"one point repeated", {{3, 3}, {3, 3}, {3, 3}, {3, 3}}, {}},
        {"two points after duplicates go", {{0, 0}, {0, 0}, {7, 7}, {7, 7}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Triangles out;
        EXPECT_TRUE(triangulate(c.polygon, out));
        EXPECT_TRUE(out.empty());
    }
}

TEST(Triangulate, AppendsWithoutClearingTheOutput)
{
    const Triangle earlier({1, 2}, {3, 4}, {5, 6});
    Triangles out{earlier};
    EXPECT_TRUE(triangulate(kSquare, out));
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0], earlier);
    EXPECT_EQ(out[1], kSquareTriangles[0]);
    EXPECT_EQ(out[2], kSquareTriangles[1]);
}

TEST(Triangulate, SpikeLeavesOneTriangleOfZeroArea)
{
    // The tip (10, 10) lies on a straight line out and back; the two equal
    // (10, 0) left behind are parallel to nothing and are cut as a flat ear.
    const Poly spike{{0, 0}, {10, 0}, {10, 10}, {10, 0}, {20, 0}, {20, 20}, {0, 20}};
    Triangles out;
    EXPECT_TRUE(triangulate(spike, out));
    const Triangles expected{{{10, 0}, {20, 0}, {20, 20}},
                             {{20, 20}, {0, 20}, {0, 0}},
                             {{0, 0}, {10, 0}, {10, 0}},
                             {{10, 0}, {20, 20}, {0, 0}}};
    EXPECT_EQ(out, expected);
    EXPECT_EQ(std::count_if(out.begin(), out.end(), [](const Triangle& t) { return t.doubled_area() == 0.0; }), 1);
}

TEST(Triangulate, SelfIntersectingOutlineFails)
{
    // Every vertex is either reflex or has another vertex in or on its
    // triangle, so the first pass removes nothing.
    const Poly stuck{{15, 5}, {15, 20}, {0, 15}, {20, 0}, {10, 10}, {20, 10}};
    const Triangle earlier({1, 2}, {3, 4}, {5, 6});
    Triangles out{earlier};
    EXPECT_FALSE(triangulate(stuck, out));
    EXPECT_EQ(out, Triangles{earlier});

    // One ear comes off before the outline gets stuck; it stays in the output.
    const Poly stuck_later{{15, 5}, {15, 20}, {0, 15}, {0, 0}, {20, 0}, {10, 10}, {20, 10}};
    out.clear();
    EXPECT_FALSE(triangulate(stuck_later, out));
    EXPECT_EQ(out, (Triangles{{{15, 20}, {0, 15}, {0, 0}}}));
}

// Simple polygons of many kinds: the triangles cover exactly the polygon's
// area, run counter-clockwise, and use only its vertices.
TEST(Triangulate, SimplePolygonsAreCoveredExactly)
{
    std::vector<Poly> polygons;
    // A comb: teeth up from a spine.
    Poly comb{{0, 0}, {100, 0}};
    for (int x = 100; x > 0; x -= 20) {
        comb.push_back({x, 50});
        comb.push_back({x - 10, 50});
        comb.push_back({x - 10, 10});
        comb.push_back({x - 20, 10});
    }
    polygons.push_back(comb);
    // A star with ten points.
    Poly star;
    for (int k = 0; k < 20; ++k) {
        const double angle = k * 3.14159265358979323846 / 10;
        const double radius = k % 2 ? 40.0 : 100.0;
        star.push_back({TD::util::round_half_up(radius * std::cos(angle)),
                        TD::util::round_half_up(radius * std::sin(angle))});
    }
    polygons.push_back(star);
    polygons.push_back(reversed(star));
    // A U turned clockwise, with a straight-line vertex on its floor.
    polygons.push_back(reversed({{0, 0}, {15, 0}, {30, 0}, {30, 30}, {20, 30}, {20, 10}, {10, 10}, {10, 30}, {0, 30}}));
    // Far coordinates: edge vectors leave 32 bits.
    polygons.push_back({{-2000000000, -2000000000}, {2000000000, -2000000000}, {0, 0}, {2000000000, 2000000000},
                        {-2000000000, 2000000000}});

    for (const auto& p : polygons) {
        SCOPED_TRACE(testing::PrintToString(p));
        Triangles out;
        ASSERT_TRUE(triangulate(p, out));
        double sum = 0.0;
        for (const auto& t : out) {
            EXPECT_GE(t.doubled_area(), 0.0);
            sum += t.doubled_area();
            for (std::size_t i = 0; i < 3; ++i)
                EXPECT_NE(std::find(p.begin(), p.end(), t[i]), p.end());
        }
        EXPECT_DOUBLE_EQ(sum, std::abs(p.doubled_area()));
    }
}

} // namespace
