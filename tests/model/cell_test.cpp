/*
 * Exercises Cell, which keeps shapes per layer key, plain placements and transformed placements of
 * other cells, together with lazily computed caches: a bounding box guarded by bbox_valid and
 * bbox_mutex, flat rectangle and polygon counts, depth and the last looked-up layer. The add_*
 * methods decide what is stored and whether the box is invalidated. compute_bounding_box recurses
 * into placed cells, applies each placement's matrix and offset, and ignores empty children. swap
 * exchanges a cell's contents while placements elsewhere keep pointing at the same object.
 */
#include <atomic>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <thread>

#include "model/cell.h"

namespace TD::Lithoscan {
namespace {

// A fresh cell has no shapes or placements, and every lazy cache holds its uncomputed mark: an
// invalid box, no cached layer, -1 for both flat counts and 0 for depth.
TEST(CellConstruction, StartsEmptyWithEveryCacheUncomputed)
{
    const Cell c("TOP");
    EXPECT_EQ(c.name, "TOP");
    EXPECT_TRUE(c.layer_map.empty());
    EXPECT_TRUE(c.instances.empty());
    EXPECT_TRUE(c.transformed_instances.empty());
    EXPECT_EQ(c.bbox, Rect());
    EXPECT_FALSE(c.bbox_valid);
    EXPECT_EQ(c.cached_layer, nullptr);
    EXPECT_EQ(c.flat_rect_count_cache, -1);
    EXPECT_EQ(c.flat_polygon_count_cache, -1);
    EXPECT_EQ(c.depth_cache.load(), 0u);
    EXPECT_EQ(c.placement_count, 0);
    EXPECT_TRUE(c.prefer_speed);
}

// layer() creates a layer on first request and points cached_layer at it. Asking for 5 again after
// 7 returns the first address, so stored layers keep their address as the map grows.
TEST(CellLayer, CreatesALayerOnceAndRemembersIt)
{
    Cell c("A");
    Layer& l5 = c.layer(5);
    EXPECT_EQ(c.layer_map.size(), 1u);
    EXPECT_EQ(c.cached_layer, &l5);
    EXPECT_EQ(c.cached_layer_key, 5u);
    Layer& l7 = c.layer(7);
    EXPECT_NE(&l5, &l7);
    EXPECT_EQ(&c.layer(5), &l5);
    EXPECT_EQ(c.cached_layer_key, 5u);
    EXPECT_EQ(c.layer_map.size(), 2u);
}

// Only a polygon whose bounding box has both width and height is stored. The axis-aligned lines
// have a zero-size box and are dropped, while the diagonal line's box (0,0)-(9,9) has area and is
// kept.
TEST(CellAddPolygon, DropsPolygonsWhoseBoxHasNoArea)
{
    struct Case {
        const char* name;
        Poly p;
        bool stored;
    };
    const Case cases[] = {
        {"no vertex", Poly{}, false},
        {"one vertex", Poly{{3, 4}}, false},
        {"horizontal line", Poly{{0, 0}, {5, 0}, {9, 0}}, false},
        {"vertical line", Poly{{2, 0}, {2, 5}, {2, -9}}, false},
        {"diagonal line", Poly{{0, 0}, {5, 5}, {9, 9}}, true},
        {"triangle", Poly{{0, 0}, {10, 0}, {0, 10}}, true},
    };
    for (const auto& c : cases) {
        Cell cell("A");
        // Computing the empty cell's box first sets bbox_valid, so the check below shows that a
        // stored polygon clears it and a dropped one leaves it set.
        cell.compute_bounding_box();
        cell.add_polygon(c.p, 3);
        EXPECT_EQ(cell.layer_map.count(3), c.stored ? 1u : 0u) << c.name;
        EXPECT_EQ(cell.bbox_valid.load(), !c.stored) << c.name;
        if (c.stored) {
            EXPECT_EQ(cell.layer_map.at(3).polygons.size(), 1u) << c.name;
            EXPECT_FALSE(is_empty_box(cell.box())) << c.name;
        }
    }
}

TEST(CellAddRect, StoresAZeroWidthRectangleAndClearsTheBox)
{
    Cell c("A");
    c.compute_bounding_box();
    // Unlike add_polygon, add_rect keeps a rectangle with no width, and it still invalidates the
    // box.
    c.add_rect({5, 0, 5, 10}, 1);
    EXPECT_FALSE(c.bbox_valid);
    EXPECT_EQ(c.rect_count(), 1u);
    EXPECT_EQ(c.box(), Rect(5, 0, 5, 10)) << "a zero-width first rectangle is the (empty) box";
}

TEST(CellAddText, TakesTheStringAndLeavesTheBoxValid)
{
    Cell c("A");
    c.add_rect({0, 0, 10, 10}, 1);
    c.compute_bounding_box();
    std::string s = "CLK";
    // add_text moves from the string, leaving the caller's copy empty, and it keeps the box valid
    // even though (500, 500) lies outside it.
    c.add_text({500, 500}, s, 1);
    EXPECT_TRUE(s.empty());
    EXPECT_TRUE(c.bbox_valid);
    EXPECT_EQ(c.bbox, Rect(0, 0, 10, 10));
    EXPECT_EQ(c.layer_map.at(1).text_count(), 1u);
}

TEST(CellAddInstance, StoresAnExactIdentityMatrixAsAPlainPlacement)
{
    struct Case {
        const char* name;
        Transform m;
        bool plain;
    };
    // Only an exact identity matrix makes a plain placement. -0.0 compares equal to 0, so it still
    // counts, while 1.0000001 and the all-zero matrix go to transformed_instances.
    const Case cases[] = {
        {"identity", {1, 0, 0, 1}, true},
        {"almost identity", {1, 0, 0, 1.0000001}, false},
        {"negative zero counts as zero", {1, -0.0, 0, 1}, true},
        {"quarter turn", {0, -1, 1, 0}, false},
        {"magnification 0", {0, 0, 0, 0}, false},
    };
    for (const auto& c : cases) {
        Cell parent("P"), child("C");
        parent.compute_bounding_box();
        // Either way, the child's placement_count rises and the parent's box is invalidated.
        parent.add_instance(Instance<Cell*, Transform>({3, 4}, &child, c.m));
        ASSERT_EQ(parent.instances.size(), c.plain ? 1u : 0u) << c.name;
        ASSERT_EQ(parent.transformed_instances.size(), c.plain ? 0u : 1u) << c.name;
        EXPECT_EQ(child.placement_count, 1) << c.name;
        EXPECT_FALSE(parent.bbox_valid) << c.name;
        if (c.plain) {
            EXPECT_EQ(parent.instances[0].offset, Point(3, 4)) << c.name;
        }
    }
}

// placement_count sums every placement of the child across parents and across both kinds, here 4.
// Placing cells never changes the parent's own count.
TEST(CellAddInstance, CountsEveryPlacementOfTheChild)
{
    Cell parent("P"), other("O"), child("C");
    parent.add_instance(Instance<Cell*>({0, 0}, &child));
    parent.add_instance(Instance<Cell*>({10, 0}, &child));
    parent.add_instance(Instance<Cell*, Transform>({0, 0}, &child, {0, 1, 1, 0}));
    other.add_instance(Instance<Cell*>({0, 0}, &child));
    EXPECT_EQ(child.placement_count, 4);
    EXPECT_EQ(parent.placement_count, 0);
}

TEST(CellBoundingBox, CoversOwnShapesAndPlacements)
{
    struct Case {
        const char* name;
        Rect child_shape;
        bool transformed;
        Transform m;
        Point offset;
        Rect expected;
    };
    // Transform {a, b, c, d} maps (x, y) to (a·x + b·y, c·x + d·y) before the offset is added. The
    // quarter turn sends (10, 20) to (-20, 10), giving (-20,0)-(0,10), and adding (5, 5) gives
    // (-15,5)-(5,15). Scaling 5 by 0.5 gives 2.5, which rounds up to 3, and 2147483640 + 10 clamps
    // to 2147483647.
    const Case cases[] = {
        {"plain", {0, 0, 10, 10}, false, {1, 0, 0, 1}, {100, 0}, {100, 0, 110, 10}},
        {"quarter turn", {0, 0, 10, 20}, true, {0, -1, 1, 0}, {5, 5}, {-15, 5, 5, 15}},
        {"mirror", {0, 10, 20, 30}, true, {1, 0, 0, -1}, {0, 0}, {0, -30, 20, -10}},
        {"magnified", {1, 1, 2, 3}, true, {10, 0, 0, 10}, {-5, 0}, {5, 10, 15, 30}},
        {"rounded half up", {0, 0, 5, 5}, true, {0.5, 0, 0, 0.5}, {0, 0}, {0, 0, 3, 3}},
        {"offset past the int range saturates", {0, 0, 10, 10}, false, {1, 0, 0, 1}, {2147483640, 0},
         {2147483640, 0, 2147483647, 10}},
    };
    for (const auto& c : cases) {
        Cell parent("P"), child("C");
        child.add_rect(c.child_shape, 1);
        if (c.transformed)
            parent.add_instance(Instance<Cell*, Transform>(c.offset, &child, c.m));
        else
            parent.add_instance(Instance<Cell*>(c.offset, &child));
        parent.compute_bounding_box();
        EXPECT_TRUE(parent.bbox_valid) << c.name;
        EXPECT_TRUE(child.bbox_valid) << c.name << ": the child's box is computed on the way";
        EXPECT_EQ(parent.bbox, c.expected) << c.name;
    }
}

TEST(CellBoundingBox, JoinsLayersAndPlacementsAndIgnoresEmptyPlaceholders)
{
    Cell parent("P"), child("C"), placeholder("X");
    parent.add_rect({0, 0, 10, 10}, 1);
    parent.add_polygon(Poly{{-5, 0}, {0, 20}, {5, 0}}, 2);
    child.add_rect({0, 0, 1, 1}, 1);
    parent.add_instance(Instance<Cell*>({100, 100}, &child));
    parent.add_instance(Instance<Cell*>({-1000, -1000}, &placeholder));
    // The polygon's box (-5,0)-(5,20) joins the rectangle and the child's (100,100)-(101,101) to
    // give (-5,0)-(101,101). The empty placeholder at (-1000,-1000) adds nothing.
    EXPECT_EQ(parent.box(), Rect(-5, 0, 101, 101));

    // The empty box at the offset, which any later non-empty box replaces.
    Cell only_placeholder("Q");
    only_placeholder.add_instance(Instance<Cell*>({50, 50}, &placeholder));
    EXPECT_EQ(only_placeholder.box(), Rect(50, 50, 50, 50));

    Cell placeholder_then_shape("R");
    placeholder_then_shape.add_instance(Instance<Cell*>({50, 50}, &placeholder));
    placeholder_then_shape.add_instance(Instance<Cell*>({-7, 3}, &child));
    // The placeholder's empty box at (50,50) is dropped once the child's box (-7,3)-(-6,4)
    // arrives.
    EXPECT_EQ(placeholder_then_shape.box(), Rect(-7, 3, -6, 4));
}

TEST(CellBoundingBox, AZeroWidthRectangleAndATextInOneTileGiveAnArea)
{
    Cell c("A");
    c.add_rect({10, 10, 10, 30}, 1);
    std::string s = "PIN";
    c.add_text({30, 20}, s, 1);
    // The zero-width rectangle spans x 10 and y 10 to 30, and the text adds the point (30, 20), so
    // together they cover (10,10)-(30,30).
    EXPECT_EQ(c.box(), Rect(10, 10, 30, 30));
}

TEST(CellBoundingBox, IsComputedOnceAndAValidBoxTakesNoLock)
{
    Cell c("A");
    c.add_rect({0, 0, 10, 10}, 1);
    c.compute_bounding_box();
    // Planting a different value shows that a second call computes nothing.
    c.bbox = Rect(1, 2, 3, 4);

    // Another thread holds the cell's box mutex while this one asks again:
    // the call must return without entering it.
    std::mutex m;
    std::condition_variable cv;
    bool held = false, done = false;
    std::thread holder([&] {
        // The holder keeps bbox_mutex until done is set, so this test would hang if the
        // compute_bounding_box call below tried to lock it.
        util::Lock<util::SimpleMutex> lock(c.bbox_mutex);
        std::unique_lock<std::mutex> g(m);
        held = true;
        cv.notify_all();
        cv.wait(g, [&] { return done; });
    });
    {
        std::unique_lock<std::mutex> g(m);
        // Waiting for held ensures the mutex is taken before the second compute_bounding_box call.
        cv.wait(g, [&] { return held; });
    }
    c.compute_bounding_box();
    EXPECT_EQ(c.bbox, Rect(1, 2, 3, 4));
    {
        std::lock_guard<std::mutex> g(m);
        // done is set under m so that the holder's wait predicate sees it after the notify.
        done = true;
    }
    cv.notify_all();
    holder.join();
}

TEST(CellSwap, ExchangesContentsButKeepsCountCachesWithTheirObjects)
{
    Cell a("A"), b("B"), user("U"), leaf("L");
    a.add_rect({0, 0, 1, 1}, 1);
    a.add_rect({2, 2, 3, 3}, 1);
    (void)a.flat_rect_count(); // caches 2 in a
    b.add_rect({0, 0, 50, 50}, 7);
    b.add_instance(Instance<Cell*>({0, 0}, &leaf));
    b.compute_bounding_box();
    b.prefer_speed = false;
    user.add_instance(Instance<Cell*>({0, 0}, &a));

    // swap exchanges name, layers, placements, box, prefer_speed and placement_count, but not the
    // objects' addresses: user still points at a, which now holds B's contents.
    a.swap(b);

    EXPECT_EQ(user.instances[0].cell, &a);
    EXPECT_EQ(a.name, "B");
    EXPECT_EQ(b.name, "A");
    EXPECT_EQ(a.layer_map.count(7), 1u);
    EXPECT_EQ(a.instances.size(), 1u);
    EXPECT_TRUE(a.bbox_valid);
    EXPECT_EQ(a.bbox, Rect(0, 0, 50, 50));
    EXPECT_FALSE(b.bbox_valid);
    EXPECT_FALSE(a.prefer_speed);
    EXPECT_TRUE(b.prefer_speed);
    EXPECT_EQ(a.placement_count, 0);
    EXPECT_EQ(b.placement_count, 1);
    EXPECT_EQ(a.cached_layer, &a.layer_map.at(7)) << "the layer cache moves with its map";
    EXPECT_EQ(b.cached_layer, &b.layer_map.at(1));
    EXPECT_EQ(a.flat_rect_count_cache, 2) << "count caches stay";
    EXPECT_EQ(b.flat_rect_count_cache, -1);
    // The result comes from a's kept cache, not from the swapped-in contents, which hold one
    // rectangle.
    EXPECT_EQ(a.flat_rect_count(), 2u);

    // Swapping a cell with itself leaves it as it was.
    a.swap(a);
    EXPECT_EQ(a.name, "B");
}

TEST(CellSwap, FillsAPlaceholderInPlace)
{
    // A placement made before its cell is defined points at a placeholder;
    // the definition is swapped into it and the placement count given back,
    // as the loaded file does.
    Cell top("TOP"), placeholder("SUB");
    top.add_instance(Instance<Cell*>({100, 0}, &placeholder));
    Cell definition("SUB");
    definition.add_rect({0, 0, 10, 10}, 1);

    // swap moves the definition's placement_count of 0 into the placeholder and the placeholder's
    // 1 into definition, so the count is copied back afterwards.
    placeholder.swap(definition);
    placeholder.placement_count = definition.placement_count;

    EXPECT_EQ(top.instances[0].cell, &placeholder);
    EXPECT_EQ(placeholder.placement_count, 1);
    EXPECT_EQ(placeholder.rect_count(), 1u);
    // The existing placement now sees the definition's rectangle, shifted by (100, 0).
    EXPECT_EQ(top.box(), Rect(100, 0, 110, 10));
}

} // namespace
} // namespace TD::Lithoscan
