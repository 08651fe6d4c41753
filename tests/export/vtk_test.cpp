/*
 * Tests the Vtk grid writer's text output against golden files, checking the indices, cell types
 * and scalar blocks it writes. It also checks that files it cannot create or write are reported
 * once through scripted message boxes, and that writing happens at most once, from write() or else
 * from the destructor. Shape tests add boxes, hexahedra, triangles and polygon prisms to an
 * in-memory grid with an empty name and inspect its points and cells. Each cell takes its scalar
 * from grid.layer as set when the cell is added. The last tests give the files to VTK's Python
 * reader, when installed, and compare what it reads back.
 */
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "export/vtk.h"
#include "platform/message_box.h"
#include "tests/support/scripts.h"
#include "tests/support/shared_files.h"
#include "tests/support/test_paths.h"
#include "tests/support/vtk_reader.h"

using TD::Vtk;
using TD::VtkCell;
using TD::util::Point3;
using TD::util::Polygon;
using TD::util::Rect;

namespace {

// Folder of the expected files, set from LITHOSCAN_EXPORT_GOLDEN.
const std::filesystem::path golden_dir = LITHOSCAN_EXPORT_GOLDEN;

// Renders the grid through write_text into a string, so blocks can be checked without a file.
std::string text_of(const Vtk& grid)
{
    std::ostringstream out;
    grid.write_text(out);
    return out.str();
}

// The lines of the block that starts with the line `head`, up to the next
// empty line or the end; the empty line that follows the POINTS line
// belongs to its block.
std::vector<std::string> block(const std::string& text, const std::string& head)
{
    std::istringstream in(text);
    std::vector<std::string> lines;
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        // rfind(head, 0) tests whether the line starts with head, so a head that is a prefix of
        // another keyword would match it too. The heads used here are not such prefixes; "CELLS",
        // for instance, does not begin "CELL_TYPES".
        if (!inside && line.rfind(head, 0) == 0)
            inside = true;
        else if (inside && line.empty() && !(lines.size() == 1 && head == "POINTS"))
            break;
        if (inside)
            lines.push_back(line);
    }
    return lines;
}

// Cell types in insertion order, for comparing with an expected sequence.
std::vector<std::int32_t> types_of(const Vtk& grid)
{
    std::vector<std::int32_t> t;
    for (const auto& c : grid.cells)
        t.push_back(c.type);
    return t;
}

} // namespace

TEST(VtkFile, OneBoxMatchesTheGoldenFile)
{
    // Records the message boxes asked for while it lives; the test expects none.
    TD::platform::ScopedScriptedMessageBoxes boxes;
    TD::test::TempDir dir;
    const auto path = dir.file("one box.vtk");
    {
        Vtk grid(path.string());
        grid.layer = 3;
        grid.addBox(Rect<int>(0, 0, 10, 20), 5, 7);
    }
    EXPECT_EQ(TD::test::read_file_bytes(path), TD::test::read_file_bytes(golden_dir / "one_box.vtk"));
    EXPECT_TRUE(boxes.asked().empty());
}

TEST(VtkFile, EmptyGridMatchesTheGoldenFile)
{
    TD::test::TempDir dir;
    const auto path = dir.file("empty.vtk");
    {
        Vtk grid(path.string());
    }
    const std::string text = TD::test::read_file_bytes(path);
    EXPECT_EQ(text, TD::test::read_file_bytes(golden_dir / "empty_grid.vtk"));
    // The empty grid's file ends without a newline. Checking the last byte on its own makes that
    // difference obvious when it fails.
    EXPECT_NE(text.back(), '\n');
}

TEST(VtkFile, LaterShapesIndexTheirOwnPoints)
{
    Vtk grid("");
    grid.layer = 3;
    grid.addBox(Rect<int>(0, 0, 10, 20), 5, 7);
    grid.layer = 4;
    grid.addBox(Rect<int>(30, 40, 20, 10), -1, 2); // corners kept as held, unsorted
    const std::string text = text_of(grid);
    // The second cell's indices start at 8, after the first box's eight points. "CELLS 2 18"
    // counts two cells and 18 integers, since each line holds its size 8 plus eight indices.
    EXPECT_EQ(block(text, "CELLS"), (std::vector<std::string>{"CELLS 2 18", "8 0 1 2 3 4 5 6 7",
                                                               "8 8 9 10 11 12 13 14 15"}));
    EXPECT_EQ(block(text, "CELL_TYPES"), (std::vector<std::string>{"CELL_TYPES 2", "11", "11"}));
    // Each cell's scalar is the layer set before its addBox call: 3, then 4.
    EXPECT_EQ(block(text, "CELL_DATA"),
              (std::vector<std::string>{"CELL_DATA 2", "SCALARS LAYERS INT LOOKUP_TABLE default", "3", "4"}));
    const std::vector<Point3> second(grid.points.begin() + 8, grid.points.end());
    // Points run (x1,y1), (x2,y1), (x1,y2), (x2,y2) from the corners as given, first at the low
    // height, then at the high one.
    EXPECT_EQ(second, (std::vector<Point3>{{30, 40, -1}, {20, 40, -1}, {30, 10, -1}, {20, 10, -1},
                                           {30, 40, 2}, {20, 40, 2}, {30, 10, 2}, {20, 10, 2}}));
}

