// The 3-D export of a layout window on small in-memory layouts: the cells
// each shape becomes, the slab heights, the limit, the colour schemes, and
// the failures, each with the boxes and log lines it shows.
#include <QLineEdit>
#include <filesystem>
#include <gtest/gtest.h>

#include "layout_window/layer_tile_rules.h"
#include "tests/layout_window/export_window_support.h"
#include "tests/layout_window/layout_form_probe.h"
#include "tests/support/test_paths.h"

using namespace TD;
using namespace TD::Lithoscan;
using namespace TD::Lithoscan::test;
namespace fs = std::filesystem;

namespace {

// A quarter turn (x, y) -> (-y, x): LEAF's 10 x 20 box placed at (200, 0) becomes (180, 0)-(200,
// 10).
const Transform quarter_turn(0, -1, 1, 0);
// An export rectangle larger than any shape the tests make, so nothing is clipped unless a test
// sets its own.
const Rect everything(-100000, -100000, 100000, 100000);

// Each test gets scripted message boxes, a temporary folder for the output files and an in-memory
// layout; open must come after the cells are made, because it publishes the layout.
class VtkExport : public ::testing::Test {
protected:
    VtkExport() : layout("vtk-export") {}

    // A window on `top` after the layout is complete, exporting `everything`.
    void open(CellView* top)
    {
        layout.publish();
        w = quiet_window(top);
        // Depth 10 reaches every level of the small hierarchies built here, and the layer tiles
        // are rebuilt so that the export sees the cell's layers.
        probe(*w).DepthEdit->set_value(10);
        w->Layers().RebuildLayerTiles();
        w->export_state.export_rect = everything;
    }

    // The text the log shows for a layer: its tile caption, built from the key and the layer name
    // found for the file.
    std::string caption(unsigned key) const
    {
        return tile_caption(key, layer_name(layout.file->file_name, key));
    }

