/*
 * Tests the element record helpers. XyShape is a tagged holder for a point, a four-vertex box or a
 * polygon, with a kind number and an untyped value pointer. StransRec decodes the reflection bit
 * and ColRow holds array counts. The Matrix2 cases cover the integer-table constructor, swap, the
 * shared reflection matrix and the conversion of a box to a polygon. The XyShape cases check that
 * each setter first drops what was held, that release returns to kind 0 and may be repeated, and,
 * through the C library's heap statistics, that dropped polygon vertices are freed.
 */
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <malloc.h>
#include <memory>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include "model/element_records.h"

namespace {

using TD::Lithoscan::ColRow;
using TD::Lithoscan::reflection_matrix;
using TD::Lithoscan::StransRec;
using TD::Lithoscan::XyShape;
using TD::util::Matrix2;
using TD::util::Point;
using TD::util::Polygon;

// True when value points inside the XyShape object itself, so the payload is held inline with no
// separate allocation. For a polygon this covers only the polygon object; its vertices may still
// live elsewhere.
bool stored_inline(const XyShape& shape)
{
    auto* begin = reinterpret_cast<const std::byte*>(&shape);
    auto* at = static_cast<const std::byte*>(shape.value);
    return at >= begin && at < begin + sizeof(XyShape);
}

// The box lists (0, 0), (10, 0), (10, 20), (0, 20), the order that the box tests check.
Polygon<int, 4> test_box() { return Polygon<int, 4>(TD::util::Rect<int>(0, 0, 10, 20)); }

// Bytes the C library's heap hands out now; 0 changes when the statistics
// are not kept (for example under a sanitizer's allocator).
std::size_t heap_in_use()
{
    // In glibc, uordblks counts the bytes of chunks in use and hblkhd the bytes in mmapped blocks.
    // A large vertex array may come from mmap, so both are added.
    struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

TEST(XyShape, NewShapeIsEmpty)
{
    // A zero kind means empty, so a default-built shape needs no setter before release or reuse.
    XyShape shape;
    EXPECT_EQ(shape.kind, XyShape::kind_empty);
    EXPECT_EQ(shape.kind, 0);
}

TEST(XyShape, SetPointStoresItInline)
{
    XyShape shape;
    shape.set_point({-3, 7});
    EXPECT_EQ(shape.kind, 1);
    EXPECT_TRUE(stored_inline(shape));
    EXPECT_EQ(*static_cast<const Point<int>*>(shape.value), (Point<int>{-3, 7}));
    EXPECT_EQ(shape.point(), (Point<int>{-3, 7}));
}

TEST(XyShape, SetBoxKeepsTheFourVerticesInOrder)
{
    XyShape shape;
    shape.set_box(test_box());
    EXPECT_EQ(shape.kind, 2);
    EXPECT_TRUE(stored_inline(shape));
    const auto& box = *static_cast<const Polygon<int, 4>*>(shape.value);
    EXPECT_EQ(box[0], (Point<int>{0, 0}));
    EXPECT_EQ(box[1], (Point<int>{10, 0}));
    EXPECT_EQ(box[2], (Point<int>{10, 20}));
    EXPECT_EQ(box[3], (Point<int>{0, 20}));
    EXPECT_EQ(shape.box(), test_box());
}

TEST(XyShape, SetPolygonStoresACopy)
{
    Polygon<int> source{{0, 0}, {5, 0}, {5, 5}};
    XyShape shape;
    shape.set_polygon(source);
    // Changing the source after the call leaves the shape unchanged, which shows it holds its own
    // copy.
    source[0] = {99, 99};
    EXPECT_EQ(shape.kind, 3);
    EXPECT_TRUE(stored_inline(shape));
    EXPECT_EQ(shape.polygon(), (Polygon<int>{{0, 0}, {5, 0}, {5, 5}}));
}

TEST(XyShape, SetPolygonFromATemporaryTakesItsVertexStorage)
{
    Polygon<int> source{{1, 1}, {2, 2}, {3, 1}};
    const Point<int>* vertices = source.data();
    XyShape shape;
    shape.set_polygon(std::move(source));
    EXPECT_EQ(shape.kind, 3);
    // The vertex buffer's address is unchanged, so moving hands over the storage and does not copy
    // it.
    EXPECT_EQ(shape.polygon().data(), vertices);
    EXPECT_EQ(shape.polygon(), (Polygon<int>{{1, 1}, {2, 2}, {3, 1}}));
}

TEST(XyShape, EmptyPolygonIsAPolygon)
{
    XyShape shape;
    // Even with no vertices the kind is 3, not empty.
    shape.set_polygon(Polygon<int>{});
    EXPECT_EQ(shape.kind, 3);
    EXPECT_TRUE(shape.polygon().empty());
}

TEST(XyShape, EverySetterReplacesTheValueHeldBefore)
{
    const Polygon<int> triangle{{0, 0}, {10, 0}, {0, 10}};
    const Polygon<int> square{{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    using Step = std::function<void(XyShape&)>;
    const Step point = [](XyShape& s) { s.set_point({4, 5}); };
    const Step box = [](XyShape& s) { s.set_box(test_box()); };
    const Step poly = [&](XyShape& s) { s.set_polygon(triangle); };
    const Step other_poly = [&](XyShape& s) { s.set_polygon(square); };
    struct Case {
        std::string name;
        Step first, second;
        int kind;
    };
    // Only "point then polygon" should end holding the triangle; "polygon then polygon" must end
    // holding the square, which checks that a polygon replaces a polygon.
    const std::vector<Case> cases = {
        {"polygon then point", poly, point, 1}, {"polygon then box", poly, box, 2},
        {"point then polygon", point, poly, 3}, {"box then point", box, point, 1},
        {"polygon then polygon", poly, other_poly, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        XyShape shape;
        c.first(shape);
        c.second(shape);
        ASSERT_EQ(shape.kind, c.kind);
        if (c.kind == 1)
            EXPECT_EQ(shape.point(), (Point<int>{4, 5}));
        else if (c.kind == 2)
            EXPECT_EQ(shape.box(), test_box());
        else
            EXPECT_EQ(shape.polygon(), c.name == "point then polygon" ? triangle : square);
    }
}

TEST(XyShape, ReleaseLeavesTheShapeEmptyAndCanBeRepeated)
{
    XyShape shape;
    shape.set_polygon(Polygon<int>{{0, 0}, {1, 0}, {1, 1}});
    shape.release();
    EXPECT_EQ(shape.kind, 0);
    shape.release();
    EXPECT_EQ(shape.kind, 0);
    shape.set_point({1, 1});
    EXPECT_EQ(shape.kind, 1);
}

TEST(XyShape, ReplacingReleasingOrDestroyingAPolygonFreesItsVertices)
{
    // 1 << 18 vertices make one allocation large enough to stand out from allocator noise in the
    // heap statistics.
    const Polygon<int> big(1 << 18, Point<int>{1, 2});
    const std::size_t bytes = big.size() * sizeof(Point<int>);
    struct Case {
        std::string name;
        std::function<void(std::unique_ptr<XyShape>&)> then;
    };
    const std::vector<Case> cases = {
        {"set_point", [](auto& s) { s->set_point({0, 0}); }},
        {"set_box", [](auto& s) { s->set_box(test_box()); }},
        {"set_polygon", [](auto& s) { s->set_polygon(Polygon<int>{{0, 0}, {1, 1}}); }},
        {"release", [](auto& s) { s->release(); }},
        {"destruction", [](auto& s) { s.reset(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto shape = std::make_unique<XyShape>();
        const std::size_t base = heap_in_use();
        shape->set_polygon(big);
        // If setting the polygon did not raise the count by its full size, the statistics cannot
        // be trusted, and GTEST_SKIP ends the whole test rather than this case alone.
        if (heap_in_use() < base + bytes)
            GTEST_SKIP() << "the heap keeps no usable statistics here";
        c.then(shape);
        // Allowing half the size as slack still tells freed vertices from vertices that were kept.
        // For "destruction" the XyShape itself is destroyed.
        EXPECT_LT(heap_in_use(), base + bytes / 2);
    }
}

TEST(XyShape, FilledPolygonsKeepTheirStorageAndMixWithTheOtherSetters)
{
    XyShape xy;
    // fill_polygon(n) returns a polygon of n vertices to be written in place, with the kind
    // already set to polygon.
    Polygon<int>& first = xy.fill_polygon(5);
    ASSERT_EQ(xy.kind, XyShape::kind_polygon);
    ASSERT_EQ(first.size(), 5u);
    for (int i = 0; i < 5; ++i)
        first[i] = {i, 2 * i};
    const Point<int>* storage = xy.polygon().data();
    EXPECT_EQ(xy.polygon()[4], (Point<int>{4, 8}));

    xy.release();
    EXPECT_EQ(xy.kind, XyShape::kind_empty);
    Polygon<int>& second = xy.fill_polygon(3);
    EXPECT_EQ(second.size(), 3u);
    // Release keeps the vertex room, so a later fill of 3 fits into the 5 held before.
    EXPECT_EQ(second.data(), storage) << "a smaller polygon reuses the room of the one before";

    // The other setters replace a filled polygon and are replaced by one.
    xy.set_point({7, 7});
    EXPECT_EQ(xy.kind, XyShape::kind_point);
    EXPECT_EQ(xy.point(), (Point<int>{7, 7}));
    xy.set_polygon(Polygon<int>{{1, 1}, {2, 2}});
    ASSERT_EQ(xy.polygon().size(), 2u);
    Polygon<int>& third = xy.fill_polygon(2);
    third[0] = {9, 9};
    third[1] = {8, 8};
    EXPECT_EQ(xy.polygon()[0], (Point<int>{9, 9}));
    Point<int> p;
    // first_point reads the first vertex of the polygon that was filled last.
    ASSERT_TRUE(TD::Lithoscan::first_point(xy, p));
    EXPECT_EQ(p, (Point<int>{9, 9}));
}

TEST(StransRec, DefaultsAreNoReflectionUnitMagnificationZeroAngleAbsent)
{
    StransRec s;
    EXPECT_FALSE(s.reflect);
    EXPECT_EQ(s.magnification, 1.0);
    EXPECT_EQ(s.angle, 0.0);
    EXPECT_FALSE(s.present);
}

// Only the 0x8000 bit sets reflect. Other bits, including 0x10000 above the 16-bit word, are
// ignored, and present and magnification stay at their defaults.
TEST(StransRec, OnlyBit15OfTheFlagWordReflects)
{
    struct Case {
        std::uint32_t flags;
        bool reflect;
    };
    const Case cases[] = {
        {0x8000, true},
        {1, false},
        {0, false},
        {2, false},
        {4, false},
        {33280, true},                                     // 0x8200: reflection plus another bit
        {static_cast<std::uint32_t>(std::int16_t(-32768)), true}, // a signed short widened with its sign
        {0x7FFF, false},
        {0x10000, false}, // above the 16-bit word
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        StransRec s;
        // Starting from the opposite value shows that set_flags writes reflect as false as well as
        // true.
        s.reflect = !c.reflect;
        s.set_flags(c.flags);
        EXPECT_EQ(s.reflect, c.reflect);
        EXPECT_FALSE(s.present);
        EXPECT_EQ(s.magnification, 1.0);
    }
}

TEST(ColRow, DefaultsAreZeroUnsignedCounts)
{
    ColRow c;
    EXPECT_EQ(c.columns, 0u);
    EXPECT_EQ(c.rows, 0u);
    static_assert(std::is_same_v<decltype(c.columns), std::uint32_t>);
    static_assert(std::is_same_v<decltype(c.rows), std::uint32_t>);
}

// The table fills m[0][0], m[0][1], m[1][0], m[1][1] in that order. The int extremes convert to
// double exactly.
TEST(IntegerMatrix, FillsRowByRowFromTheTable)
{
    const int reflection[4] = {1, 0, 0, -1};
    EXPECT_EQ(Matrix2(reflection, 4), Matrix2(1, 0, 0, -1));

    const int mixed[4] = {-7, 2147483647, -2147483647 - 1, 3};
    EXPECT_EQ(Matrix2(mixed, 4), Matrix2(-7, 2147483647.0, -2147483648.0, 3));
}

TEST(IntegerMatrix, ShortTableSetsOnlyTheLeadingElements)
{
    // Exactly two ints: reading a third would run past the table.
    const auto table = std::make_unique<int[]>(2);
    table[0] = 2;
    table[1] = 3;
    Matrix2 m(table.get(), 2);
    EXPECT_EQ(m.m[0][0], 2.0);
    EXPECT_EQ(m.m[0][1], 3.0);
}

// The count is capped at four, so the fifth and sixth values are never read.
TEST(IntegerMatrix, ReadsNoMoreThanFourValues)
{
    const int table[6] = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(Matrix2(table, 6), Matrix2(1, 2, 3, 4));
}

TEST(MatrixSwap, ExchangesAllFourElements)
{
    Matrix2 a(1, 2, 3, 4);
    Matrix2 b(-5, 6.5, 0, -8);
    a.swap(b);
    EXPECT_EQ(a, Matrix2(-5, 6.5, 0, -8));
    EXPECT_EQ(b, Matrix2(1, 2, 3, 4));
}

TEST(MatrixSwap, WithItselfChangesNothing)
{
    Matrix2 a(1, 2, 3, 4);
    // Swapping with itself must not lose the values.
    a.swap(a);
    EXPECT_EQ(a, Matrix2(1, 2, 3, 4));
}

TEST(ReflectionMatrix, IsDiagOneMinusOne)
{
    EXPECT_EQ(reflection_matrix(), Matrix2(1, 0, 0, -1));
}

// With R = (0, -1; 1, 0) and F = diag(1, -1), R * F flips R's second column to (1, 0), giving (0,
// 1; 1, 0).
TEST(ReflectionMatrix, AppliedOnTheRightReflectsBeforeRotating)
{
    // Rotation by 90 degrees, then reflected first: the second column flips.
    EXPECT_EQ(Matrix2(0, -1, 1, 0) * reflection_matrix(), Matrix2(0, 1, 1, 0));
    // A point above the x axis goes below it, then turns to the right half.
    Point<double> p = (Matrix2(0, -1, 1, 0) * reflection_matrix()) * Point<double>(0, 10);
    EXPECT_EQ(p.x, 10.0);
    EXPECT_EQ(p.y, 0.0);
}

// Function-local statics are initialised once even under concurrent first calls, so all eight
// threads must see one address holding diag(1, -1).
TEST(ReflectionMatrix, EveryThreadSeesTheSameBuiltMatrix)
{
    constexpr int count = 8;
    std::vector<const Matrix2*> seen(count, nullptr);
    std::vector<std::thread> threads;
    for (int i = 0; i < count; ++i)
        threads.emplace_back([&seen, i] { seen[i] = &reflection_matrix(); });
    for (auto& t : threads)
        t.join();
    for (const Matrix2* m : seen) {
        EXPECT_EQ(m, &reflection_matrix());
        EXPECT_EQ(*m, Matrix2(1, 0, 0, -1));
    }
}

TEST(BoxToPolygon, ListsTheFourVerticesInOrder)
{
    Polygon<int, 4> box(TD::util::Rect<int>(0, 0, 10, 20));
    // The conversion keeps the vertex order, also for the skewed quadrilateral that is not
    // axis-aligned.
    EXPECT_EQ(Polygon<int>(box), (Polygon<int>{{0, 0}, {10, 0}, {10, 20}, {0, 20}}));

    Polygon<int, 4> skewed(true);
    skewed[0] = {0, 0};
    skewed[1] = {10, 2};
    skewed[2] = {8, 12};
    skewed[3] = {-2, 10};
    EXPECT_EQ(Polygon<int>(skewed), (Polygon<int>{{0, 0}, {10, 2}, {8, 12}, {-2, 10}}));
}

} // namespace
