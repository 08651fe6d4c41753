/*
 * Checks how placement matrices and array element positions are derived. placement_matrix turns a
 * magnification, an angle in degrees and a reflect flag into a 2x2 matrix. Angles near multiples
 * of 90 snap to exact entries, and other angles go through sine and cosine. array_position spreads
 * an array's elements between a reference point and two corner points, rounding each step half up,
 * and array_counts_valid bounds the column and row counts. Every check uses exact equality, so any
 * drift in a snapped or rounded value fails.
 */
#include <cmath>
#include <gtest/gtest.h>

#include "model/placement_matrix.h"

namespace TD::Lithoscan {
namespace {

using util::Matrix2;
using util::Point;

// Degrees to radians, used to build the expected sine and cosine entries that EXPECT_EQ must match
// exactly.
constexpr double rad = 0.017453292519943295;

TEST(PlacementMatrix, SpecialAnglesAreExactWithinTheTolerance)
{
    struct Case {
        double magnification, angle;
        bool reflect;
        Matrix2 expected;
    } cases[] = {
        {1, 0, false, {1, 0, 0, 1}},
        {1, 0.00009, false, {1, 0, 0, 1}},
        {1, -0.00009, false, {1, 0, 0, 1}},
        {1, 90, false, {0, -1, 1, 0}},
        {1, 90.00005, false, {0, -1, 1, 0}},
        {1, 89.99995, false, {0, -1, 1, 0}},
        {1, -270, false, {0, -1, 1, 0}},
        {1, -90, false, {0, 1, -1, 0}},
        {1, 270, false, {0, 1, -1, 0}},
        {1, 180, false, {-1, 0, 0, -1}},
        {1, -180, false, {-1, 0, 0, -1}},
        {2, 270, false, {0, 2, -2, 0}},
        {2, 270, true, {0, -2, -2, 0}},
        {1, 90, true, {0, 1, 1, 0}},
        {1, 0, true, {1, 0, 0, -1}},
        {0, 0, false, {0, 0, 0, 0}},
        {-1, 180, false, {1, 0, 0, 1}},
    };
    // Offsets of 0.00009 and 0.00005 from a right angle still snap. -270 and 270 give the same
    // matrices as 90 and -90, and a magnification of -1 at 180 gives the identity.
    for (const Case& c : cases) {
        const Matrix2 m = placement_matrix(c.magnification, c.angle, c.reflect);
        EXPECT_EQ(m, c.expected) << "M " << c.magnification << " A " << c.angle << " reflect " << c.reflect;
    }
}

TEST(PlacementMatrix, OtherAnglesGoThroughSineAndCosine)
{
    // 90.0002 lies outside the snapping tolerance, and 360 and 450 are not snapped at all, so all
    // six angles take the trigonometric path.
    for (double a : {45.0, 90.0002, 30.0, -150.0, 360.0, 450.0}) {
        const Matrix2 m = placement_matrix(2.0, a, false);
        EXPECT_EQ(m, Matrix2(2 * std::cos(a * rad), -2 * std::sin(a * rad), 2 * std::sin(a * rad), 2 * std::cos(a * rad)))
            << a;
    }
    // 360 degrees is no special angle: the matrix is close to, but not, the identity.
    EXPECT_NE(placement_matrix(1.0, 360.0, false), Matrix2(1, 0, 0, 1));
}

TEST(PlacementMatrix, ReflectionNegatesTheSecondColumn)
{
    const Matrix2 plain = placement_matrix(1.5, 30.0, false);
    const Matrix2 mirrored = placement_matrix(1.5, 30.0, true);
    // Only the second column changes sign, and the first column stays as in the unreflected
    // matrix.
    EXPECT_EQ(mirrored.m[0][0], plain.m[0][0]);
    EXPECT_EQ(mirrored.m[1][0], plain.m[1][0]);
    EXPECT_EQ(mirrored.m[0][1], -plain.m[0][1]);
    EXPECT_EQ(mirrored.m[1][1], -plain.m[1][1]);
}

TEST(ArrayPosition, SpreadsColumnsAndRowsFromTheReferencePoint)
{
    struct Case {
        Point<int> p0, p1, p2;
        unsigned column, row, columns, rows;
        Point<int> expected;
    } cases[] = {
        {{0, 0}, {30, 0}, {0, 20}, 2, 1, 3, 2, {20, 10}},
        {{0, 0}, {10, 0}, {0, 0}, 1, 0, 3, 1, {3, 0}},
        {{0, 0}, {10, 0}, {0, 0}, 2, 0, 3, 1, {7, 0}},
        {{0, 0}, {-5, 0}, {0, 0}, 1, 0, 2, 1, {-2, 0}},
        {{0, 0}, {10, 0}, {0, -5}, 0, 1, 3, 2, {0, -2}},
        {{100, 100}, {100, 100}, {100, 100}, 5, 5, 9, 9, {100, 100}},
        // Spans wider than 32 bits are exact.
        {{-2000000000, 0}, {2000000000, 0}, {0, 0}, 1, 0, 2, 1, {0, 0}},
        // The final sum wraps to 32 bits instead of being undefined.
        {{1500000000, 0}, {2147483647, 0}, {2147483647, 0}, 1, 1, 2, 2, {-2147483647 - 1, 0}},
    };
    // Each axis offset is rounded on its own before the sum. In the last case, 647483647 / 2
    // rounds to 323741824 for both the column and the row, and 1500000000 + 647483648 wraps to
    // INT_MIN.
    for (const Case& c : cases)
        EXPECT_EQ(array_position(c.p0, c.p1, c.p2, c.column, c.row, c.columns, c.rows), c.expected)
            << c.column << "," << c.row;
}

TEST(ArrayPosition, ExactRoundingMatchesTheDoubleQuotient)
{
    // floor(u * c / n + 0.5) taken in double precision, for many spans.
    for (int u = -1000; u <= 1000; u += 7)
        for (unsigned n = 1; n <= 13; ++n)
            for (unsigned c = 0; c < n; ++c) {
                // For u = 10 and n = 3, column 1 gives 3.33 -> 3 and column 2 gives 6.67 -> 7. For
                // u = -5 and n = 2, -2.5 gives -2, since halves round up.
                const int expected = util::round_half_up(static_cast<double>(u) * c / n);
                const Point<int> p = array_position({0, 0}, {u, 0}, {0, 0}, c, 0, n, 1);
                EXPECT_EQ(p.x, expected) << u << " " << c << "/" << n;
            }
}

TEST(ArrayPosition, CountsOutsideTheStreamRangeAreInvalid)
{
    // Both counts must lie in 1..32767, so zero, 32768 and the largest unsigned value are
    // rejected.
    EXPECT_TRUE(array_counts_valid(1, 1));
    EXPECT_TRUE(array_counts_valid(32767, 32767));
    EXPECT_FALSE(array_counts_valid(0, 1));
    EXPECT_FALSE(array_counts_valid(1, 0));
    EXPECT_FALSE(array_counts_valid(32768, 1));
    EXPECT_FALSE(array_counts_valid(1, 0xFFFFFFFFu));
}

} // namespace
} // namespace TD::Lithoscan