TEST(VtkFile, NegativeCoordinatesAndLargeScalarsAreWrittenAsNumbers)
{
    Vtk grid("");
    grid.layer = 4294967295u;
    // Corners at both ends of the int32 range check that coordinates are printed as signed
    // numbers.
    grid.addBox(Rect<int>(-2147483647 - 1, -5, 2147483647, 0), -3, 0);
    const std::string text = text_of(grid);
    const auto points = block(text, "POINTS");
    // Head, blank line and eight points make ten lines, so points[2] is the first point.
    ASSERT_EQ(points.size(), 10u);
    EXPECT_EQ(points[2], "-2147483648 -5 -3");
    EXPECT_EQ(points[3], "2147483647 -5 -3");
    // The layer 4294967295 is printed as an unsigned value in the scalar block.
    EXPECT_EQ(block(text, "CELL_DATA").back(), "4294967295");
}

TEST(VtkFile, EmptyNameWritesNothingEvenWithCells)
{
    TD::platform::ScopedScriptedMessageBoxes boxes;
    TD::test::TempDir dir;
    // The working directory moves into the empty temporary folder, so any file made under an empty
    // name would land there. It is restored before the check.
    const auto before = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    {
        Vtk grid("");
        grid.addBox(Rect<int>(0, 0, 1, 1), 0, 1);
        // With an empty name, write() returns false and shows no message.
        EXPECT_FALSE(grid.write());
    }
    std::filesystem::current_path(before);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    EXPECT_TRUE(boxes.asked().empty());
}

