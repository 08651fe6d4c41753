/*
 * Tests the rules behind the VTK export. It covers turning micrometre heights into 32-bit
 * database-unit values, reading the shape limit from edit-box text, and choosing a cell scalar for
 * each colour scheme. It also covers turning a layer's rectangles, boxes and polygons into cells
 * of a Vtk grid, with and without a clipping rectangle. Shape tests build an in-memory Vtk with an
 * empty name and check its points and its cell types, summarised by type_counts. Text tests pin
 * the exact log lines and the final message for each combination of flags.
 */
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "export/vtk_export_rules.h"

using namespace TD::Lithoscan;
using TD::Vtk;
using TD::VtkCell;
using TD::util::Point3;
using TD::util::Polygon;
using TD::util::Rect;
using Box = Polygon<int, 4>;

namespace {

// Builds a four-corner Box from the corners in the given order, so tests can write rotated or
// axis-aligned quadrilaterals inline.
Box box(TD::util::Point<int> a, TD::util::Point<int> b, TD::util::Point<int> c, TD::util::Point<int> d)
{
    Box q(true);
    q[0] = a;
    q[1] = b;
    q[2] = c;
    q[3] = d;
    return q;
}

// How many cells of each type, as "type:count" in the order first seen.
std::string type_counts(const Vtk& grid)
{
    // A linear search keeps first-seen order, which the expected strings rely on. A triangle prism
    // gives "7:2 8:3" because its two triangle faces are added before its three side faces.
    std::vector<std::pair<std::int32_t, int>> counts;
    for (const auto& c : grid.cells) {
        auto it = std::find_if(counts.begin(), counts.end(), [&](const auto& e) { return e.first == c.type; });
        if (it == counts.end())
            counts.emplace_back(c.type, 1);
        else
            ++it->second;
    }
    std::string s;
    for (const auto& [type, n] : counts)
        s += (s.empty() ? "" : " ") + std::to_string(type) + ":" + std::to_string(n);
    return s;
}

// Non-finite values used as both heights and units.
const double not_a_number = std::numeric_limits<double>::quiet_NaN();
const double infinite = std::numeric_limits<double>::infinity();

} // namespace

TEST(VtkExportHeights, MicrometresToDatabaseUnits)
{
    // With a unit of 1e-9, each micrometre is 1000 units, so 1.25 gives 1250. With 1e-8 it is 100
    // units, so 1.25 gives 125.
    const struct {
        double unit;
        double height;
        std::optional<std::int32_t> z;
    } cases[] = {
        {1e-9, 0.5, 500},       {1e-9, 1.25, 1250},     {1e-8, 0.5, 50},         {1e-8, 1.25, 125},
        {1e-9, 0.0, 0},         {1e-9, -0.5, -500},
        // A unit of one micrometre: the rounding and the range exactly.
        {1e-6, 1.5, 2},         {1e-6, -1.5, -1},       {1e-6, 2147483647.0, 2147483647},
        {1e-6, 2147483647.5, std::nullopt}, {1e-6, -2147483648.0, -2147483647 - 1},
        {1e-6, -2147483648.6, std::nullopt},
        {1e-9, 3e6, std::nullopt}, {1e-9, not_a_number, std::nullopt}, {1e-9, infinite, std::nullopt},
    };
    // Halves round upward: 1.5 gives 2 but -1.5 gives -1. 2147483647.5 would round to 2147483648,
    // one past the int32 maximum, so it is refused, and -2147483648.6 would round to -2147483649.
    // 3e6 um at 1e-9 is 3e9 units, also out of range.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.height) + " um at unit " + std::to_string(c.unit));
        const auto units = units_per_micrometre(c.unit);
        // Every unit in this table is usable, so the optional must hold a value before the height
        // is converted.
        ASSERT_TRUE(units.has_value());
        EXPECT_EQ(vtk_height(c.height, *units), c.z);
    }
}

TEST(VtkExportHeights, UnusableUnitsAreRefused)
{
    // Zero, negative and non-finite units are refused, and so is the tiny positive 1e-320.
    for (double unit : {0.0, -1e-9, not_a_number, infinite, 1e-320}) {
        SCOPED_TRACE(unit);
        EXPECT_FALSE(units_per_micrometre(unit).has_value());
    }
    // The layer name goes into the error text verbatim.
    EXPECT_EQ(vtk_height_message("M1 (1/0)"), "ERROR: Vtk Export: the heights of layer M1 (1/0) are out of range.");
}

