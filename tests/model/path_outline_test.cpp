/*
 * Tests path_outline, which turns a centre line of double points, a width and begin and end
 * extensions into one polygon. One side runs forward at minus half the width along the left
 * normal, and the other runs back at plus half, with miter points at turns and each coordinate
 * rounded half up and clamped to the int range. Parameterised cases pin exact vertex lists, and a
 * randomized test holds both path_outline and two_point_outline to reference_outline bit for bit.
 * Further tests check orientation, the missing closing repeat, short or repeated input, and the
 * truncating double-to-int polygon conversion.
 */
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "model/path_outline.h"
#include "util/rounding.h"

namespace {

using TD::Lithoscan::path_outline;
using TD::util::Point;
using Centre = TD::util::Polygon<double>;
using Outline = TD::util::Polygon<int>;

// Short names let the case tables write extreme coordinates and saturated results compactly.
constexpr int int_max = INT_MAX;
constexpr int int_min = INT_MIN;

// Outlines are compared as printed text, so a failed check shows both full vertex lists.
std::string text(const Outline& p)
{
    std::ostringstream os;
    os << p;
    return os.str();
}

struct OutlineCase {
    std::string name;
    Centre centre;
    double width, begin, end;
    Outline expected;
};

// googletest finds this PrintTo by argument-dependent lookup and prints a failing case by its name
// instead of its raw bytes.
void PrintTo(const OutlineCase& c, std::ostream* os) { *os << c.name; }

class PathOutline : public ::testing::TestWithParam<OutlineCase> {};

// For width 10 from (0, 0) to (100, 0), the half width 5 puts the first side at y = -5 and the
// other at 5, and extensions 3 and 7 move the ends to x = -3 and 107. With width 5, the half width
// 2.5 gives y = -2 and 3, since halves round upward.
TEST_P(PathOutline, GivesTheExactVertexList)
{
    const OutlineCase& c = GetParam();
    Centre outline = path_outline(c.centre, c.width, c.begin, c.end);
    // The int conversion truncates toward zero, which would hide a fractional vertex, so
    // whole-number coordinates are checked on the double result first.
    for (const auto& v : outline) {
        EXPECT_EQ(v.x, std::floor(v.x)) << "vertex coordinates must be whole numbers";
        EXPECT_EQ(v.y, std::floor(v.y)) << "vertex coordinates must be whole numbers";
    }
    EXPECT_EQ(text(Outline(outline)), text(c.expected));
}

// Types 0, 1/2 and 4 of a PATH differ only in the extensions their reader
// passes: 0 and 0, half the width, or the element's own values.
INSTANTIATE_TEST_SUITE_P(
    Cases, PathOutline,
    ::testing::Values(
        OutlineCase{"flush ends", {{0, 0}, {100, 0}}, 10, 0, 0, {{0, -5}, {100, -5}, {100, 5}, {0, 5}}},
        OutlineCase{"half-width extensions", {{0, 0}, {100, 0}}, 10, 5, 5, {{-5, -5}, {105, -5}, {105, 5}, {-5, 5}}},
        OutlineCase{"own extensions", {{0, 0}, {100, 0}}, 10, 3, 7, {{-3, -5}, {107, -5}, {107, 5}, {-3, 5}}},
        OutlineCase{"negative end extension shortens", {{0, 0}, {100, 0}}, 10, 3, -2,
                    {{-3, -5}, {98, -5}, {98, 5}, {-3, 5}}},
        OutlineCase{"negative width exchanges the sides", {{0, 0}, {100, 0}}, -10, -5, -5,
                    {{5, 5}, {95, 5}, {95, -5}, {5, -5}}},
        OutlineCase{"extensions follow a vertical path", {{0, 0}, {0, -50}}, 4, 1, 2,
                    {{-2, 1}, {-2, -52}, {2, -52}, {2, 1}}},
        OutlineCase{"right-angle turn", {{0, 0}, {100, 0}, {100, 100}}, 10, 0, 0,
                    {{0, -5}, {105, -5}, {105, 100}, {95, 100}, {95, 5}, {0, 5}}},
        OutlineCase{"45 degree turn", {{0, 0}, {100, 0}, {200, 100}}, 10, 0, 0,
                    {{0, -5}, {102, -5}, {204, 96}, {196, 104}, {98, 5}, {0, 5}}},
        OutlineCase{"diagonal segment rounds each coordinate", {{0, 0}, {100, 100}}, 10, 0, 0,
                    {{4, -4}, {104, 96}, {96, 104}, {-4, 4}}},
        OutlineCase{"closed square centre line", {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, 2, 0, 0,
                    {{0, -1}, {11, -1}, {11, 11}, {-1, 11}, {-1, 0}, {1, 0}, {1, 9}, {9, 9}, {9, 1}, {0, 1}}},
        OutlineCase{"collinear middle point adds nothing", {{0, 0}, {50, 0}, {100, 0}}, 10, 0, 0,
                    {{0, -5}, {100, -5}, {100, 5}, {0, 5}}},
        OutlineCase{"turning back adds nothing at the turn", {{0, 0}, {100, 0}, {50, 0}}, 10, 0, 0,
                    {{0, -5}, {50, 5}, {50, -5}, {0, 5}}},
        OutlineCase{"width 0 lists each point once per side", {{0, 0}, {100, 0}}, 0, 0, 0,
                    {{0, 0}, {100, 0}, {100, 0}, {0, 0}}},
        OutlineCase{"halves round upward", {{0, 0}, {100, 0}}, 5, 0, 0, {{0, -2}, {100, -2}, {100, 3}, {0, 3}}},
        OutlineCase{"odd width", {{0, 0}, {100, 0}}, 9, 0, 0, {{0, -4}, {100, -4}, {100, 5}, {0, 5}}},
        // The end pulled back onto the left miter (95, 5): the repeat is dropped.
        OutlineCase{"vertex equal to the last on its side is dropped", {{0, 0}, {100, 0}, {100, 100}}, 10, 0, -95,
                    {{0, -5}, {105, -5}, {105, 5}, {95, 5}, {0, 5}}},
        // Nearly reversing: the miters lie about 2e10 away and clamp.
        OutlineCase{"miters beyond the int range saturate", {{0, 0}, {2000000000, 0}, {0, 1}}, 10, 0, 0,
                    {{0, -5}, {int_max, -5}, {0, 6}, {0, -4}, {int_min, 5}, {0, 5}}},
        OutlineCase{"ends pushed beyond the int range saturate", {{int_min, 0}, {int_max, 0}}, 10, int_max, int_max,
                    {{int_min, -5}, {int_max, -5}, {int_max, 5}, {int_min, 5}}}),
    [](const ::testing::TestParamInfo<OutlineCase>& case_info) {
        // Parameter names may hold only letters, digits and underscores, so every other character
        // becomes '_'; the cast to unsigned char keeps std::isalnum defined for any char.
        std::string name;
        for (char ch : case_info.param.name)
            name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

// The outline of a two-point line as the general rule computes it, with
// the square root and divisions each end direction takes: the reference
// the faster forms must meet bit for bit.
Outline reference_outline(Point<int> a, Point<int> b, double width, double begin, double end)
{
    using V = Point<double>;
    const V pa(a), pb(b);
    const V ab = pa - pb, ba = pb - pa;
    const double len = std::sqrt(ab.x * ab.x + ab.y * ab.y);
    const double nlen = std::sqrt(ba.x * ba.x + ba.y * ba.y);
    // u points from b toward a, so s = pa + begin*u moves the start back by begin and f = pb -
    // end*u moves the end on by end; n is the left normal of the direction of travel.
    const V u{ab.x / len, ab.y / len};
    const V n{-ba.y / nlen, ba.x / nlen};
    const double h = width * 0.5;
    // For (0, 0) to (100, 0), width 10 and begin 3: u = (-1, 0), n = (0, 1), o = (0, 5) and s =
    // (-3, 0), so r0 = s - o = (-3, -5).
    const V o = h * n;
    const V s = pa + begin * u, f = pb - end * u;
    // Half-up rounding through floor(p + 0.5), then clamping, matching what the cases above
    // expect.
    auto round = [](const V& p) {
        return Point<int>(TD::util::saturate_to_int(std::floor(p.x + 0.5)),
                          TD::util::saturate_to_int(std::floor(p.y + 0.5)));
    };
    const Point<int> r0 = round(s - o), r1 = round(f - o), l0 = round(s + o), l1 = round(f + o);
    Outline out{r0};
    // A side whose two ends round to one point lists it once. With end -100 on (0, 0) to (100, 0),
    // f equals pa, so the outline is just (0, -5), (0, 5).
    if (!(r1 == r0))
        out.push_back(r1);
    if (!(l1 == l0))
        out.push_back(l1);
    out.push_back(l0);
    return out;
}

// The readers' short form for two-point wires and the general outline
// both give exactly the reference: random lines in every
// direction, widths odd, even, zero and negative, extensions of either
// sign, coordinates near the ends of the int range.
TEST(TwoPointOutline, GivesExactlyTheGeneralOutline)
{
    struct Line {
        Point<int> a, b;
        double width, begin, end;
    };
    std::vector<Line> lines;
    // A fixed seed makes a failing line reproducible.
    std::mt19937 random(56);
    std::uniform_int_distribution<int> small(-1000, 1000), any(int_min, int_max), pick(0, 3);
    for (int i = 0; i < 20000; ++i) {
        // One coordinate in four is drawn from the whole int range, and the rest from [-1000,
        // 1000].
        auto coordinate = [&] { return pick(random) == 0 ? any(random) : small(random); };
        Point<int> a(coordinate(), coordinate());
        Point<int> b = a;
        const int step = std::abs(small(random));
        switch (pick(random)) {
        case 0: b.x = coordinate(); break;  // along x
        case 1: b.y = coordinate(); break;  // along y
        // Stepping toward zero keeps b.y inside the int range whatever a.y is.
        case 2: b.y = a.y > 0 ? a.y - step : a.y + step; break;  // short, anywhere
        default: b = Point<int>(coordinate(), coordinate());
        }
        // A zero-length line is skipped, since the reference divides by its length.
        if (a == b)
            continue;
        // One extension in four is half the width, which may end in .5 or be negative.
        const double width = pick(random) == 0 ? any(random) : small(random);
        const double begin = pick(random) == 0 ? width / 2 : small(random);
        const double end = pick(random) == 0 ? width / 2 : small(random);
        lines.push_back({a, b, width, begin, end});
    }
    // Hand-picked lines: the int range's ends pushed out by INT_MAX, and an end pulled back onto
    // the start at width 10 and at width 0, where one or both sides collapse.
    lines.push_back({{int_min, 0}, {int_max, 0}, 10, int_max, int_max});
    lines.push_back({{0, 0}, {100, 0}, 10, 0, -100});  // the end pulled back onto the start
    lines.push_back({{0, 0}, {100, 0}, 0, 0, -100});
    for (const Line& l : lines) {
        const std::string expected = text(reference_outline(l.a, l.b, l.width, l.begin, l.end));
        const Outline general(path_outline(Centre{Point<double>(l.a), Point<double>(l.b)}, l.width, l.begin, l.end));
        Point<int> outline[4];
        // two_point_outline fills the four-slot array and returns how many vertices it wrote; only
        // those n are compared.
        const std::size_t n = TD::Lithoscan::two_point_outline(l.a, l.b, l.width, l.begin, l.end, outline);
        // ASSERT stops at the first mismatching line and prints its endpoints, width and
        // extensions.
        ASSERT_EQ(text(general), expected)
            << "(" << l.a.x << ", " << l.a.y << ") to (" << l.b.x << ", " << l.b.y << ") width " << l.width
            << " extensions " << l.begin << ", " << l.end;
        ASSERT_EQ(text(Outline(outline, outline + n)), expected)
            << "(" << l.a.x << ", " << l.a.y << ") to (" << l.b.x << ", " << l.b.y << ") width " << l.width
            << " extensions " << l.begin << ", " << l.end;
    }
}

TEST(PathOutlineOrder, PositiveWidthRunsCounterClockwise)
{
    Centre centre{{0, 0}, {100, 0}, {100, 100}, {-30, 160}};
    Outline outline(path_outline(centre, 12, 6, 6));
    // A positive doubled area means counter-clockwise order; a negative width swaps the sides and
    // so flips the sign.
    EXPECT_GT(outline.doubled_area(), 0.0);
    Outline reversed(path_outline(centre, -12, 6, 6));
    EXPECT_LT(reversed.doubled_area(), 0.0);
}

TEST(PathOutlineOrder, FirstVertexIsNotRepeatedAtTheEnd)
{
    Centre outline = path_outline(Centre{{0, 0}, {100, 0}, {100, 100}}, 10, 0, 0);
    ASSERT_FALSE(outline.empty());
    // Here the last vertex is the other side's start, (0, 5), not a copy of the first, (0, -5).
    EXPECT_FALSE(outline.front() == outline.back());
}

TEST(PathOutlineContract, FewerThanTwoPointsGiveNoOutline)
{
    // Fewer than two points give an empty outline even with nonzero width and extensions.
    EXPECT_TRUE(path_outline(Centre{}, 10, 0, 0).empty());
    EXPECT_TRUE(path_outline(Centre{{5, 5}}, 10, 5, 5).empty());
}

TEST(PathOutlineContract, RepeatedPointsStillGiveIntegralCoordinates)
{
    // Readers remove repeats first; a caller that does not still gets no
    // undefined conversion: non-finite values come back as whole numbers.
    for (const Centre& centre : {Centre{{5, 5}, {5, 5}}, Centre{{0, 0}, {10, 0}, {10, 0}, {10, 10}}}) {
        Centre outline = path_outline(centre, 4, 1, 1);
        for (const auto& v : outline) {
            EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
            EXPECT_EQ(v.x, std::floor(v.x));
            EXPECT_EQ(v.y, std::floor(v.y));
        }
    }
}

TEST(DoublePolygon, DefaultIsEmptyWithRoomForFourVertices)
{
    Centre p;
    EXPECT_TRUE(p.empty());
    // Four is the largest vertex count of a two-point outline, as reference_outline shows.
    EXPECT_GE(p.capacity(), 4u);
}

TEST(DoubleToIntPolygon, TruncatesEachCoordinateTowardZero)
{
    struct Case {
        Point<double> in;
        Point<int> out;
    };
    // Unlike path_outline's half-up rounding, this conversion truncates toward zero: 2.5 becomes 2
    // and -2.7 becomes -2, while 3e12 clamps to INT_MAX and -3e12 to INT_MIN.
    const Case cases[] = {
        {{-2.7, 2.7}, {-2, 2}},
        {{2.5, -2.5}, {2, -2}},
        {{-0.4, 0.9999}, {0, 0}},
        {{-7, 12}, {-7, 12}},
        {{3e12, -3e12}, {int_max, int_min}}, // clamps instead of overflowing
    };
    Centre in;
    Outline expected;
    for (const auto& c : cases) {
        in.push_back(c.in);
        expected.push_back(c.out);
    }
    EXPECT_EQ(Outline(in), expected);
    // An empty double polygon converts to an empty int polygon.
    EXPECT_TRUE(Outline(Centre{}).empty());
}

} // namespace