TEST(VtkFile, UnwritablePathsAreReported)
{
    TD::test::TempDir dir;
    const struct {
        const char* name;
        std::string path;
        std::string message;
    } cases[] = {
        {"folder that does not exist", (dir.path() / "no such folder" / "x.vtk").string(),
         "Cannot create file: " + (dir.path() / "no such folder" / "x.vtk").string()},
        {"name of a folder", dir.path().string(), "Cannot create file: " + dir.path().string()},
        {"device that is full", "/dev/full", "Cannot write file: /dev/full"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // /dev/full exists only on some systems, so that case is skipped where it is missing.
        if (c.path == "/dev/full" && !std::filesystem::exists("/dev/full"))
            continue;
        // A fresh recorder for each case, so each case counts only its own boxes.
        TD::platform::ScopedScriptedMessageBoxes boxes;
        {
            Vtk grid(c.path);
            grid.addBox(Rect<int>(0, 0, 1, 1), 0, 1);
            for (int i = 0; i < 2000; ++i) // more than one stream buffer
                grid.addBox(Rect<int>(i, i, i + 1, i + 1), 0, 1);
            EXPECT_FALSE(grid.write());
        }
        ASSERT_EQ(boxes.asked().size(), 1u); // the destructor does not try again
        // The text tells apart a file that cannot be created from one whose data cannot be
        // written.
        EXPECT_EQ(boxes.asked()[0].text, c.message);
    }
    // Failing to create the file must not create its missing parent folder either.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "no such folder"));
}

TEST(VtkFile, FailureInTheDestructorIsShownAndNotThrown)
{
    TD::platform::ScopedScriptedMessageBoxes boxes;
    TD::test::TempDir dir;
    const auto path = (dir.path() / "missing" / "x.vtk").string();
    // write() is never called, so the destructor tries, fails on the missing folder, and reports
    // through a message box without throwing.
    EXPECT_NO_THROW({ Vtk grid(path); });
    ASSERT_EQ(boxes.asked().size(), 1u);
    EXPECT_EQ(boxes.asked()[0].text, "Cannot create file: " + path);
}

TEST(VtkFile, WriteRunsOnceAndTheDestructorDoesNotRepeatIt)
{
    TD::test::TempDir dir;
    const auto path = dir.file("once.vtk");
    {
        Vtk grid(path.string());
        grid.addBox(Rect<int>(0, 0, 1, 1), 0, 1);
        // After a successful write the file is removed. The second write returns false, and
        // neither it nor the destructor creates the file again.
        EXPECT_TRUE(grid.write());
        EXPECT_TRUE(std::filesystem::exists(path));
        std::filesystem::remove(path);
        EXPECT_FALSE(grid.write());
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(VtkShapes, HexahedronTakesTheRingAtBothHeights)
{
    Vtk grid("");
    grid.layer = 9;
    // This box takes points 0 to 7, so the hexahedron's indices start at 8.
    grid.addBox(Rect<int>(0, 0, 1, 1), 0, 1);
    Polygon<int, 4> quad(true);
    quad[0] = {0, 0};
    quad[1] = {10, 5};
    quad[2] = {5, 15};
    quad[3] = {-5, 10};
    // The four corners are used in their own order, first at height 100, then at 250, and the cell
    // takes the layer 9 set before.
    grid.addHexahedron(quad, 100, 250);
    ASSERT_EQ(grid.cells.size(), 2u);
    EXPECT_EQ(grid.cells[1].type, VtkCell::hexahedron);
    EXPECT_EQ(grid.cells[1].layer, 9u);
    EXPECT_EQ(grid.cells[1].indices, (std::vector<std::uint32_t>{8, 9, 10, 11, 12, 13, 14, 15}));
    const std::vector<Point3> points(grid.points.begin() + 8, grid.points.end());
    EXPECT_EQ(points, (std::vector<Point3>{{0, 0, 100}, {10, 5, 100}, {5, 15, 100}, {-5, 10, 100}, {0, 0, 250},
                                           {10, 5, 250}, {5, 15, 250}, {-5, 10, 250}}));
}

TEST(VtkShapes, TriangleIsOnePolygonCellAtOneHeight)
{
    Vtk grid("");
    grid.layer = 2;
    // A triangle is one flat cell at the single height 7, not a prism.
    grid.addTriangle(Polygon<int, 3>({0, 0}, {4, 0}, {0, 3}), 7);
    ASSERT_EQ(grid.cells.size(), 1u);
    EXPECT_EQ(grid.cells[0].type, VtkCell::polygon);
    EXPECT_EQ(grid.cells[0].indices, (std::vector<std::uint32_t>{0, 1, 2}));
    EXPECT_EQ(grid.points, (std::vector<Point3>{{0, 0, 7}, {4, 0, 7}, {0, 3, 7}}));
}

TEST(VtkShapes, PolygonPrismCounts)
{
    const struct {
        const char* name;
        Polygon<int> outline;
        std::size_t triangles;
    } cases[] = {
        {"triangle", Polygon<int>({{0, 0}, {10, 0}, {0, 10}}), 1},
        {"rectangle as polygon", Polygon<int>({{0, 0}, {10, 0}, {10, 5}, {0, 5}}), 2},
        {"simple hexagon", Polygon<int>({{0, 0}, {10, 0}, {15, 8}, {10, 16}, {0, 16}, {-5, 8}}), 4},
        {"L shape", Polygon<int>({{0, 0}, {20, 0}, {20, 5}, {5, 5}, {5, 20}, {0, 20}}), 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Vtk grid("");
        grid.layer = 6;
        ASSERT_TRUE(grid.addPolygon(c.outline, 50, 125));
        const std::size_t n = c.outline.size();
        // Each triangle face gets three points of its own at each height, and each side face four.
        // That makes 6 per triangle plus 4 per vertex, so the L shape with 6 vertices and 4
        // triangles gives 24 + 24 = 48.
        EXPECT_EQ(grid.points.size(), 6 * c.triangles + 4 * n);
        // All triangle faces come first, then one pixel side face per outline edge, including the
        // closing edge.
        std::vector<std::int32_t> expected(2 * c.triangles, VtkCell::polygon);
        expected.insert(expected.end(), n, VtkCell::pixel);
        EXPECT_EQ(types_of(grid), expected);
        // Each triangle first at the low height, then at the high one.
        for (std::size_t t = 0; t < 2 * c.triangles; ++t)
            for (std::uint32_t i : grid.cells[t].indices)
                EXPECT_EQ(grid.points[i].z, t % 2 == 0 ? 50 : 125);
        for (const auto& cell : grid.cells) {
            EXPECT_EQ(cell.layer, 6u);
            // The last index of each cell must point inside the point list.
            EXPECT_LT(cell.indices.back(), grid.points.size());
        }
        // The closing side face runs from the last vertex back to the first.
        const auto& last = grid.cells.back();
        const auto& a = c.outline.back();
        const auto& b = c.outline.front();
        // The side face's points run a low, b low, a high, b high.
        EXPECT_EQ(grid.points[last.indices[0]], Point3(a.x, a.y, 50));
        EXPECT_EQ(grid.points[last.indices[1]], Point3(b.x, b.y, 50));
        EXPECT_EQ(grid.points[last.indices[2]], Point3(a.x, a.y, 125));
        EXPECT_EQ(grid.points[last.indices[3]], Point3(b.x, b.y, 125));
    }
}

TEST(VtkShapes, OutlineThatCannotBeTriangulatedAddsNothing)
{
    Vtk grid("");
    grid.addBox(Rect<int>(0, 0, 1, 1), 0, 1);
    // A self-crossing outline that loses one ear before it gets stuck: the
    // triangle found first is not added either.
    EXPECT_FALSE(grid.addPolygon(Polygon<int>({{15, 5}, {15, 20}, {0, 15}, {0, 0}, {20, 0}, {10, 10}, {20, 10}}), 0, 5));
    // The grid still holds only the first box's 8 points and its one cell.
    EXPECT_EQ(grid.points.size(), 8u);
    EXPECT_EQ(grid.cells.size(), 1u);
}

// VTK's own reader (Debian's python3-vtk9) reads what the writer wrote: the
// same points, cell types and scalars.
namespace {

// Joins with single spaces, the form the reader's lists are compared in below.
std::string joined(const std::vector<std::string>& parts)
{
    std::string s;
    for (const auto& p : parts)
        s += (s.empty() ? "" : " ") + p;
    return s;
}

} // namespace

TEST(VtkFile, VtkReaderReadsTheWrittenGrid)
{
    // An empty result means no Python with VTK was found, so the test is skipped rather than
    // failed.
    const std::string python = TD::test::python_with_vtk();
    if (python.empty())
        GTEST_SKIP() << "VTK's Python reader (python3-vtk9) is not installed";
    TD::test::TempDir dir;
    // The file name contains spaces, so the path must reach the reader whole.
    const auto path = dir.file("model with blanks.vtk");
    std::vector<std::string> types, layers, points;
    {
        Vtk grid(path.string());
        grid.layer = 1;
        grid.addBox(Rect<int>(0, 0, 10, 20), 0, 5);
        grid.layer = 12;
        Polygon<int, 4> quad(true);
        quad[0] = {0, 0};
        quad[1] = {10, 10};
        quad[2] = {0, 20};
        quad[3] = {-10, 10};
        grid.addHexahedron(quad, 5, 9);
        grid.layer = 7;
        ASSERT_TRUE(grid.addPolygon(Polygon<int>({{0, 0}, {20, 0}, {20, 5}, {5, 5}, {5, 20}, {0, 20}}), -3, 3));
        // Expected values are taken from the grid itself before it is written.
        for (const auto& c : grid.cells) {
            types.push_back(std::to_string(c.type));
            // The file declares the scalars as INT, so the layer is compared in its signed form.
            layers.push_back(std::to_string(static_cast<std::int32_t>(c.layer)));
        }
        for (const auto& p : grid.points)
            points.push_back(std::to_string(p.x) + " " + std::to_string(p.y) + " " + std::to_string(p.z));
        // write() is called inside the scope, and the destructor then does not write again.
        ASSERT_TRUE(grid.write());
    }
    const auto back = TD::test::read_with_vtk(python, path);
    ASSERT_TRUE(back.has_value());
    // The reader must report no error as well as matching counts and values.
    EXPECT_EQ(back->error_code, 0);
    EXPECT_EQ(back->points, points.size());
    EXPECT_EQ(back->cells, types.size());
    EXPECT_EQ(back->types, joined(types));
    EXPECT_EQ(back->layers, joined(layers));
    EXPECT_EQ(back->coordinates, joined(points));
}

TEST(VtkFile, VtkReaderReadsTheGoldenFiles)
{
    const std::string python = TD::test::python_with_vtk();
    if (python.empty())
        GTEST_SKIP() << "VTK's Python reader (python3-vtk9) is not installed";
    const struct {
        const char* file;
        std::size_t points, cells;
        const char* types;
        const char* layers;
    } cases[] = {
        {"one_box.vtk", 8, 1, "11", "3"},
        {"empty_grid.vtk", 0, 0, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto back = TD::test::read_with_vtk(python, golden_dir / c.file);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->error_code, 0);
        EXPECT_EQ(back->points, c.points);
        EXPECT_EQ(back->cells, c.cells);
        EXPECT_EQ(back->types, c.types);
        EXPECT_EQ(back->layers, c.layers);
    }
}
