/*
 * Tests how a Layer files shapes. add_rect puts a rectangle whose corners fall in one 65536-unit
 * tile into that tile, with 16-bit tile-relative coordinates, and puts any other rectangle in the
 * layer's own crossing list; add_text always stores into the tile of its position. Each tile keeps
 * a box: a rectangle replaces an empty box, while a text replaces only an untouched one and
 * otherwise unites with it. compute_bounding_box unites tile boxes, crossing rectangles and
 * polygons, with bbox_valid telling whether the stored box is current. find_text walks tiles in
 * key order counting matches down, and TextRef positions move by offsets or matrices with rounding
 * and saturation.
 */
#include <gtest/gtest.h>
#include <string>

#include "model/layer.h"

namespace TD::Lithoscan {
namespace {

using RectU = util::Rect<unsigned short>;

// Four 16-bit coordinates with no padding make a tile rectangle; a tile point is two of them.
TEST(LayerStorage, TileRectanglesTakeEightBytes)
{
    EXPECT_EQ(sizeof(RectU), 8u);
    EXPECT_EQ(sizeof(util::Point<unsigned short>), 4u);
}

TEST(LayerAddRect, StoresARectangleInOneTileRelativeElseInTheCrossingList)
{
    struct Case {
        const char* name;
        Rect r;
        bool in_tile;
        std::uint32_t key;
        RectU relative;
    };
    // The key holds the tile row, taken modulo 65536, in the high 16 bits and the column in the
    // low 16: row 1 column 1 gives 65537, column -1 in row 0 gives 65535, and row -1 column 0
    // gives 0xffff0000. Relative coordinates subtract the tile origin, so y = -20 in row -1
    // becomes -20 + 65536 = 65516. The right edge counts as inside: x1 = 65535 stays in tile 0,
    // while x1 = 65536 lies in tile 1.
    const Case cases[] = {
        {"last unit of tile 0", {0, 0, 65535, 10}, true, 0u, {0, 0, 65535, 10}},
        {"ends on the next tile's border", {0, 0, 65536, 10}, false, 0u, {}},
        {"column -1", {-65536, 0, -1, 10}, true, 65535u, {0, 0, 65535, 10}},
        {"spans columns -2 and -1", {-100000, 0, -65536, 10}, false, 0u, {}},
        {"row 1 column 1", {65546, 65537, 65556, 65540}, true, 65537u, {10, 1, 20, 4}},
        {"row -1", {5, -20, 6, -10}, true, 0xffff0000u, {5, 65516, 6, 65526}},
        {"zero width is stored", {7, 7, 7, 20}, true, 0u, {7, 7, 7, 20}},
    };
    for (const auto& c : cases) {
        Layer l;
        l.add_rect(c.r);
        EXPECT_EQ(l.rect_count(), 1u) << c.name;
        if (c.in_tile) {
            ASSERT_EQ(l.tiles.size(), 1u) << c.name;
            EXPECT_EQ(l.tiles.begin()->first, c.key) << c.name;
            ASSERT_EQ(l.tiles.begin()->second.rects.size(), 1u) << c.name;
            EXPECT_EQ(l.tiles.begin()->second.rects[0], c.relative) << c.name;
            EXPECT_TRUE(l.rects.empty()) << c.name;
        } else {
            EXPECT_TRUE(l.tiles.empty()) << c.name;
            ASSERT_EQ(l.rects.size(), 1u) << c.name;
            EXPECT_EQ(l.rects[0], c.r) << c.name;
        }
    }
}

TEST(LayerAddRect, GrowsTheTileBoxByTheUnionRule)
{
    Layer l;
    // A zero-width box is empty, so the second rectangle replaces it, giving (20, 20, 40, 25)
    // rather than the union (10, 10, 40, 30); boxes unite only after that.
    l.add_rect({10, 10, 10, 30});
    EXPECT_EQ(l.tiles.at(0).bbox, Rect(10, 10, 10, 30)) << "a zero-width first rectangle becomes the (empty) box";
    l.add_rect({20, 20, 40, 25});
    EXPECT_EQ(l.tiles.at(0).bbox, Rect(20, 20, 40, 25)) << "the next non-empty one replaces the box";
    l.add_rect({0, 22, 30, 50});
    EXPECT_EQ(l.tiles.at(0).bbox, Rect(0, 20, 40, 50));
    // This rectangle spans columns -2 to 1, so it goes to the crossing list.
    l.add_rect({-100000, 0, 100000, 1});
    EXPECT_EQ(l.tiles.at(0).bbox, Rect(0, 20, 40, 50)) << "a crossing rectangle changes no tile box";
}

TEST(LayerAddText, StoresInTheTileOfItsPositionAndTakesTheString)
{
    Layer l;
    // add_text takes the string by non-const reference and leaves s empty, with the tile now
    // holding the characters.
    std::string s = "VDD";
    l.add_text({-65536, -1}, s);
    EXPECT_TRUE(s.empty());
    // (-65536, -1) lies in column -1 and row -1, so both halves of the key are 0xffff; relative to
    // that tile the position is (0, 65535).
    ASSERT_EQ(l.tiles.count(4294967295u), 1u);
    const Tile& tile = l.tiles.at(4294967295u);
    ASSERT_EQ(tile.texts.size(), 1u);
    EXPECT_EQ(tile.texts[0].position, (util::Point<unsigned short>(0, 65535)));
    EXPECT_EQ(tile.texts[0].text, "VDD");

    // find_text turns the tile-relative position back into the absolute (-65536, -1).
    int n = 1;
    const TextRef found = l.find_text("VDD", n);
    ASSERT_TRUE(found.found());
    EXPECT_EQ(found.position, Point(-65536, -1));
    EXPECT_STREQ(found.text, "VDD");
}

TEST(LayerAddText, APointBoxOnlyReplacesTheUntouchedBox)
{
    struct Step {
        bool text;
        Rect shape; // a text's position is (x0, y0)
        Rect box;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // The point box (5, 6, 5, 6) is replaced by a later rectangle, but the empty box (3, 1, 3, 9)
    // is widened to (3, 1, 7, 9) by a text at (7, 4), because a text replaces only the untouched
    // box.
    const Case cases[] = {
        {"first text makes a point box", {{true, {5, 6, 0, 0}, {5, 6, 5, 6}}}},
        {"second text grows it", {{true, {5, 6, 0, 0}, {5, 6, 5, 6}}, {true, {9, 2, 0, 0}, {5, 2, 9, 6}}}},
        {"text after a rectangle grows the box",
         {{false, {10, 10, 20, 20}, {10, 10, 20, 20}}, {true, {30, 5, 0, 0}, {10, 5, 30, 20}}}},
        {"rectangle replaces a point box",
         {{true, {5, 6, 0, 0}, {5, 6, 5, 6}}, {false, {10, 10, 20, 20}, {10, 10, 20, 20}}}},
        {"a text widens the box of a zero-width first rectangle",
         {{false, {3, 1, 3, 9}, {3, 1, 3, 9}}, {true, {7, 4, 0, 0}, {3, 1, 7, 9}}}},
        {"a text on the line of a zero-width first rectangle keeps it empty",
         {{false, {3, 1, 3, 9}, {3, 1, 3, 9}}, {true, {3, 12, 0, 0}, {3, 1, 3, 12}}}},
        {"a point box off the origin is not untouched",
         {{true, {0, 6, 0, 0}, {0, 6, 0, 6}}, {true, {4, 2, 0, 0}, {0, 2, 4, 6}}}},
    };
    // Each case starts from a fresh layer, and every step checks tile 0, where all these shapes
    // fall.
    for (const auto& c : cases) {
        Layer l;
        for (const auto& s : c.steps) {
            if (s.text) {
                std::string t = "T";
                l.add_text({s.shape.x0, s.shape.y0}, t);
            } else {
                l.add_rect(s.shape);
            }
            EXPECT_EQ(l.tiles.at(0).bbox, s.box) << c.name;
        }
    }
}

TEST(LayerBoundingBox, UnitesTilesCrossingRectanglesAndPolygons)
{
    Layer l;
    // A new layer's box is not valid until compute_bounding_box runs; on an empty layer that
    // yields the zero box.
    EXPECT_FALSE(l.bbox_valid);
    l.compute_bounding_box();
    EXPECT_TRUE(l.bbox_valid);
    EXPECT_EQ(l.bbox, Rect()) << "an empty layer has the zero box";

    l.add_rect({10, 10, 20, 20});
    // Every add_rect clears bbox_valid, so the box has to be recomputed before bbox is read
    // directly.
    EXPECT_FALSE(l.bbox_valid);
    l.add_rect({-70000, 0, 5, 5});
    l.add_polygon(Poly{{0, 0}, {100, 30}, {0, 60}});
    l.add_polygon(Poly{{500, 500}}); // a one-vertex polygon has the zero box
    l.compute_bounding_box();
    // x0 = -70000 comes from the crossing rectangle, and x1 = 100 and y1 = 60 from the triangle;
    // the vertex at (500, 500) does not stretch the box.
    EXPECT_EQ(l.bbox, Rect(-70000, 0, 100, 60));
    EXPECT_EQ(l.rect_count(), 2u);
    EXPECT_EQ(l.polygon_count(), 2u);
}

TEST(LayerBoundingBox, TextsAloneGiveAnEmptyBoxAndLeaveTheBoxValid)
{
    Layer l;
    std::string s = "A";
    l.add_text({1000, 1000}, s);
    l.compute_bounding_box();
    EXPECT_EQ(l.bbox, Rect(1000, 1000, 1000, 1000)) << "the tile's point box replaces the empty start";
    EXPECT_TRUE(is_empty_box(l.bbox));
    EXPECT_EQ(l.text_count(), 1u);
    EXPECT_EQ(l.rect_count(), 0u);

    l.add_rect({0, 0, 10, 10});
    l.compute_bounding_box();
    // A text does not clear bbox_valid, so box() returns the stored box, and the text at (500000,
    // 500000) is left out of it.
    const Rect before = l.bbox;
    s = "B";
    l.add_text({500000, 500000}, s);
    EXPECT_TRUE(l.bbox_valid) << "storing a text keeps the box valid";
    EXPECT_EQ(l.box(), before);
}

TEST(LayerFindText, WalksTilesInUnsignedKeyOrder)
{
    Layer l;
    // (70000, 0) is column 1, key 1; (-1, 0) is column -1, key 65535; (0, 70000) is row 1, key
    // 65536. Tiles are walked in that ascending unsigned order, not by signed row and column.
    for (const Point p : {Point{0, 70000}, Point{70000, 0}, Point{-1, 0}}) {
        std::string s = "A";
        l.add_text(p, s);
    }
    struct Case {
        int n;
        bool found;
        Point position;
        int n_after;
    };
    const Case cases[] = {
        {1, true, {70000, 0}, 0},  // key 1
        {2, true, {-1, 0}, 0},     // key 65535
        {3, true, {0, 70000}, 0},  // key 65536
        {0, false, {0, 0}, 0},     // nothing is looked for
        {5, false, {0, 0}, 2},     // lowered by the three matches
        {-2, false, {0, 0}, -5},   // negative counts never reach 0
    };
    // Each match lowers n by one, and the match that brings it to 0 is returned. n = 0 comes back
    // unchanged, while a negative n is lowered by all three matches and never reaches 0; a miss
    // reports the origin.
    for (const auto& c : cases) {
        int n = c.n;
        const TextRef r = l.find_text("A", n);
        EXPECT_EQ(r.found(), c.found) << c.n;
        EXPECT_EQ(r.position, c.position) << c.n;
        EXPECT_EQ(n, c.n_after) << c.n;
    }
}

TEST(TextRef, MovesByAnOffsetAndByAMatrix)
{
    const char* s = "X";
    const TextRef r({10, -3}, s);
    const TextRef moved = r + Point(5, 5);
    EXPECT_EQ(moved.position, Point(15, 2));
    EXPECT_EQ(moved.text, s);

    // Matrix2(a, b, c, d) maps (x, y) to (a x + b y, c x + d y): (10, -3) becomes (0*10 + 3, 10*1)
    // = (3, 10).
    const TextRef turned = util::Matrix2(0, -1, 1, 0) * r;
    EXPECT_EQ(turned.position, Point(3, 10));
    EXPECT_EQ(turned.text, s);

    // Rounding adds 0.5 and floors, so halves go upward for either sign.
    const TextRef halves = util::Matrix2(0.25, 0, 0, -0.25) * TextRef({10, 10}, s);
    EXPECT_EQ(halves.position, Point(3, -2)) << "2.5 rounds to 3, -2.5 to -2";

    // 2147483600 + 1000 passes INT_MAX and is clamped to it.
    const TextRef far = TextRef({2147483600, 0}, s) + Point(1000, 0);
    EXPECT_EQ(far.position.x, 2147483647) << "saturates";
    EXPECT_FALSE(TextRef().found());
}

TEST(LayerCopy, CopiesContentsAndBoxState)
{
    Layer l;
    l.add_rect({0, 0, 10, 10});
    l.compute_bounding_box();
    // The copy brings the valid flag and box with it. Adding to the copy clears only the copy's
    // flag, and box() then gives the union (0, 0, 30, 30), while the original keeps one rectangle.
    Layer copy(l);
    EXPECT_TRUE(copy.bbox_valid);
    EXPECT_EQ(copy.bbox, Rect(0, 0, 10, 10));
    copy.add_rect({20, 20, 30, 30});
    EXPECT_FALSE(copy.bbox_valid);
    EXPECT_EQ(copy.box(), Rect(0, 0, 30, 30));
    EXPECT_EQ(l.rect_count(), 1u);
}

} // namespace
} // namespace TD::Lithoscan
