/*
 * Checks the value types of util/geometry.h and the int conversions of util/rounding.h.
 * saturate_to_int truncates toward zero and clamps to the int range, with NaN giving 0, and
 * round_half_up equals the saturated floor of the value plus one half. Point and Rect convert
 * between coordinate types only as the static_asserts allow, and int point sums wrap around. Rect
 * containment is half-open, Polygon gives bounding boxes and signed doubled areas, and three- and
 * four-point polygons serve as triangles and boxes. Matrix2 maps int points by computing in double
 * and rounding half up.
 */
#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "tests/util/point_print.h"
#include "util/geometry.h"
#include "util/rounding.h"

namespace {

using TD::util::Matrix2;
using TD::util::Point;
using TD::util::Polygon;
using TD::util::Rect;
using TD::util::round_half_up;
using TD::util::saturate_to_int;

// These int bounds are the values that every saturating conversion below clamps to.
constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();
// NaN is expected to convert to 0 and the two infinities to kMax and kMin.
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Renders a value through its operator<<, so the streaming tests compare against exactly what is
// printed.
template <class T>
std::string text(const T& value)
{
    std::ostringstream os;
    os << value;
    return os.str();
}

// Entries are read as m.m[row][column]; the product (1, 2, 3, 4) * (5, 6, 7, 8) = (19, 22, 43, 50)
// confirms the constructor fills them row by row. Each comparison allows gtest's four-ulp
// tolerance.
void expect_matrix(const Matrix2& m, double m00, double m01, double m10, double m11)
{
    EXPECT_DOUBLE_EQ(m.m[0][0], m00);
    EXPECT_DOUBLE_EQ(m.m[0][1], m01);
    EXPECT_DOUBLE_EQ(m.m[1][0], m10);
    EXPECT_DOUBLE_EQ(m.m[1][1], m11);
}

// Doubles reach integer points and rectangles only through a rounding rule.
static_assert(std::is_constructible_v<Point<int>, int, int>);
// Integer arguments of mixed widths and signedness are accepted, but a single floating argument
// makes the coordinate constructor unavailable.
static_assert(std::is_constructible_v<Point<int>, unsigned, long long>);
static_assert(!std::is_constructible_v<Point<int>, double, double>);
static_assert(!std::is_constructible_v<Point<int>, int, float>);
static_assert(!std::is_constructible_v<Rect<int>, double, int, int, int>);
static_assert(!std::is_constructible_v<Rect<int>, int, int, int, double, bool>);
// A whole double point converts implicitly and truncates with saturation, as
// DoubleToIntTruncatesTowardZero checks. Narrowing int to unsigned short is not offered.
static_assert(std::is_convertible_v<Point<double>, Point<int>>);
static_assert(std::is_convertible_v<Point<int>, Point<double>>);
static_assert(std::is_convertible_v<Point<unsigned short>, Point<int>>);
static_assert(!std::is_convertible_v<Point<int>, Point<unsigned short>>);
static_assert(std::is_convertible_v<Rect<unsigned short>, Rect<int>>);
// Rect offers no conversion from double coordinates at all, not even an explicit one.
static_assert(!std::is_constructible_v<Rect<int>, Rect<double>>);

// ---- rounding -------------------------------------------------------------

struct RoundCase {
    double value;
    // The result expected from saturate_to_int, which truncates toward zero.
    int truncated;
    // The result expected from round_half_up, which floors value + 0.5.
    int half_up;
};

TEST(Rounding, TruncationAndHalfUpFollowTheirRules)
{
    // Traced examples: -2.5 + 0.5 = -2.0 floors to -2, and -0.5 + 0.5 = 0 floors to 0, so negative
    // halves move toward positive infinity while positive halves move away from zero. 2146483646.5
    // is not among the cases; 2147483646.5 + 0.5 is exactly kMax.
    const RoundCase cases[] = {
        {-2.7, -2, -3},
        {2.7, 2, 3},
        {2.5, 2, 3},
        {-2.5, -2, -2},
        {-0.4, 0, 0},
        {-0.5, 0, 0},
        {0.5, 0, 1},
        {-1.5, -1, -1},
        {0.0, 0, 0},
        {-0.0, 0, 0},
        {2147483646.5, 2147483646, kMax},
        {-2147483647.5, -2147483647, -2147483647},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(saturate_to_int(c.value), c.truncated);
        EXPECT_EQ(round_half_up(c.value), c.half_up);
    }
}

TEST(Rounding, OutOfRangeSaturatesAndNanIsZero)
{
    // 2147483647.9 truncates exactly to kMax, but half up gives 2147483648, which must clamp to
    // kMax. -2147483648.9 + 0.5 floors to -2147483649, which must clamp to kMin rather than wrap.
    const RoundCase cases[] = {
        {1e300, kMax, kMax},
        {-1e300, kMin, kMin},
        {kInf, kMax, kMax},
        {-kInf, kMin, kMin},
        {2147483647.9, kMax, kMax},
        {-2147483648.9, kMin, kMin},
        {kNan, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(saturate_to_int(c.value), c.truncated);
        EXPECT_EQ(round_half_up(c.value), c.half_up);
    }
}

TEST(Rounding, HalfUpIsTheSaturatedFloorOfHalfMoreEverywhere)
{
    // The fixed values sit on halves on both sides of each int bound, far beyond int, near zero on
    // both sides, and include the non-finite values. The reference is floor(v + 0.5) taken in
    // double and then clamped by saturate_to_int.
    std::vector<double> values = {0.5,           -0.5,          -0.0,          2147483646.5, 2147483647.4999,
                                  2147483647.5,  -2147483648.5, -2147483648.6, -2147483649.0, 4503599627370495.5,
                                  -4503599627370497.0, 1e-300, -1e-300, kNan, kInf, -kInf};
    // A fixed seed gives the generator the same sequence on every run, so a failure can be
    // reproduced.
    std::mt19937_64 random(56);
    // near reaches past the int range on both sides so that saturation is exercised, and unit
    // covers the rounding boundaries around zero.
    std::uniform_real_distribution<double> near(-3e9, 3e9), unit(-2, 2);
    for (int i = 0; i < 200000; ++i) {
        values.push_back(near(random));
        values.push_back(unit(random));
        // The floor of a value below 3e9 in magnitude plus 0.5 is an exact half in double, the tie
        // case of round_half_up.
        values.push_back(std::floor(near(random)) + 0.5);
    }
    for (double v : values)
        ASSERT_EQ(round_half_up(v), saturate_to_int(std::floor(v + 0.5))) << v;
}

TEST(Rounding, WideIntegersClampToIntRange)
{
    // 1LL << 40 and 4294967295u both exceed kMax and clamp rather than wrap, while 65535 held in
    // an unsigned short fits and passes through unchanged.
    EXPECT_EQ(saturate_to_int(1LL << 40), kMax);
    EXPECT_EQ(saturate_to_int(-(1LL << 40)), kMin);
    EXPECT_EQ(saturate_to_int(static_cast<long long>(kMin)), kMin);
    EXPECT_EQ(saturate_to_int(-12345LL), -12345);
    EXPECT_EQ(saturate_to_int(4294967295u), kMax);
    EXPECT_EQ(saturate_to_int(static_cast<unsigned short>(65535)), 65535);
    EXPECT_EQ(saturate_to_int(7), 7);
}

// ---- points ---------------------------------------------------------------

TEST(Point, DefaultIsOriginAndEqualityComparesBothCoordinates)
{
    EXPECT_EQ(Point<int>(), Point<int>(0, 0));
    EXPECT_EQ(Point<int>(3, 4), Point<int>(3, 4));
    EXPECT_FALSE(Point<int>(3, 4) == Point<int>(3, 5));
    EXPECT_FALSE(Point<int>(3, 4) == Point<int>(2, 4));
}

TEST(Point, DoubleToIntTruncatesTowardZero)
{
    // The NaN case shows each coordinate converts on its own: x becomes 0 while y = 3.2 still
    // truncates to 3. The 1e12 case saturates to kMax and kMin.
    const struct {
        Point<double> in;
        Point<int> out;
    } cases[] = {
        {{-2.7, 2.7}, {-2, 2}},
        {{0.99, -0.99}, {0, 0}},
        {{5.0, -5.0}, {5, -5}},
        {{1e12, -1e12}, {kMax, kMin}},
        {{kNan, 3.2}, {0, 3}},
    };
    for (const auto& c : cases) {
        const Point<int> p = c.in;
        EXPECT_EQ(p, c.out) << c.in.x << ' ' << c.in.y;
    }
}

TEST(Point, IntToDoubleIsExactAndTileRelativeZeroExtends)
{
    // kMin and kMax are exactly representable in double, so the conversion loses nothing.
    const Point<double> d = Point<int>(kMin, kMax);
    EXPECT_EQ(d.x, -2147483648.0);
    EXPECT_EQ(d.y, 2147483647.0);

    // unsigned short coordinates zero-extend, so 65535 stays 65535 instead of becoming -1.
    const Point<int> t = Point<unsigned short>(65535, 7);
    EXPECT_EQ(t, Point<int>(65535, 7));
}

TEST(Point, ArithmeticIsComponentwise)
{
    Point<int> p(3, -4);
    EXPECT_EQ(p + Point<int>(10, 20), Point<int>(13, 16));
    EXPECT_EQ(p - Point<int>(10, 20), Point<int>(-7, -24));
    p += Point<int>(1, 1);
    EXPECT_EQ(p, Point<int>(4, -3));
    p -= Point<int>(4, -3);
    EXPECT_EQ(p, Point<int>(0, 0));

    const Point<double> q(1.5, -2.0);
    EXPECT_EQ(q * 2.0, Point<double>(3.0, -4.0));
    EXPECT_EQ(0.5 * q, Point<double>(0.75, -1.0));
}

TEST(Point, IntSumsPastTheRangeWrapWithoutUndefinedBehaviour)
{
    // The expected results are the two's-complement wrap: kMax + 1 gives kMin, and kMin - 1 gives
    // kMax.
    EXPECT_EQ(Point<int>(kMax, 0) + Point<int>(1, 0), Point<int>(kMin, 0));
    EXPECT_EQ(Point<int>(0, kMin) - Point<int>(0, 1), Point<int>(0, kMax));
}

// ---- rectangles -----------------------------------------------------------

TEST(Rect, ConstructorsStoreUnchangedUnlessAskedToNormalise)
{
    // The normalising flag orders each axis on its own, putting the smaller coordinate in x0 or
    // y0. Without the flag, corners are stored as given, so (5, 1, 2, 8) keeps x0 greater than x1.
    const struct {
        const char* name;
        Rect<int> rect;
        Rect<int> expected;
    } cases[] = {
        {"default", Rect<int>(), {0, 0, 0, 0}},
        {"four ints", Rect<int>(5, 1, 2, 8), {5, 1, 2, 8}},
        {"four ints, flag clear", Rect<int>(5, 1, 2, 8, false), {5, 1, 2, 8}},
        {"four ints, normalised", Rect<int>(5, 1, 2, 8, true), {2, 1, 5, 8}},
        {"both axes swapped", Rect<int>(5, 8, 2, 1, true), {2, 1, 5, 8}},
        {"two points", Rect<int>(Point<int>(5, 1), Point<int>(2, 8)), {5, 1, 2, 8}},
        {"two points, normalised", Rect<int>(Point<int>(5, 1), Point<int>(2, 8), true), {2, 1, 5, 8}},
        {"already normalised", Rect<int>(-3, -4, 3, 4, true), {-3, -4, 3, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.rect.x0, c.expected.x0);
        EXPECT_EQ(c.rect.y0, c.expected.y0);
        EXPECT_EQ(c.rect.x1, c.expected.x1);
        EXPECT_EQ(c.rect.y1, c.expected.y1);
    }
}

TEST(Rect, CornersAndEquality)
{
    const Rect<int> r(1, 2, 3, 4);
    EXPECT_EQ(r.first(), Point<int>(1, 2));
    EXPECT_EQ(r.second(), Point<int>(3, 4));
    EXPECT_EQ(r, Rect<int>(1, 2, 3, 4));
    EXPECT_FALSE(r == Rect<int>(1, 2, 3, 5));
    EXPECT_FALSE(r == Rect<int>(0, 2, 3, 4));
}

TEST(Rect, TileRelativeZeroExtendsAndAddsNothing)
{
    // Each unsigned short coordinate zero-extends, so 65535 arrives unchanged and no offset is
    // added.
    const Rect<int> r = Rect<unsigned short>(65535, 0, 10, 20);
    EXPECT_EQ(r, Rect<int>(65535, 0, 10, 20));
}

TEST(Rect, IntToDoubleIsExact)
{
    // The conversion from an int rectangle is explicit and exact, even at kMin and kMax.
    const Rect<double> r(Rect<int>(kMin, -1, 1, kMax));
    EXPECT_EQ(r.x0, -2147483648.0);
    EXPECT_EQ(r.y0, -1.0);
    EXPECT_EQ(r.x1, 1.0);
    EXPECT_EQ(r.y1, 2147483647.0);
}

// Meeting needs an intersection of positive area. Rectangles that share only an edge or a corner
// do not meet, nor do zero-width or zero-height rectangles lying inside a. Every case is checked
// in both argument orders, so meet must be symmetric.
TEST(Rect, MeetIsStrictOverlap)
{
    const Rect<int> a(0, 0, 10, 10);
    const struct {
        const char* name;
        Rect<int> b;
        bool meet;
    } cases[] = {
        {"touching along an edge", {10, 0, 20, 10}, false},
        {"touching below", {0, -10, 10, 0}, false},
        {"touching at a corner", {10, 10, 20, 20}, false},
        {"overlapping", {5, 5, 15, 15}, true},
        {"overlapping by one unit", {9, 9, 20, 20}, true},
        {"inside", {2, 2, 3, 3}, true},
        {"identical", {0, 0, 10, 10}, true},
        {"covering", {-5, -5, 15, 15}, true},
        {"zero width inside", {5, 0, 5, 10}, false},
        {"zero height inside", {0, 5, 10, 5}, false},
        {"apart", {20, 20, 30, 30}, false},
        {"beside in x, overlapping in y", {11, 0, 20, 10}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TD::util::meet(a, c.b), c.meet);
        EXPECT_EQ(TD::util::meet(c.b, a), c.meet);
    }
}

// Lower edges are inside and upper edges outside, so (0, 0, 10, 10) holds x and y from 0 to 9. The
// empty rectangle (3, 3, 3, 3) holds no point, not even its own corner.
TEST(Rect, ContainsIsHalfOpen)
{
    const Rect<int> r(0, 0, 10, 10);
    const struct {
        Point<int> p;
        bool inside;
    } cases[] = {
        {{0, 0}, true}, {{9, 9}, true}, {{0, 9}, true},  {{10, 5}, false}, {{5, 10}, false},
        {{10, 10}, false}, {{-1, 5}, false}, {{5, -1}, false}, {{5, 5}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TD::util::contains(r, c.p), c.inside) << c.p.x << ' ' << c.p.y;
    EXPECT_FALSE(TD::util::contains(Rect<int>(3, 3, 3, 3), Point<int>(3, 3)));
}

TEST(Rect, StreamsAsCornerPairs)
{
    // Each corner is written as "x y", and the two corners are joined by ", " inside parentheses.
    EXPECT_EQ(text(Rect<int>(0, 0, 10, 20)), "(0 0, 10 20)");
    EXPECT_EQ(text(Rect<int>(-5, 0, 5, 7)), "(-5 0, 5 7)");
    EXPECT_EQ(text(Rect<int>(kMin, 0, 0, kMax)), "(-2147483648 0, 0 2147483647)");
}

// ---- polygons -------------------------------------------------------------

TEST(Polygon, DefaultIsEmptyWithRoomForABox)
{
    const Polygon<int> p;
    EXPECT_TRUE(p.empty());
    // A default polygon is empty but already has room for the four corners of a box.
    EXPECT_GE(p.capacity(), 4u);
}

TEST(Polygon, BoundingBox)
{
    // With fewer than two vertices the box is all zero, even when the single vertex lies
    // elsewhere. With two or more vertices it spans the minimum and maximum of each coordinate,
    // including kMin and kMax.
    const struct {
        const char* name;
        Polygon<int> p;
        Rect<int> box;
    } cases[] = {
        {"empty", {}, {0, 0, 0, 0}},
        {"one vertex", {{5, 7}}, {0, 0, 0, 0}},
        {"two vertices", {{3, 1}, {-2, 4}}, {-2, 1, 3, 4}},
        {"triangle", {{0, 0}, {10, 3}, {0, 7}}, {0, 0, 10, 7}},
        {"far coordinates", {{kMin, 5}, {kMax, -5}, {0, 0}}, {kMin, -5, kMax, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.p.bounding_box(), c.box);
    }
}

TEST(Polygon, MoveByOffset)
{
    Polygon<int> p{{0, 0}, {10, 0}, {10, 10}};
    const Polygon<int> moved = p + Point<int>(5, -5);
    EXPECT_EQ(moved, (Polygon<int>{{5, -5}, {15, -5}, {15, 5}}));
    EXPECT_EQ(p, (Polygon<int>{{0, 0}, {10, 0}, {10, 10}})) << "operator+ works on a copy";

    // += moves the polygon in place and returns a reference to that same object, which the address
    // check confirms.
    Polygon<int>& same = (p += Point<int>(-1, 2));
    EXPECT_EQ(&same, &p);
    EXPECT_EQ(p, (Polygon<int>{{-1, 2}, {9, 2}, {9, 12}}));
}

TEST(Polygon, DoubledAreaIsSignedAndNotHalved)
{
    // The expected values follow the shoelace sum without halving; the 10 by 10 square gives 200,
    // positive counter-clockwise and negative clockwise. A repeated closing vertex adds a
    // zero-length edge, and fewer than three vertices or collinear ones give 0. The last square
    // has sides of 2e9, so its doubled area is 8e18, which holds only if the sum is not formed in
    // int.
    const struct {
        const char* name;
        Polygon<int> p;
        double area;
    } cases[] = {
        {"square counter-clockwise", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 200.0},
        {"square clockwise", {{0, 10}, {10, 10}, {10, 0}, {0, 0}}, -200.0},
        {"closing repeat adds nothing", {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, 200.0},
        {"triangle", {{0, 0}, {10, 0}, {0, 10}}, 100.0},
        {"two vertices", {{0, 0}, {10, 10}}, 0.0},
        {"empty", {}, 0.0},
        {"collinear", {{0, 0}, {5, 0}, {10, 0}}, 0.0},
        {"beyond 32 bits", {{-1000000000, -1000000000}, {1000000000, -1000000000}, {1000000000, 1000000000},
                            {-1000000000, 1000000000}}, 8e18},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(c.p.doubled_area(), c.area);
    }
}

TEST(Polygon, StreamsVerticesSeparatedByCommas)
{
    // Vertices are written as "x y" joined by ", ", and an empty polygon writes nothing.
    EXPECT_EQ(text(Polygon<int>{{0, 0}, {10, 0}, {10, 10}}), "0 0, 10 0, 10 10");
    EXPECT_EQ(text(Polygon<int>{{-3, 4}}), "-3 4");
    EXPECT_EQ(text(Polygon<int>()), "");
    EXPECT_EQ(text(Polygon<int, 4>(Rect<int>(0, 0, 10, 20))), "0 0, 10 0, 10 20, 0 20");
}

TEST(Polygon, DoublePolygonIsAVectorOfDoublePoints)
{
    // Polygon<double> offers the vector interface: push_back, emplace_back, size and indexing.
    Polygon<double> p;
    p.push_back({0.5, -1.5});
    p.emplace_back(2.0, 3.0);
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[1], Point<double>(2.0, 3.0));
}

// ---- triangles and boxes --------------------------------------------------

TEST(Triangle, VerticesAreKeptInOrder)
{
    // Constructed with true, every vertex is the origin. The three-point constructor keeps the
    // vertices in the order given.
    const Polygon<int, 3> zero(true);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(zero[i], Point<int>(0, 0));

    const Polygon<int, 3> t({1, 2}, {3, 4}, {5, 6});
    EXPECT_EQ(t[0], Point<int>(1, 2));
    EXPECT_EQ(t[1], Point<int>(3, 4));
    EXPECT_EQ(t[2], Point<int>(5, 6));
    const Polygon<int, 3> copy = t;
    EXPECT_EQ(copy, t);
}

TEST(Triangle, DoubledAreaAndPerimeter)
{
    // The area keeps the sign of the vertex order, as for Polygon. The perimeter adds the three
    // edge lengths: for (0, 0), (3, 0), (0, 4) it is 3 + 4 + 5 = 12, and the doubled area is 3 * 4
    // = 12. The last triangle spans the whole int range, with legs of 4294967295, so it needs
    // arithmetic beyond int.
    const struct {
        Polygon<int, 3> t;
        double area;
        double perimeter;
    } cases[] = {
        {{{0, 0}, {10, 0}, {0, 10}}, 100.0, 20.0 + std::sqrt(200.0)},
        {{{0, 10}, {10, 0}, {0, 0}}, -100.0, 20.0 + std::sqrt(200.0)},
        {{{0, 0}, {3, 0}, {0, 4}}, 12.0, 12.0},
        {{{0, 0}, {5, 0}, {10, 0}}, 0.0, 20.0},
        {{{7, 7}, {7, 7}, {7, 7}}, 0.0, 0.0},
        {{{kMin, kMin}, {kMax, kMin}, {kMin, kMax}}, 4294967295.0 * 4294967295.0,
         2 * 4294967295.0 + std::sqrt(2.0) * 4294967295.0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(c.t.doubled_area(), c.area);
        EXPECT_DOUBLE_EQ(c.t.perimeter(), c.perimeter);
    }
}

TEST(Box, FromRectangleRunsCounterClockwise)
{
    // Corners run from (x0, y0) to (x1, y0), (x1, y1) and (x0, y1), and the bounding box gives
    // back the rectangle the box was built from.
    const Polygon<int, 4> b(Rect<int>(0, 0, 10, 20));
    EXPECT_EQ(b[0], Point<int>(0, 0));
    EXPECT_EQ(b[1], Point<int>(10, 0));
    EXPECT_EQ(b[2], Point<int>(10, 20));
    EXPECT_EQ(b[3], Point<int>(0, 20));
    EXPECT_EQ(b.bounding_box(), Rect<int>(0, 0, 10, 20));

    // A box constructed with true has four origin corners and an all-zero bounding box.
    const Polygon<int, 4> zero(true);
    EXPECT_EQ(zero.bounding_box(), Rect<int>(0, 0, 0, 0));
}

TEST(Box, MoveByOffset)
{
    Polygon<int, 4> b(Rect<int>(0, 0, 10, 20));
    b += Point<int>(-5, 5);
    // Moving the box by an offset must equal building the box from the moved rectangle, corner by
    // corner.
    EXPECT_EQ(b, (Polygon<int, 4>(Rect<int>(-5, 5, 5, 25))));
}

TEST(Box, AxisParallelInEitherCornerOrder)
{
    struct Case {
        const char* name;
        std::array<Point<int>, 4> v;
        bool axis_parallel;
    };
    // The cases expect each edge in turn to be horizontal or vertical, whether the first edge is
    // horizontal or vertical. A box with all four corners equal qualifies. Crossed corner order
    // does not, because its edge from (0, 0) to (10, 5) is diagonal.
    const Case cases[] = {
        {"first edge horizontal", {{{0, 0}, {10, 0}, {10, 5}, {0, 5}}}, true},
        {"first edge vertical", {{{0, 0}, {0, 5}, {10, 5}, {10, 0}}}, true},
        {"clockwise from the top", {{{10, 5}, {0, 5}, {0, 0}, {10, 0}}}, true},
        {"all corners equal", {{{3, 3}, {3, 3}, {3, 3}, {3, 3}}}, true},
        {"turned", {{{0, 0}, {10, 2}, {8, 12}, {-2, 10}}}, false},
        {"corners out of order", {{{0, 0}, {10, 5}, {10, 0}, {0, 5}}}, false},
    };
    for (const auto& c : cases) {
        Polygon<int, 4> b;
        // v holds the four corners and is assigned directly, so that corner orders no constructor
        // produces can be tested.
        b.v = c.v;
        EXPECT_EQ(is_axis_parallel(b), c.axis_parallel) << c.name;
    }
}

// ---- matrices -------------------------------------------------------------

TEST(Matrix, TransformRoundsHalfUp)
{
    // Each coordinate is computed in double and rounded half up. Half of (3, -3) is (1.5, -1.5),
    // giving (2, -1), and half of (-5, 5) is (-2.5, 2.5), giving (-2, 3). A tenth of (-4, 26) is
    // (-0.4, 2.6), giving (0, 3). kMax + kMax exceeds int and clamps to kMax, and 1e10 saturates
    // to kMax and kMin.
    const struct {
        const char* name;
        Matrix2 m;
        Point<int> in;
        Point<int> out;
    } cases[] = {
        {"rotation", {0, -1, 1, 0}, {10, 0}, {0, 10}},
        {"rotation", {0, -1, 1, 0}, {3, 4}, {-4, 3}},
        {"half", {0.5, 0, 0, 0.5}, {3, -3}, {2, -1}},
        {"half", {0.5, 0, 0, 0.5}, {-5, 5}, {-2, 3}},
        {"tenth", {0.1, 0, 0, 0.1}, {-4, 26}, {0, 3}},
        {"sum in double", {1, 1, 1, -1}, {kMax, kMax}, {kMax, 0}},
        {"saturates", {1e10, 0, 0, -1e10}, {1, 1}, {kMax, kMin}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TD::util::transform_point(c.m, c.in), c.out);
        // Multiplying a single-vertex polygon must agree with transform_point.
        EXPECT_EQ(c.m * Polygon<int>{c.in}, Polygon<int>{c.out});
    }
}

TEST(Matrix, TimesPolygonAndBoxTransformEveryVertexOfACopy)
{
    const Matrix2 rotation(0, -1, 1, 0);
    const Polygon<int> p{{10, 0}, {3, 4}, {0, 0}};
    EXPECT_EQ(rotation * p, (Polygon<int>{{0, 10}, {-4, 3}, {0, 0}}));
    EXPECT_EQ(p, (Polygon<int>{{10, 0}, {3, 4}, {0, 0}}));

    const Polygon<int, 4> box(Rect<int>(0, 0, 10, 20));
    // This rotation maps (x, y) to (-y, x), so the corner (10, 20) goes to (-20, 10). The corner
    // order is kept, and the bounding box covers the turned corners.
    const Polygon<int, 4> turned = rotation * box;
    EXPECT_EQ(turned[0], Point<int>(0, 0));
    EXPECT_EQ(turned[1], Point<int>(0, 10));
    EXPECT_EQ(turned[2], Point<int>(-20, 10));
    EXPECT_EQ(turned[3], Point<int>(-20, 0));
    EXPECT_EQ(turned.bounding_box(), Rect<int>(-20, 0, 0, 10));
}

TEST(Matrix, ProductAppliesRightOperandFirst)
{
    const Matrix2 rotation(0, -1, 1, 0);
    const Matrix2 reflection(1, 0, 0, -1);
    // Multiplying by rotation * reflection gives the same point as reflecting first and then
    // rotating, which the stepwise check confirms: the product is (0, 1, 1, 0).
    expect_matrix(rotation * reflection, 0, 1, 1, 0);
    expect_matrix(reflection * rotation, 0, -1, -1, 0);

    const Point<int> p(3, 7);
    const Point<int> stepwise = TD::util::transform_point(rotation, TD::util::transform_point(reflection, p));
    EXPECT_EQ(TD::util::transform_point(rotation * reflection, p), stepwise);

    expect_matrix(Matrix2(1, 2, 3, 4) * Matrix2(5, 6, 7, 8), 19, 22, 43, 50);
}

TEST(Matrix, InverseAndInvert)
{
    const Matrix2 m(2, 0, 0, 4);
    // inverse returns a new matrix and leaves m as it was, whereas invert replaces the matrix in
    // place. For (1, 2, 3, 4) the determinant is -2, so the inverse is (4, -2, -3, 1) / -2 = (-2,
    // 1, 1.5, -0.5).
    const Matrix2 inv = TD::util::inverse(m);
    expect_matrix(inv, 0.5, 0, 0, 0.25);
    expect_matrix(inv * m, 1, 0, 0, 1);
    expect_matrix(m, 2, 0, 0, 4);

    Matrix2 general(1, 2, 3, 4);
    general.invert();
    expect_matrix(general, -2, 1, 1.5, -0.5);
    expect_matrix(general * Matrix2(1, 2, 3, 4), 1, 0, 0, 1);
}

TEST(Matrix, SingularInverseIsNonFiniteAndStillSafeToApply)
{
    // (1, 2, 2, 4) has determinant 0, so the entries of its inverse are not finite.
    const Matrix2 inv = TD::util::inverse(Matrix2(1, 2, 2, 4));
    EXPECT_FALSE(std::isfinite(inv.m[0][0]));
    // inf * 1 + -inf * 0 is NaN; the saturating conversion makes it 0
    // instead of undefined.
    const Point<int> p = TD::util::transform_point(inv, Point<int>(1, 0));
    EXPECT_EQ(p, Point<int>(0, 0));
}

} // namespace
