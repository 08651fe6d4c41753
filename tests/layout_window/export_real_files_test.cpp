// Export and 3-D export of a window of a real layout (skipped when the
// shared data folder is absent): the written library read back by our own
// readers holds only what the window asked for, and VTK's own reader reads
// the model the window wrote.
#include <QLineEdit>
#include <QPushButton>
#include <filesystem>
#include <gtest/gtest.h>
#include <regex>

#include "layout_window/export_tab_rules.h"
#include "model/selection_walk.h"
#include "render/render_picture.h"
#include "tests/layout_window/export_window_support.h"
#include "tests/layout_window/layout_form_probe.h"
#include "tests/support/test_paths.h"
#include "tests/support/vtk_reader.h"
#include "util/triangulate.h"

using namespace TD;
using namespace TD::Lithoscan;
using namespace TD::Lithoscan::test;
namespace fs = std::filesystem;

namespace {

class WindowRealFiles : public ::testing::Test {
protected:
    // Reads the large GDS file once for the whole suite and adds it to the project; when the file
    // is absent, file stays null and SetUp skips each test.
    static void SetUpTestSuite()
    {
        const fs::path path = TD::test::shared_data_dir() / "big" / "sky130_sram_4kbyte_1rw1r_32x1024_8.gds";
        if (!fs::exists(path))
            return;
        file = new GdsFile(path.string());
        file->read();
        add_to_project(*file);
    }
    static void TearDownTestSuite()
    {
        // The file leaves the project before it is deleted, and the pointer is reset to null.
        if (file)
            remove_file(file->file_name);
        delete file;
        file = nullptr;
    }

    void SetUp() override
    {
        if (!file)
            GTEST_SKIP() << "no shared data";
        ASSERT_TRUE(file->read_ok);
        top = largest_top_cell(*file);
        ASSERT_NE(top, nullptr);
        w = quiet_window(top);
        // Sets the window's depth to the top cell's full depth; the VTK test later walks the cell
        // down to w->Depth().
        probe(*w).DepthEdit->set_value(static_cast<int>(top->cell.depth()));
        w->Layers().RebuildLayerTiles();
        // A window of a tenth of each side, off the centre, as the selection.
        const Rect b = top->cell.box();
        const int dx = (b.x1 - b.x0) / 10, dy = (b.y1 - b.y0) / 10;
        // For a box of (0, 0, 10000, 10000), dx and dy are 1000 and the window is (4123, 3077,
        // 5123, 4077).
        window = Rect(b.x0 + 4 * dx + 123, b.y0 + 3 * dy + 77, b.x0 + 5 * dx + 123, b.y0 + 4 * dy + 77);
        w->selection_rect = window;
        w->selection_valid = true;
    }