TEST(VtkExportLimit, TextOfTheEditBox)
{
    const struct {
        const char* text;
        std::uint32_t limit;
    } cases[] = {
        {"1000000", 1000000},     {"3", 3},          {"0", 0},           {"-1", 4294967295u},
        {" 42", 42},              {"+7", 7},         {"2147483647", 2147483647u},
        {"-2147483648", 2147483648u}, {"2147483648", 10000}, {"99999999999999999999", 10000},
        {"abc", 10000},           {"", 10000},       {"-", 10000},       {"42 ", 10000},
        {"4x", 10000},            {"1e3", 10000},    {"--1", 10000},
    };
    // The expected values treat the text as a signed 32-bit integer cast to unsigned: -1 becomes
    // 4294967295 and -2147483648 becomes 2147483648. A leading space or sign is accepted. Trailing
    // characters, exponents, a lone or doubled sign, empty text and values beyond the int32 range
    // all fall back to 10000.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(vtk_shape_limit(c.text), c.limit);
    }
}

TEST(VtkExportScalar, ColourSchemes)
{
    // The scheme picks one of the four numbers: sequential the second, layer_style the third,
    // layer_index the fourth and none the first.
    EXPECT_EQ(vtk_scalar(VtkColorScheme::sequential, 9, 2, 40, 0x10005), 2u);
    EXPECT_EQ(vtk_scalar(VtkColorScheme::layer_style, 9, 2, 40, 0x10005), 40u);
    EXPECT_EQ(vtk_scalar(VtkColorScheme::layer_index, 9, 2, 40, 0x10005), 0x10005u);
    EXPECT_EQ(vtk_scalar(VtkColorScheme::none, 9, 2, 40, 0x10005), 9u);
}

TEST(VtkExportShapes, CellsPerShapeWithoutClipping)
{
    // A square turned by 45 degrees, which no axis-aligned Rect can describe.
    const Box rotated = box({0, 0}, {10, 10}, {0, 20}, {-10, 10});
    const struct {
        const char* name;
        std::vector<Rect<int>> rects;
        std::vector<Box> boxes;
        std::vector<Polygon<int>> polygons;
        std::string types;
        std::size_t points;
    } cases[] = {
        {"rectangle", {Rect<int>(0, 0, 10, 5)}, {}, {}, "11:1", 8},
        {"rotated rectangle of a placed cell", {}, {rotated}, {}, "12:1", 8},
        {"triangle", {}, {}, {Polygon<int>({{0, 0}, {10, 0}, {0, 10}})}, "7:2 8:3", 18},
        {"simple hexagon", {}, {}, {Polygon<int>({{0, 0}, {10, 0}, {15, 8}, {10, 16}, {0, 16}, {-5, 8}})}, "7:8 8:6", 48},
        {"rectangles, then boxes, then polygons",
         {Rect<int>(0, 0, 1, 1)},
         {rotated},
         {Polygon<int>({{0, 0}, {10, 0}, {0, 10}})},
         "11:1 12:1 7:2 8:3",
         34},
    };
    // Points follow the cell types. A rectangle or box is one 8-point cell, and a polygon prism
    // takes 3 points per triangle face and 4 per side face. The triangle gives 2*3 + 3*4 = 18, the
    // hexagon 8*3 + 6*4 = 48, and the mixed case 8 + 8 + 18 = 34. In VTK's numbering, 11 is the
    // voxel, 12 the hexahedron, 7 the polygon and 8 the pixel.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Vtk grid("");
        // The return value counts polygons that could not be triangulated, and none of these fail.
        // Each point must lie at height 500 or 1250.
        EXPECT_EQ(add_layer_shapes(grid, c.rects, c.boxes, c.polygons, 500, 1250, nullptr), 0u);
        EXPECT_EQ(type_counts(grid), c.types);
        EXPECT_EQ(grid.points.size(), c.points);
        for (const auto& p : grid.points)
            EXPECT_TRUE(p.z == 500 || p.z == 1250);
    }
}

