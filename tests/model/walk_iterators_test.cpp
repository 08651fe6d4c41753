// The walk's placement wrappers: how they are made at each placement and
// how they carry shapes out to the frame where the walk began.
#include <climits>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <type_traits>
#include <vector>

#include "model/offset_iterator.h"
#include "model/polygon_list.h"
#include "model/subscript_iterator.h"
#include "model/tile.h"
#include "model/transform_iterator.h"
#include "model/walk_geometry.h"
#include "tests/model/recording_output.h"

namespace TD::Lithoscan {
namespace {

using test::RecordingOutput;
using test::Visit;

const Transform quarter_turn(0, -1, 1, 0); // (x, y) -> (-y, x)
const Transform mirror_x(1, 0, 0, -1);     // (x, y) -> (x, -y)

TEST(PlacedIterator, PlainPlacementsAddUpTheirOffsets)
{
    RecordingOutput out;
    const auto first = placed_iterator(out, Point(5, 7));
    static_assert(std::is_same_v<decltype(first), const OffsetIterator<RecordingOutput>>);
    EXPECT_EQ(first.offset, PathOffset(5, 7));
    const auto second = placed_iterator(first, Point(-10, 100));
    static_assert(std::is_same_v<decltype(second), const OffsetIterator<RecordingOutput>>);
    EXPECT_EQ(second.offset, PathOffset(-5, 107));
    // The sum stays exact past the int range; only what it carries out
    // saturates.
    const auto far = placed_iterator(second, Point(INT_MAX, INT_MAX));
    EXPECT_EQ(far.offset, PathOffset(std::int64_t{INT_MAX} - 5, std::int64_t{INT_MAX} + 107));
    EXPECT_EQ(placed_iterator(far, Point(INT_MIN, INT_MIN)).offset, PathOffset(-6, 106)) << "back in range";
}

TEST(PlacedIterator, AMatrixHandsOverToTheTransformWrapper)
{
    RecordingOutput out;
    const auto direct = placed_iterator(out, Point(1, 2), quarter_turn);
    static_assert(std::is_same_v<decltype(direct), const TransformIterator<RecordingOutput, Transform>>);
    EXPECT_EQ(direct.offset, PathOffset(1, 2));
    EXPECT_EQ(direct.matrix, quarter_turn);

    const auto via_offset = placed_iterator(placed_iterator(out, Point(10, 20)), Point(1, 2), quarter_turn);
    static_assert(std::is_same_v<decltype(via_offset), const TransformIterator<RecordingOutput, Transform>>);
    EXPECT_EQ(via_offset.offset, PathOffset(11, 22));
    EXPECT_EQ(via_offset.matrix, quarter_turn);
}

TEST(PlacedIterator, BelowAMatrixOffsetsAreTurnedAndMatricesComposeOnTheRight)
{
    RecordingOutput out;
    const TransformIterator<RecordingOutput> w(out, Point(100, 0), quarter_turn);

    const auto plain = placed_iterator(w, Point(5, 0));
    EXPECT_EQ(plain.offset, PathOffset(100, 5)) << "(5, 0) turned to (0, 5)";
    EXPECT_EQ(plain.matrix, quarter_turn);

    const auto turned = placed_iterator(w, Point(5, 0), mirror_x);
    EXPECT_EQ(turned.offset, PathOffset(100, 5));
    EXPECT_EQ(turned.matrix, quarter_turn * mirror_x);
    EXPECT_FALSE(turned.matrix == mirror_x * quarter_turn) << "the two orders differ for these matrices";

    const TransformIterator<RecordingOutput> half(out, Point(0, 0), Transform(0.5, 0, 0, 0.5));
    EXPECT_EQ(placed_iterator(half, Point(5, -5)).offset, PathOffset(3, -2)) << "2.5 rounds to 3, -2.5 to -2";
}

TEST(LayerIterator, IsACopyAtTheTopAndASubscriptBelowAPlacement)
{
    RecordingOutput out;
    static_assert(std::is_same_v<decltype(layer_iterator(out, 7u)), RecordingOutput>);

    const auto offset_layer = layer_iterator(placed_iterator(out, Point(3, 4)), 7u);
    static_assert(
        std::is_same_v<decltype(offset_layer), const OffsetIterator<SubscriptIterator<RecordingOutput>>>);
    EXPECT_EQ(offset_layer.inner.key, 7u);
    EXPECT_EQ(offset_layer.offset, PathOffset(3, 4));

    const auto transform_layer = layer_iterator(placed_iterator(out, Point(3, 4), mirror_x), (2u << 16) | 9u);
    static_assert(std::is_same_v<decltype(transform_layer),
                                 const TransformIterator<SubscriptIterator<RecordingOutput>, Transform>>);
    EXPECT_EQ(transform_layer.inner.key, (2u << 16) | 9u);
    EXPECT_EQ(transform_layer.offset, PathOffset(3, 4));
    EXPECT_EQ(transform_layer.matrix, mirror_x);
}

TEST(OffsetIterator, MovesCopiesOfTheShapes)
{
    RecordingOutput out;
    auto w = layer_iterator(placed_iterator(out, Point(10, -10)), 1u);
    const Rect r(0, 0, 5, 5);
    const Poly p{{0, 0}, {4, 0}, {0, 4}};
    w.visit(r);
    w.visit(p);
    EXPECT_EQ(r, Rect(0, 0, 5, 5));
    EXPECT_EQ(p, (Poly{{0, 0}, {4, 0}, {0, 4}}));
    EXPECT_EQ(out.visits(), (std::vector<Visit>{{Visit::rect, {{10, -10}, {15, -5}}, {}},
                                                {Visit::polygon, {{10, -10}, {14, -10}, {10, -6}}, {}}}));
}

TEST(TransformIterator, MakesARectangleAFourVertexBoxInTheSearchFrame)
{
    RecordingOutput out;
    auto w = layer_iterator(placed_iterator(out, Point(100, 0), quarter_turn), 1u);
    w.visit(Rect(0, 0, 10, 20));
    w.visit(Poly{{0, 0}, {10, 0}, {0, 10}});
    EXPECT_EQ(out.visits(), (std::vector<Visit>{{Visit::box, {{100, 0}, {100, 10}, {80, 10}, {80, 0}}, {}},
                                                {Visit::polygon, {{100, 0}, {100, 10}, {90, 0}}, {}}}));

    RecordingOutput mirrored;
    auto m = layer_iterator(placed_iterator(mirrored, Point(0, 0), mirror_x), 1u);
    m.visit(Rect(0, 10, 20, 30));
    EXPECT_EQ(mirrored.visits()[0], (Visit{Visit::box, {{0, -10}, {20, -10}, {20, -30}, {0, -30}}, {}}));
}

TEST(TransformIterator, ValuesLeavingTheIntRangeSaturate)
{
    RecordingOutput out;
    auto w = layer_iterator(placed_iterator(out, Point(0, 0), Transform(1e9, 0, 0, -1e9)), 1u);
    w.visit(Rect(0, 0, 10, 10));
    EXPECT_EQ(out.visits()[0], (Visit{Visit::box, {{0, 0}, {INT_MAX, 0}, {INT_MAX, INT_MIN}, {0, INT_MIN}}, {}}));
}

// A matrix that keeps axes carries a box by two corners: the four corners
// must be those each corner gives when carried on its own, in the stored
// order, and so must the mark's rectangle. Stored polygons are moved or
// carried straight from the store like a visited copy.
TEST(TransformIterator, TwoCornerBoxesAgreeWithFourCarriedCorners)
{
    const Transform matrices[] = {
        {1, 0, 0, 1},   {2.5, 0, 0, 2.5}, {1, 0, 0, -1},  {-1, 0, 0, 1}, {-1, 0, 0, -1}, {0, -1, 1, 0},
        {0, 1, -1, 0},  {0, 1, 1, 0},     {0, -1.5, 1.5, 0}, {0.5, 0, 0, -0.5},
        {0.8660254037844387, -0.5, 0.5, 0.8660254037844387}, // 30 degrees: four corners
    };
    const Rect rects[] = {{0, 0, 10, 20}, {-7, 3, 5, 9}, {1, 1, 1, 1}, {-3, -5, -1, -1}};
    for (const Transform& m : matrices)
        for (const Rect& r : rects) {
            RecordingOutput out;
            auto w = layer_iterator(placed_iterator(out, Point(7, -3), m), 1u);
            w.visit(r);
            const util::Polygon<int, 4> corners(r);
            const std::vector<Point> expected{w.carry(corners.v[0]), w.carry(corners.v[1]), w.carry(corners.v[2]),
                                              w.carry(corners.v[3])};
            ASSERT_EQ(out.visits().size(), 1u);
            EXPECT_EQ(out.visits()[0].points, expected) << m.m[0][0] << " " << m.m[0][1] << " " << r;

            const PolygonRef stored(expected.data(), expected.size());
            Poly scratch;
            visit_stored(w, stored, scratch);
            Poly copy(expected.begin(), expected.end());
            w.visit(copy);
            EXPECT_EQ(out.visits()[1].points, out.visits()[2].points);
        }
}

// An output that draws an axis-parallel box as the rectangle of its corners.
struct RectTakingOutput : RecordingOutput {};

} // namespace

template <>
struct rects_for_boxes<RectTakingOutput> : std::true_type {};

namespace {

// Under a matrix that keeps axes such an output gets the rectangle of the
// box any other output gets, in either vertex order a turn gives; under
// any other matrix it gets that box.
TEST(TransformIterator, OutputsTakingRectanglesGetTheRectangleOfTheBoxOthersGet)
{
    const Transform matrices[] = {
        {1, 0, 0, 1},      {2.5, 0, 0, 2.5}, {1, 0, 0, -1},     {-1, 0, 0, 1},       {-1, 0, 0, -1},
        {0, -1, 1, 0},     {0, 1, -1, 0},    {0, 1, 1, 0},      {0, -1.5, 1.5, 0},   {0.5, 0, 0, -0.5},
        {-0.5, 0, 0, 0.5}, {0, -0.5, -0.5, 0},
        {0.8660254037844387, -0.5, 0.5, 0.8660254037844387}, // 30 degrees
        {1, 0.25, 0, 1},                                       // a shear
    };
    const Rect rects[] = {{0, 0, 10, 20}, {-7, 3, 5, 9}, {1, 1, 1, 1}, {-3, -5, -1, -1}, {0, 0, 3, 1}};
    const Point offsets[] = {{7, -3}, {0, 0}, {INT_MAX - 4, INT_MIN + 4}};
    for (const Transform& m : matrices)
        for (const Rect& r : rects)
            for (const Point& o : offsets) {
                RecordingOutput boxes;
                RectTakingOutput rects_out;
                auto plain = layer_iterator(placed_iterator(boxes, o, m), 1u);
                auto taking = layer_iterator(placed_iterator(rects_out, o, m), 1u);
                plain.visit(r);
                taking.visit(r);
                ASSERT_EQ(boxes.visits().size(), 1u);
                ASSERT_EQ(rects_out.visits().size(), 1u);
                const std::vector<Point> b = boxes.visits()[0].points;
                const Visit got = rects_out.visits()[0];
                if (!keeps_axes(m)) {
                    EXPECT_EQ(got, boxes.visits()[0]) << m.m[0][0] << " " << m.m[0][1] << " " << r;
                    continue;
                }
                const bool first_order = b[0].x == b[3].x && b[0].y == b[1].y && b[1].x == b[2].x && b[2].y == b[3].y;
                const bool second_order = b[0].y == b[3].y && b[0].x == b[1].x && b[1].y == b[2].y && b[2].x == b[3].x;
                EXPECT_TRUE(first_order || second_order);
                EXPECT_EQ(got, test::rect_visit(Rect(b[0], b[2], true))) << m.m[0][0] << " " << m.m[0][1] << " " << r;
            }
}

// Matrices of entries -1, 0 and 1 (the eight turns and mirrors, shears, a
// singular one) carry points in integers: exactly what the rounded double
// products give, offsets and coordinates at the ends of their ranges
// included; a matrix with any other entry is not taken for one.
TEST(UnitMatrix, CarriesTurnsAndMirrorsAsTheRoundedProductsDo)
{
    const Transform units[] = {{1, 0, 0, 1},  {1, 0, 0, -1}, {-1, 0, 0, 1}, {-1, 0, 0, -1},
                               {0, -1, 1, 0}, {0, 1, -1, 0}, {0, 1, 1, 0},  {0, -1, -1, 0},
                               {-0.0, 1, 1, -0.0}, {1, 1, 0, 1}, {1, -1, 1, 1}, {0, 0, 0, 0}};
    const Transform others[] = {{2, 0, 0, 2}, {1, 0, 0, 0.5}, {0, -1.5, 1.5, 0}, {1, 0.5, 0, 1},
                                {1, 0, 0, 1.0000000000000002}, {-0.9999999999999999, 0, 0, 1},
                                {0.8660254037844387, -0.5, 0.5, 0.8660254037844387}};
    const Point points[] = {{0, 0}, {7, -3}, {INT_MAX, INT_MIN}, {INT_MIN, INT_MAX}, {-1, 1}, {123456789, -987654}};
    const PathOffset offsets[] = {{0, 0}, {5, -9}, {path_offset_limit, -path_offset_limit},
                                  {-std::int64_t{INT_MAX}, std::int64_t{INT_MAX} + 10}};
    for (const Transform& m : units) {
        const UnitMatrix unit(m);
        ASSERT_TRUE(unit.valid) << m.m[0][0] << " " << m.m[0][1] << " " << m.m[1][0] << " " << m.m[1][1];
        for (const Point& p : points)
            for (const PathOffset& o : offsets)
                EXPECT_EQ(unit.carry(p, o), carried(m, p, o)) << m.m[0][0] << " " << m.m[0][1] << " " << p.x << "," << p.y;
    }
    for (const Transform& m : others)
        EXPECT_FALSE(UnitMatrix(m).valid) << m.m[0][0] << " " << m.m[0][1] << " " << m.m[1][0] << " " << m.m[1][1];
}

// A placed cell's box under a matrix that keeps axes is taken from two
// corners: the same box as all four corners carried and rounded, halves,
// mirrors, zero-area boxes and coordinates near the int range included.
TEST(TransformedBounds, TwoCornersUnderAxisKeepingMatricesGiveTheFourCornersBox)
{
    const Transform matrices[] = {
        {1, 0, 0, 1},      {2.5, 0, 0, 2.5}, {1, 0, 0, -1},     {-1, 0, 0, 1},    {-1, 0, 0, -1},
        {0, -1, 1, 0},     {0, 1, -1, 0},    {0, 1, 1, 0},      {0, -1.5, 1.5, 0}, {0.5, 0, 0, -0.5},
        {-0.5, 0, 0, 0.5}, {0, 0.5, -0.5, 0}, {1e-3, 0, 0, 1e-3}, {0, 0, 0, 1},     {0, 0, 0, 0},
        {0.8660254037844387, -0.5, 0.5, 0.8660254037844387}, // 30 degrees: four corners
    };
    const Rect rects[] = {{0, 0, 10, 20},     {-7, 3, 5, 9},           {1, 1, 1, 1},     {-3, -5, -1, -1},
                          {-1, -1, 1, 1},     {0, 0, 0, 7},            {-5, 0, 5, 0},    {INT_MIN / 4, -9, 3, INT_MAX / 4},
                          {INT_MIN, 0, 0, 1}, {-11, -11, 11, INT_MAX}, {0, 0, 3, 3}};
    for (const Transform& m : matrices)
        for (const Rect& r : rects)
            EXPECT_EQ(transformed_bounds(m, r), (m * util::Polygon<int, 4>(r)).bounding_box())
                << m.m[0][0] << " " << m.m[0][1] << " " << m.m[1][0] << " " << m.m[1][1] << " " << r;
}

TEST(OffsetIterator, StoredPolygonsMoveLikeVisitedCopies)
{
    RecordingOutput out;
    auto w = layer_iterator(placed_iterator(out, Point(INT_MAX, -10)), 1u);
    const std::vector<Point> vertices{{0, 0}, {-4, 0}, {0, 4}, {-1, -1}};
    Poly scratch{{9, 9}, {9, 9}, {9, 9}, {9, 9}, {9, 9}, {9, 9}};
    visit_stored(w, PolygonRef(vertices.data(), vertices.size()), scratch);
    w.visit(Poly(vertices.begin(), vertices.end()));
    ASSERT_EQ(out.visits().size(), 2u);
    EXPECT_EQ(out.visits()[0], out.visits()[1]);
    EXPECT_EQ(out.visits()[0].points[0], Point(INT_MAX, -10)) << "saturates";
}

// The wide rounding is floor(v + 0.5), held within the path limit, NaN 0.
TEST(RoundHalfUpWide, IsFloorOfHalfMoreWithinTheLimit)
{
    const double limit = static_cast<double>(path_offset_limit);
    const struct {
        double v;
        std::int64_t expected;
    } cases[] = {
        {0.0, 0},       {-0.0, 0},         {0.25, 0},                {0.5, 1},          {-0.5, 0},
        {-0.5000001, -1}, {2.5, 3},        {-2.5, -2},               {-2.6, -3},        {1e15 + 0.5, 1000000000000001},
        {-1e15 - 0.5, -1000000000000000}, {-1e15 - 0.75, -1000000000000001},
        {limit, path_offset_limit},       {limit * 4, path_offset_limit},          {-limit, -path_offset_limit},
        {-limit * 4, -path_offset_limit}, {INFINITY, path_offset_limit},           {-INFINITY, -path_offset_limit},
        {NAN, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(round_half_up_wide(c.v), c.expected) << c.v;
}

TEST(WindowThroughInverse, TakesTheWindowIntoThePlacedFrame)
{
    struct Case {
        const char* name;
        Rect window;
        Point offset;
        Transform m;
        Rect expected;
    };
    const Case cases[] = {
        {"mirror", {-5, -35, 5, -25}, {0, 0}, mirror_x, {-5, 25, 5, 35}},
        {"quarter turn with offset", {80, 0, 100, 10}, {100, 0}, quarter_turn, {0, 0, 10, 20}},
        {"magnification 10", {0, 0, 1000, 1000}, {0, 0}, {10, 0, 0, 10}, {0, 0, 100, 100}},
        {"eighth turn: the box of the turned corners", {0, 0, 10, 10}, {0, 0},
         {0.7071067811865476, -0.7071067811865476, 0.7071067811865476, 0.7071067811865476}, {0, -7, 14, 7}},
        {"tiny magnification saturates", {-1000, -1000, 1000, 1000}, {0, 0}, {1e-9, 0, 0, 1e-9},
         {INT_MIN, INT_MIN, INT_MAX, INT_MAX}},
        // Edges without a limit keep none, on whichever side the matrix
        // takes them; an edge past the far end stops a unit inside it.
        {"open edges under a quarter turn", {INT_MIN, 0, 10, INT_MAX}, {5, 5}, quarter_turn,
         {-5, -5, INT_MAX, INT_MAX}},
        {"open edges under a mirror, moved far", {INT_MIN, 0, INT_MAX, 10}, {INT_MAX, 0}, mirror_x,
         {INT_MIN, -10, INT_MAX, 0}},
        {"an eighth turn: an open edge opens each axis it reaches", {0, 0, INT_MAX, 10}, {0, 0},
         {0.7071067811865476, -0.7071067811865476, 0.7071067811865476, 0.7071067811865476},
         {0, INT_MIN, INT_MAX, 7}},
        {"past the far end", {2'000'000'000, 0, 2'100'000'000, 10}, {-1'000'000'000, 0}, mirror_x,
         {INT_MAX - 1, -10, INT_MAX, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(window_through_inverse(c.window, c.offset, c.m), c.expected) << c.name;
}

// A window moved back by a placement offset: edges inside the range move
// exactly; an edge without a limit keeps none; an edge carried past the
// near end of the range loses its limit, one carried past the far end
// stops a unit inside it. A clamped edge would be a limit that the next
// placement carries back into the range.
TEST(MovedBack, EdgesPastTheIntRangeMeanNoLimit)
{
    constexpr int d = 2'000'000'000;
    struct Case {
        const char* name;
        Rect window;
        Point offset;
        Rect expected;
    };
    const Case cases[] = {
        {"inside the range", {-10, -20, 30, 40}, {5, -5}, {-15, -15, 25, 45}},
        {"open edges stay open", {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {-d, d}, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}},
        {"past the near end", {-d, 0, d, d}, {d, -d}, {INT_MIN, d, 0, INT_MAX}},
        {"past the far end", {d, -d, d + 10, -d + 10}, {-d, d}, {INT_MAX - 1, INT_MIN, INT_MAX, INT_MIN + 1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(moved_back(c.window, c.offset), c.expected) << c.name;

    // Carried back toward the range by the next placement, an open edge
    // stays open where a clamped one would have become INT_MIN + d, a limit
    // near -1.5e8.
    EXPECT_EQ(moved_back(moved_back(Rect(-d, 0, d, 10), Point(d, 0)), Point(-d, 0)), Rect(INT_MIN, 0, d, 10));
}

// A placed cell's box: an edge at the int range reaches at least to it, so
// it stays there when moved or turned, and a box carried wholly past an end
// keeps a unit of area at it. Inside the range the box is moved exactly.
TEST(PlacedBox, EdgesAtTheIntRangeStayOpenAndKeepAnArea)
{
    constexpr int d = 2'147'483'000;
    struct Case {
        const char* name;
        Rect box;
        Point offset;
        Rect expected;
    };
    const Case plain[] = {
        {"inside the range", {0, 0, 10, 20}, {5, -5}, {5, -5, 15, 15}},
        {"open edges stay open", {INT_MIN, 0, INT_MAX, 10}, {-d, 5}, {INT_MIN, 5, INT_MAX, 15}},
        {"wholly past the upper end", {1000, 0, 1100, 10}, {d, 0}, {INT_MAX - 1, 0, INT_MAX, 10}},
        {"wholly past the lower end", {0, -1100, 10, -1000}, {0, -d}, {0, INT_MIN, 10, INT_MIN + 1}},
        {"reaching past", {-1000, 0, 1000, 10}, {d, 0}, {d - 1000, 0, INT_MAX, 10}},
        {"no area stays without", {0, 0, 0, 0}, {5, 5}, {5, 5, 5, 5}},
    };
    for (const auto& c : plain)
        EXPECT_EQ(placed_box(c.box, c.offset), c.expected) << c.name;
    // Moved back by the next placement, the cut edge stays open where a
    // saturated one would have become d - 1000 + 647, short of the contents.
    EXPECT_EQ(placed_box(placed_box(Rect(-1000, 0, 1000, 10), Point(d, 0)), Point(-d, 0)),
              Rect(-1000, 0, INT_MAX, 10));

    const Transform half_turn(-1, 0, 0, -1);
    struct TurnedCase {
        const char* name;
        Rect box;
        Transform m;
        Point offset;
        Rect expected;
    };
    const TurnedCase turned[] = {
        {"inside the range", {0, 0, 100, 50}, quarter_turn, {10, 20},
         moved(transformed_bounds(quarter_turn, Rect(0, 0, 100, 50)), Point(10, 20))},
        {"an open edge turned is open", {0, 0, INT_MAX, 10}, half_turn, {100, 0}, {INT_MIN, -10, 100, 0}},
        {"an open edge scaled down is open", {0, 0, INT_MAX, 10}, Transform(0.5, 0, 0, 0.5), {0, 0},
         {0, 0, INT_MAX, 5}},
        {"magnified past the range", {0, 0, 2'000'000'000, 10}, Transform(2, 0, 0, 2), {-d, 0},
         {-d, 0, INT_MAX, 20}},
        {"turned wholly past", {-1100, 0, -1000, 10}, half_turn, {d, 0}, {INT_MAX - 1, -10, INT_MAX, 0}},
    };
    for (const auto& c : turned)
        EXPECT_EQ(placed_box(c.m, c.box, c.offset), c.expected) << c.name;
}

TEST(Invertible, RefusesSingularMatrices)
{
    EXPECT_TRUE(invertible(quarter_turn));
    EXPECT_TRUE(invertible(Transform(1e-9, 0, 0, 1e-9)));
    EXPECT_FALSE(invertible(Transform(0, 0, 0, 0)));
    EXPECT_FALSE(invertible(Transform(1, 1, 1, 1)));
    EXPECT_FALSE(invertible(Transform(1e308, 0, 0, 1e308)));
}

} // namespace
} // namespace TD::Lithoscan