    static GdsFile* file;
    platform::ScopedScriptedMessageBoxes boxes;
    TD::test::TempDir dir;
    CellView* top = nullptr;
    Rect window;
    std::unique_ptr<TLayoutForm> w;
};

GdsFile* WindowRealFiles::file = nullptr;

// Edges are closed: a shape sharing only an edge or a corner with r counts as touching.
bool touches(const Rect& shape, const Rect& r)
{
    return shape.x0 <= r.x1 && r.x0 <= shape.x1 && shape.y0 <= r.y1 && r.y0 <= shape.y1;
}

// True when the shape lies within r, with its edges allowed on r's edges.
bool inside(const Rect& shape, const Rect& r)
{
    return r.x0 <= shape.x0 && shape.x1 <= r.x1 && r.y0 <= shape.y0 && shape.y1 <= r.y1;
}

// Shapes and texts read back from one exported file, kept per format so the two formats can be
// compared.
struct Counts {
    std::size_t shapes = 0, texts = 0;
};

// Exports the selection as cell WIN of library SRAMWIN in both formats, first without and then
// with grid clipping, and reads each file back. Every layer must be visible in the window, every
// shape must touch the rectangle or, when clipped, lie inside it, and every text position must lie
// in it.
TEST_F(WindowRealFiles, ExportedWindowReadsBackInsideTheWindow)
{
    probe(*w).PageControl1->setCurrentWidget(probe(*w).ExportSheet);
    w->Export().exportSelectionRB()->setChecked(true);
    w->Export().exportCellEdit()->setText("WIN");
    w->Export().libraryEdit()->setText("SRAMWIN");
    for (bool clip : {false, true}) {
        (clip ? w->Export().clipGridRB() : w->Export().noClippingRB())->setChecked(true);
        // With clipping, the export rectangle is the window snapped by snap_export_rect to the
        // preferences' grid step; without clipping, it is the window itself.
        const Rect expected = clip ? snap_export_rect(window, w->Preferences().gridState().grid_step) : window;
        ASSERT_EQ(w->export_state.export_rect, expected);
        Counts per_format[2];
        for (bool binary : {true, false}) {
            SCOPED_TRACE(std::string(binary ? "binary" : "ASCII") + (clip ? ", clipped" : ""));
            // Cleared before each export, so the only box expected is the completion of this
            // export.
            boxes.clear();
            const fs::path out = dir.file(std::string("win") + (clip ? "-clip" : "") + (binary ? ".gds" : ".asc"));
            (binary ? w->Export().binaryRB() : w->Export().asciiRB())->setChecked(true);
            w->Export().fileEdit()->setText(QString::fromStdString(out.string()));
            w->Export().GdsExportBtnClick();
            ASSERT_EQ(box_texts(boxes), std::vector<std::string>{"Export completed."});
            GdsFile back(out.string());
            back.read();
            ASSERT_TRUE(back.read_ok);
            const CellView* win = back.find_cell("WIN");
            ASSERT_NE(win, nullptr);
            // Index 0 holds the binary file's counts, index 1 the ASCII file's.
            Counts& c = per_format[binary ? 0 : 1];
            for (const auto& [key, layer] : read_layers(win->cell)) {
                EXPECT_EQ(w->Layers().VisibleLayers().count(key), 1u) << key;
                for (const Rect& r : layer.rects) {
                    ++c.shapes;
                    EXPECT_TRUE(clip ? inside(r, expected) : touches(r, expected)) << r;
                }
                for (const Poly& p : layer.polygons) {
                    ++c.shapes;
                    EXPECT_TRUE(clip ? inside(p.bounding_box(), expected) : touches(p.bounding_box(), expected))
                        << p.bounding_box();
                }
                for (const auto& [position, text] : layer.texts) {
                    ++c.texts;
                    EXPECT_TRUE(util::contains(expected, position)) << position.x << " " << position.y << " " << text;
                }
            }
        }
        // The binary file must hold over 100 shapes and the ASCII file the same number; the ASCII
        // file may hold fewer texts than the binary one, but never more.
        EXPECT_GT(per_format[0].shapes, 100u);
        EXPECT_EQ(per_format[0].shapes, per_format[1].shapes);
        EXPECT_GE(per_format[0].texts, per_format[1].texts);
    }
}

// The cells and points a model of these shapes holds, counted apart from
// the writer: 8 points and one cell per rectangle or box, and per polygon
// of n vertices in t triangles 6t + 4n points and 2t + n cells.
struct ModelSize {
    std::size_t points = 0, cells = 0;
};

// Adds the expected size of one layer's shapes, and a polygon that triangulate rejects adds
// nothing. A four-vertex polygon cut into 2 triangles adds 6*2 + 4*4 = 28 points and 2*2 + 4 = 8
// cells; a rectangle adds 8 points and 1 cell.
void add_expected(ModelSize& m, const SelectionInserter& shapes)
{
    m.points += 8 * (shapes.rects.size() + shapes.boxes.size());
    m.cells += shapes.rects.size() + shapes.boxes.size();
    for (const Poly& p : shapes.polygons) {
        std::vector<util::Polygon<int, 3>> triangles;
        if (!util::triangulate(p, triangles))
            continue;
        m.points += 6 * triangles.size() + 4 * p.size();
        m.cells += 2 * triangles.size() + p.size();
    }
}

TEST_F(WindowRealFiles, VtkReaderReadsTheModelOfAWindow)
{
    probe(*w).PageControl1->setCurrentWidget(probe(*w).ThreeDSheet);
    w->ThreeD().threeDSourceSelection()->setChecked(true);
    // With the selection as its source, the 3-D tab takes the window unsnapped.
    ASSERT_EQ(w->export_state.export_rect, window);
    const fs::path model = dir.file("window.vtk");
    w->ThreeD().vtkFileEdit()->setText(QString::fromStdString(model.string()));
    ASSERT_TRUE(w->ThreeD().ExportVtk(model.string(), false));

    // The shapes the log reports are those the selection walks find.
    ModelSize expected;
    std::size_t logged = 0, collected = 0;
    // Sums the shape counts of the matching log lines; "shapes?" also matches the line for a
    // single shape.
    const std::regex line("Exported to vtk file ([0-9]+) shapes? on layer: .*");
    for (const auto& l : memo_lines(*w)) {
        std::smatch m;
        if (std::regex_match(l, m, line))
            logged += std::stoull(m[1]);
    }
    // Walks the rectangles and polygons of each layer of the stack within the window, from depth 0
    // to the window's depth, to count the shapes apart from the writer.
    for (const auto& tile : w->Layers().layerStack()) {
        SelectionInserter shapes(1000000);
        top->cell.for_each_rect(&shapes, window, tile.layer_key, 0, w->Depth());
        top->cell.for_each_polygon(&shapes, window, tile.layer_key, 0, w->Depth());
        collected += shapes.size();
        add_expected(expected, shapes);
    }
    EXPECT_GT(logged, 100u);
    // The log must report exactly the shapes the walks find, and the file read back by read_vtk
    // must hold the points and cells that ModelSize predicts.
    EXPECT_EQ(logged, collected);
    const VtkSummary written = read_vtk(model);
    EXPECT_EQ(written.points.size(), expected.points);
    EXPECT_EQ(written.types.size(), expected.cells);

    // Without a Python that has VTK the test is skipped here, after the checks on the file read by
    // read_vtk have already run.
    const std::string python = TD::test::python_with_vtk();
    if (python.empty())
        GTEST_SKIP() << "no Python with VTK's reader";
    const auto read = TD::test::read_with_vtk(python, model);
    ASSERT_TRUE(read.has_value());
    // VTK's own reader must report no error and the same counts of points and cells.
    EXPECT_EQ(read->error_code, 0);
    EXPECT_EQ(read->points, expected.points);
    EXPECT_EQ(read->cells, expected.cells);
}

} // namespace