TEST(VtkExportShapes, ClippingAtTheExportRectangle)
{
    const Rect<int> clip(0, 0, 100, 100);
    const struct {
        const char* name;
        std::vector<Rect<int>> rects;
        std::vector<Box> boxes;
        std::vector<Polygon<int>> polygons;
        std::string types;
    } cases[] = {
        {"rectangle inside stays a voxel", {Rect<int>(10, 10, 20, 20)}, {}, {}, "11:1"},
        {"rectangle touching adds nothing", {Rect<int>(100, 0, 120, 50)}, {}, {}, ""},
        {"box inside becomes a prism", {}, {box({10, 10}, {20, 10}, {20, 20}, {10, 20})}, {}, "7:4 8:4"},
        {"box touching an edge adds nothing", {}, {box({100, 0}, {120, 0}, {120, 50}, {100, 50})}, {}, ""},
        {"polygon apart adds nothing", {}, {}, {Polygon<int>({{200, 200}, {300, 200}, {200, 300}})}, ""},
        {"polygon across the edge is cut", {}, {}, {Polygon<int>({{50, 50}, {150, 50}, {150, 80}, {50, 80}})}, "7:4 8:4"},
    };
    // A shape that only touches the clip rectangle along an edge, or lies wholly outside it, adds
    // no cell. A box inside is written as a polygon prism (two triangles at each height plus four
    // side faces) rather than one hexahedron. The polygon across the edge is cut to 50..100 by
    // 50..80, giving the same four-and-four cells.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Vtk grid("");
        EXPECT_EQ(add_layer_shapes(grid, c.rects, c.boxes, c.polygons, 0, 1, &clip), 0u);
        EXPECT_EQ(type_counts(grid), c.types);
    }

    // A rectangle is cut to the intersection.
    Vtk grid("");
    // Rect(-10, 50, 30, 150) against (0, 0, 100, 100) leaves x 0..30 and y 50..100. So the first
    // point is the low corner at height 0, and the eighth is the high corner at height 1.
    add_layer_shapes(grid, {Rect<int>(-10, 50, 30, 150)}, {}, {}, 0, 1, &clip);
    ASSERT_EQ(grid.points.size(), 8u);
    EXPECT_EQ(grid.points[0], Point3(0, 50, 0));
    EXPECT_EQ(grid.points[7], Point3(30, 100, 1));
    // A polygon cut at the edge keeps only what lies inside.
    Vtk cut("");
    add_layer_shapes(cut, {}, {}, {Polygon<int>({{50, 50}, {150, 50}, {150, 80}, {50, 80}})}, 0, 1, &clip);
    for (const auto& p : cut.points)
        EXPECT_LE(p.x, 100);
}

TEST(VtkExportShapes, PolygonsThatCannotBeTriangulatedAreCounted)
{
    // A self-crossing outline on which triangulation gets stuck, the same one
    // OutlineThatCannotBeTriangulatedAddsNothing uses.
    const Polygon<int> stuck = Polygon<int>({{15, 5}, {15, 20}, {0, 15}, {0, 0}, {20, 0}, {10, 10}, {20, 10}});
    Vtk grid("");
    // Each failed polygon is counted, two here, and adds no cells, while the rectangle before them
    // is still added.
    EXPECT_EQ(add_layer_shapes(grid, {Rect<int>(0, 0, 1, 1)}, {}, {stuck, stuck}, 0, 1, nullptr), 2u);
    EXPECT_EQ(type_counts(grid), "11:1");
}

TEST(VtkExportTexts, LogLinesAndFinalBox)
{
    // The flag picks window or selection, and the path follows verbatim even when empty.
    EXPECT_EQ(vtk_start_line(true, "/m/a.vtk"), "Exporting window to vtk file: /m/a.vtk");
    EXPECT_EQ(vtk_start_line(false, ""), "Exporting selection to vtk file: ");
    // Only a count of one takes the singular "shape".
    EXPECT_EQ(vtk_exported_line(1, "M1"), "Exported to vtk file 1 shape on layer: M1");
    EXPECT_EQ(vtk_exported_line(5, "M1"), "Exported to vtk file 5 shapes on layer: M1");
    EXPECT_EQ(vtk_limit_line(3, "M1"), "Warning: vtk export exceeds limit of 3 polygons on layer: M1");
    // The limit is printed in full as unsigned, so a limit read from "-1" shows as 4294967295.
    EXPECT_EQ(vtk_limit_line(4294967295u, "M1"), "Warning: vtk export exceeds limit of 4294967295 polygons on layer: M1");
    EXPECT_EQ(vtk_unknown_error_line("M1"), "vtk export: Unknown error when processing layer: M1");

    const struct {
        bool written, tiles, well, quiet;
        const char* box;
    } cases[] = {
        {true, false, true, false, "Vtk Export: Warning, all layers are empty!"},
        {true, false, true, true, "Vtk Export: Warning, all layers are empty!"},
        {true, true, true, false, "Vtk Export: operation finished."},
        {true, true, false, false, "Vtk Export: operation finished. Check Warnings."},
        {true, true, true, true, ""},
        {true, true, false, true, "Check Warning Messages."},
        {false, true, true, false, ""},
        {false, false, false, false, ""},
    };
    // Nothing written gives no message. Written without tiles always warns that all layers are
    // empty, even when quiet. Otherwise, quiet mode drops the finished text and keeps only a short
    // warning reminder when something did not go well.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        EXPECT_EQ(vtk_final_message(c.written, c.tiles, c.well, c.quiet), c.box);
    }
}