    // Captures the message boxes so that box_texts can read what the export showed.
    platform::ScopedScriptedMessageBoxes boxes;
    TD::test::TempDir dir;
    TestLayout layout;
    std::unique_ptr<TLayoutForm> w;
};

// types is the expected space-separated list of VTK cell types, and points is the expected number
// of points.
struct ShapeCase {
    const char* name;
    std::function<void(TestLayout&, CellView*)> add;
    const char* types;
    std::size_t points;
};

class VtkExportShape : public VtkExport, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(VtkExportShape, BecomesItsCellsBetweenTheLayerHeights)
{
    CellView* top = layout.cell("TOP", {});
    GetParam().add(layout, top);
    open(top);
    // Layer 1 gets a slab from 0.5 to 1.25; the second argument of the export is false, so the
    // closing box is shown.
    set_heights(layout.file->file_name, 1, 0.5, 1.25);
    const fs::path file = dir.file("shape.vtk");
    EXPECT_TRUE(w->ThreeD().ExportVtk(file.string(), false));
    const VtkSummary s = read_vtk(file);
    EXPECT_EQ(s.type_list(), GetParam().types);
    EXPECT_EQ(s.points.size(), GetParam().points);
    // 1 nm units: 0.5 and 1.25 micrometres are 500 and 1250.
    EXPECT_EQ(s.heights(), (std::set<long long>{500, 1250}));
    EXPECT_EQ(box_texts(boxes), std::vector<std::string>{"Vtk Export: operation finished."});
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, VtkExportShape,
    ::testing::Values(
        ShapeCase{"Rectangle", [](TestLayout&, CellView* top) { top->cell.add_rect(Rect(0, 0, 10, 20), 1); }, "11", 8},
        ShapeCase{"TurnedRectangle",
                  [](TestLayout& l, CellView* top) {
                      l.cell("LEAF", {{1, Rect(0, 0, 10, 20)}});
                      // The same rectangle through a quarter-turned placement comes out as a type
                      // 12 cell instead of 11, again with 8 points.
                      top->add_instance(Point(100, 0), "LEAF", quarter_turn);
                  },
                  "12", 8},
        ShapeCase{"Triangle",
                  [](TestLayout&, CellView* top) { top->cell.add_polygon(Poly({{0, 0}, {100, 0}, {0, 100}}), 1); },
                  "7 7 8 8 8", 18},
        ShapeCase{"Hexagon",
                  [](TestLayout&, CellView* top) {
                      // The counts add up as 18 = 2 x 3 + 3 x 4 for the triangle and 48 = 8 x 3 +
                      // 6 x 4 for the hexagon: one four-point cell per polygon edge.
                      top->cell.add_polygon(Poly({{0, 0}, {100, 0}, {150, 50}, {100, 100}, {0, 100}, {-50, 50}}), 1);
                  },
                  "7 7 7 7 7 7 7 7 8 8 8 8 8 8", 48}),
    [](const ::testing::TestParamInfo<ShapeCase>& case_info) { return std::string(case_info.param.name); });

TEST_F(VtkExport, HeightsFollowTheDatabaseUnitOfTheFile)
{
    // A database unit of 10 nm: heights of 0.5 and 1.25 µm become 50 and 125.
    layout.file->set_units(0.01, 1e-8);
    CellView* top = layout.cell("TOP", {{1, Rect(0, 0, 10, 10)}, {2, Rect(0, 0, 10, 10)}});
    open(top);
    set_heights(layout.file->file_name, 1, 0.5, 1.25);
    const fs::path file = dir.file("units.vtk");
    ASSERT_TRUE(w->ThreeD().ExportVtk(file.string(), false));
    // Layer 2's heights were never set: a flat slab at 0.
    EXPECT_EQ(read_vtk(file).heights(), (std::set<long long>{0, 50, 125}));
}

TEST_F(VtkExport, TheLogNamesEachLayerAndTheSource)
{
    CellView* top = layout.cell("TOP", {{1, Rect(0, 0, 10, 10)}, {2, Rect(0, 0, 10, 10)}, {2, Rect(20, 0, 30, 10)}});
    open(top);
    // The first log line names the text typed in the file edit, not the path passed to ExportVtk.
    w->ThreeD().vtkFileEdit()->setText("typed.vtk");
    ASSERT_TRUE(w->ThreeD().ExportVtk(dir.file("log.vtk").string(), false));
    EXPECT_EQ(memo_lines(*w), (std::vector<std::string>{"Exporting window to vtk file: typed.vtk",
                                                        "Exported to vtk file 1 shape on layer: " + caption(1),
                                                        "Exported to vtk file 2 shapes on layer: " + caption(2)}));
    // Clears the log and the boxes, switches the source selection and sets the export rectangle
    // again before the quiet export.
    w->Messages().messageMemo()->clear();
    boxes.clear();
    w->ThreeD().threeDSourceSelection()->setChecked(true);
    w->export_state.export_rect = everything;
    ASSERT_TRUE(w->ThreeD().ExportVtk(dir.file("quiet.vtk").string(), true));
    // Quiet: no first line and no box when all went well.
    EXPECT_EQ(memo_lines(*w).size(), 2u);
    EXPECT_TRUE(box_texts(boxes).empty());
}

TEST_F(VtkExport, TheLimitKeepsTheFirstShapesAndAsksToCheckTheWarnings)
{
    CellView* top = layout.cell("TOP", {});
    for (int i = 0; i < 5; ++i)
        top->cell.add_rect(Rect(i * 20, 0, i * 20 + 10, 10), 1);
    open(top);
    // A limit of 3 on five rectangles writes the first three, and no layer gets an "Exported"
    // line.
    w->ThreeD().vtkMaxPolyEdit()->setText("3");
    const fs::path file = dir.file("limit.vtk");
    ASSERT_TRUE(w->ThreeD().ExportVtk(file.string(), false));
    EXPECT_EQ(read_vtk(file).type_list(), "11 11 11");
    const auto lines = memo_lines(*w);
    EXPECT_TRUE(has_line(lines, "Warning: vtk export exceeds limit of 3 polygons on layer: " + caption(1)));
    for (const auto& l : lines)
        EXPECT_EQ(l.find("Exported to vtk file"), std::string::npos) << l;
    EXPECT_EQ(box_texts(boxes), std::vector<std::string>{"Vtk Export: operation finished. Check Warnings."});

    // Quiet, the box only asks to check the messages.
    boxes.clear();
    ASSERT_TRUE(w->ThreeD().ExportVtk(file.string(), true));
    EXPECT_EQ(box_texts(boxes), std::vector<std::string>{"Check Warning Messages."});
}

TEST_F(VtkExport, TheLimitTextIsShownAsTheCountUsed)
{
    CellView* top = layout.cell("TOP", {{1, Rect(0, 0, 10, 10)}});
    open(top);
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {{"many", "10000"}, {"-1", "4294967295"}, {"0", "0"}, {"1000000", "1000000"}};
    for (const auto& c : cases) {
        w->ThreeD().vtkMaxPolyEdit()->setText(c.typed);
        w->ThreeD().ExportVtk(dir.file("t.vtk").string(), true);
        EXPECT_EQ(w->ThreeD().vtkMaxPolyEdit()->text().toStdString(), c.shown) << c.typed;
    }
    // A limit of 0 writes no shape and warns.
    w->ThreeD().vtkMaxPolyEdit()->setText("0");
    w->ThreeD().ExportVtk(dir.file("zero.vtk").string(), true);
    EXPECT_EQ(read_vtk(dir.file("zero.vtk")).types.size(), 0u);
}

TEST_F(VtkExport, ColourSchemesGiveTheCellScalars)
{
    CellView* top = layout.cell("TOP", {{1, Rect(0, 0, 10, 10)}, {2, Rect(0, 0, 10, 10)}, {(1u << 16) | 3, Rect(0, 0, 10, 10)}});
    open(top);
    ASSERT_EQ(w->Layers().layerStack().size(), 3u);
    // Unchecking the first tile in the stack leaves only the other two layers in the export.
    w->Layers().layerStack()[0].visible_box->setChecked(false);
    const unsigned k1 = w->Layers().layerStack()[1].layer_key, k2 = w->Layers().layerStack()[2].layer_key;
    // Item 0 gives 1 and 2 in export order, item 1 each layer's style, and item 2 the layer keys.
    const struct {
        int item;
        std::vector<unsigned long long> layers;
    } cases[] = {
        {0, {1, 2}},
        {1, {layer_params(layout.file->file_name, k1).style, layer_params(layout.file->file_name, k2).style}},
        {2, {k1, k2}},
    };
    for (const auto& c : cases) {
        w->ThreeD().vtkColorItem(c.item)->setChecked(true);
        const fs::path file = dir.file("scheme.vtk");
        ASSERT_TRUE(w->ThreeD().ExportVtk(file.string(), true));
        EXPECT_EQ(read_vtk(file).layers, c.layers) << c.item;
    }
}

TEST_F(VtkExport, ClippingCutsShapesAndTurnsBoxesIntoPrisms)
{
    CellView* top = layout.cell("TOP", {{1, Rect(-50, 0, 50, 10)}});
    layout.cell("LEAF", {{1, Rect(0, 0, 10, 20)}});
    top->add_instance(Point(200, 0), "LEAF", quarter_turn); // box (180, 0)-(200, 10)
    top->add_instance(Point(400, 0), "LEAF", quarter_turn); // touches the edge only
    open(top);
    w->ThreeD().threeDGridClipping()->setChecked(true); // the tab is not shown: nothing recomputed
    // The rectangle reaches from -50 to 50, so the cut at x = 0 shortens it; the second
    // placement's box begins at x = 380 and only touches the rectangle's edge.
    w->export_state.export_rect = Rect(0, 0, 380, 100);
    const fs::path file = dir.file("clip.vtk");
    ASSERT_TRUE(w->ThreeD().ExportVtk(file.string(), true));
    const VtkSummary s = read_vtk(file);
    EXPECT_EQ(s.type_list(), "11 7 7 7 7 8 8 8 8");
    // The smallest written x is 0, the left edge of the export rectangle, so nothing of the first
    // rectangle below 0 remains.
    long long min_x = 1 << 30;
    for (const auto& p : s.points)
        min_x = std::min(min_x, p[0]);
    EXPECT_EQ(min_x, 0);
}

TEST_F(VtkExport, PolygonsThatCannotBeSplitAreReportedOnce)
{
    CellView* top = layout.cell("TOP", {{1, Rect(0, 0, 10, 10)}});
    // Two copies of a polygon the export cannot split, the second moved by 100: only the rectangle
    // is written, and the message appears once for both.
    const Poly stuck({{15, 5}, {15, 20}, {0, 15}, {0, 0}, {20, 0}, {10, 10}, {20, 10}});
    top->cell.add_polygon(stuck, 1);
    top->cell.add_polygon(stuck + Point(100, 0), 1);
    open(top);
    const fs::path file = dir.file("stuck.vtk");
    ASSERT_TRUE(w->ThreeD().ExportVtk(file.string(), false));
    EXPECT_EQ(read_vtk(file).type_list(), "11");
    int reported = 0;
    for (const auto& l : memo_lines(*w))
        reported += l == "Self-intersecting polygons found - they were not exported.";
    EXPECT_EQ(reported, 1);
    // They do not count as warnings.
    EXPECT_EQ(box_texts(boxes), std::vector<std::string>{"Vtk Export: operation finished."});
}

TEST_F(VtkExport, AWindowWithoutLayersWritesAnEmptyGridAndWarns)
{
    CellView* top = layout.cell("TOP", {});
    open(top);
    // With no shapes the layer stack is empty; the file is still written and holds no cells, and
    // the box warns instead of reporting success.
    ASSERT_TRUE(w->Layers().layerStack().empty());
    const fs::path file = dir.file("empty.vtk");
    EXPECT_TRUE(w->ThreeD().ExportVtk(file.string(), true));
    EXPECT_EQ(box_texts(boxes), std::vector<std::string>{"Vtk Export: Warning, all layers are empty!"});
    EXPECT_TRUE(fs::exists(file));
    EXPECT_TRUE(read_vtk(file).types.empty());
}

TEST_F(VtkExport, NothingIsWrittenOrSaidWithoutAnExportRectangle)
{
    CellView* top = layout.cell("TOP", {{1, Rect(0, 0, 10, 10)}});
    open(top);
    // A zero-area export rectangle: ExportVtk returns false before it creates the file, writes any
    // log line or shows a box.
    w->export_state.export_rect = Rect(5, 5, 5, 5);
    const fs::path file = dir.file("none.vtk");
    EXPECT_FALSE(w->ThreeD().ExportVtk(file.string(), false));
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(box_texts(boxes).empty());
    EXPECT_TRUE(memo_lines(*w).empty());
}

TEST_F(VtkExport, AFileThatCannotBeCreatedGetsOnlyItsOwnBox)
{
    CellView* top = layout.cell("TOP", {{1, Rect(0, 0, 10, 10)}});
    open(top);
    // The folder does not exist, so the file cannot be created; this box is the only one, with no
    // "operation finished".
    const std::string file = dir.file("no-such-folder/x.vtk").string();
    EXPECT_FALSE(w->ThreeD().ExportVtk(file, false));
    EXPECT_EQ(box_texts(boxes), std::vector<std::string>{"Cannot create file: " + file});
}

TEST_F(VtkExport, UnusableUnitsAndHeightsAreRefusedWithoutAFile)
{
    CellView* top = layout.cell("TOP", {{1, Rect(0, 0, 10, 10)}});
    open(top);
    const fs::path file = dir.file("refused.vtk");

    // Zero units are refused before any file is made.
    layout.file->set_units(0.0, 0.0);
    EXPECT_FALSE(w->ThreeD().ExportVtk(file.string(), true));
    EXPECT_EQ(box_texts(boxes),
              std::vector<std::string>{"ERROR: Vtk Export: the layout file has no usable database unit."});
    EXPECT_FALSE(fs::exists(file));

    boxes.clear();
    layout.file->set_units(0.001, 1e-9);
    // A top height of 1e30 is refused as out of range, and again no file appears.
    set_heights(layout.file->file_name, 1, 0.0, 1e30);
    EXPECT_FALSE(w->ThreeD().ExportVtk(file.string(), true));
    EXPECT_EQ(box_texts(boxes),
              std::vector<std::string>{"ERROR: Vtk Export: the heights of layer " + caption(1) + " are out of range."});
    EXPECT_FALSE(fs::exists(file));
}

} // namespace
