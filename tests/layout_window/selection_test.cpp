// Shape selection on a window: a drag in select mode lists the shapes of
// the visible layers under it on the Messages tab with their exact lines
// and outlines them in red; the per-layer limit; a negative typed limit;
// a selection that finds nothing takes the old outlines off the screen.
#include <QPlainTextEdit>
#include <QStringList>
#include <QToolButton>
#include <gtest/gtest.h>

#include "tests/layout_window/layout_form_probe.h"
#include "tests/layout_window/window_fixture.h"

using namespace TD;
using namespace TD::Lithoscan;
using namespace TD::Lithoscan::test;

namespace {

// Draws nothing: the composed view is white but for the selection.
class BlankDrawing : public DrawingService {
public:
    // A picture the size of the window, so nothing but the selection outline marks the composed
    // view.
    static util::Bitmap blank(const Rect& window) { return util::Bitmap(window.x1 - window.x0, window.y1 - window.y0); }
    // Returns one blank picture for each requested layer key, so every layer the window asks for
    // gets a picture.
    Drawn<LayerPictures> draw_layers(const CellView&, const CanvasTransform&, const Rect& window,
                                                 const LayerSet& layers, unsigned, FillMode, bool) override
    {
        std::map<unsigned, util::Bitmap> out;
        for (unsigned key : layers)
            out.emplace(key, blank(window));
        return {out, {}};
    }
    Drawn<LayerPictures> draw_texts(const CellView&, const CanvasTransform&, const Rect& window,
                                                const LayerSet& layers, unsigned, bool) override
    {
        std::map<unsigned, util::Bitmap> out;
        for (unsigned key : layers)
            out.emplace(key, blank(window));
        return {out, {}};
    }
    // The outlines picture is blank as well.
    Drawn<util::Bitmap> draw_outlines(const CellView&, const CanvasTransform&, const Rect& window, unsigned, bool) override
    {
        return {blank(window), {}};
    }
};

// Layer 17 "metal1": two rectangles and a triangle in a row; layer 18:
// one rectangle over all of them.
struct Row {
    TestLayout layout{"selection"};
    // In layout units; on layer 18 the rectangle spans the whole row, the triangle included.
    CellView* top = layout.cell("TOP", {{17, Rect(0, 0, 1000, 500)},
                                        {17, Rect(2000, 0, 3000, 500)},
                                        {18, Rect(0, 0, 6000, 500)}});
    // tiny: also layer 20, two 2 x 2 squares in a 6 x 2 box.
    explicit Row(bool tiny = false)
    {
        // Layer 20's two squares give that layer a 6 by 2 bounding box.
        if (tiny) {
            top->cell.add_rect(Rect(0, 0, 2, 2), 20);
            top->cell.add_rect(Rect(4, 0, 6, 2), 20);
        }
        // Added after construction so layer 17 holds two rectangles and a triangle, listed in that
        // order.
        top->cell.add_polygon(Poly({Point(4000, 0), Point(5000, 0), Point(4500, 500)}), 17);
        top->cell.add_rect(Rect(0, 2000, 6000, 4000), 19); // keeps the rows apart on the screen
        // Updates the cell's bounding box after the added shapes.
        top->cell.compute_bounding_box();
        // Per-file parameters are looked up by file name only after publishing, so the layer name
        // and the limit are set here and in limit.
        layout.publish();
        for (LayerParams& l : find_file_params(layout.file->file_name).layers)
            if (l.key == 17)
                l.name = "metal1";
    }
    // The per-layer selection limit for cell TOP; the window is made afterwards in each test.
    void limit(int n) { find_file_params(layout.file->file_name).cell_params("TOP").MaxPolySelect = n; }
};

// Blank lines are dropped, so only the report lines are compared.
std::vector<std::string> memo_lines(const TLayoutForm& w)
{
    std::vector<std::string> lines;
    for (const QString& l : w.Messages().messageMemo()->toPlainText().split('\n'))
        if (!l.isEmpty())
            lines.push_back(l.toStdString());
    return lines;
}

// The pixel rectangle of a layout rectangle in the window's view.
Rect on_screen(const TLayoutForm& w, const Rect& layout)
{
    // With y flipped, the layout's top-left corner (x0, y1) is the first pixel corner.
    return Rect(w.view.to_pixel(Point(layout.x0, layout.y1)), w.view.to_pixel(Point(layout.x1, layout.y0)), true);
}

std::unique_ptr<TLayoutForm> window_with_only_17(Row& row)
{
    // Unchecks every layer but 17, so only its shapes are selected.
    auto w = quiet_window(row.top);
    for (const auto& t : w->Layers().layerStack())
        t.visible_box->setChecked(t.layer_key == 17);
    return w;
}

} // namespace

TEST(Selection, ADragInSelectModeListsTheShapesOfTheVisibleLayers)
{
    Row row;
    auto w = window_with_only_17(row);
    probe(*w).SelectBtn->click();
    ASSERT_EQ(w->mouse.mode, MouseMode::select);
    // Spans all three layer-17 shapes with 100 units to spare.
    const Rect drag = on_screen(*w, Rect(-100, -100, 5100, 600));
    w->LayoutBoxMouseDown(platform::mbLeft, platform::ssLeft, drag.x0, drag.y0);
    w->LayoutBoxMouseMove(platform::ssLeft, drag.x1, drag.y1);
    w->LayoutBoxMouseUp(platform::mbLeft, 0, drag.x1, drag.y1);
    EXPECT_EQ(memo_lines(*w), (std::vector<std::string>{
                                  "Selected 3 shapes on [17/0] metal1",
                                  "( 0 0, 1000 500 ) : width = 1000, height = 500",
                                  "( 2000 0, 3000 500 ) : width = 1000, height = 500",
                                  "{ 4000 0, 5000 0, 4500 500 } : BBox = (4000 0, 5000 500), width = 1000, height = 500",
                              }));
    EXPECT_TRUE(w->selection_valid);
    EXPECT_TRUE(w->compose_needed);
    // The selection rectangle is the drag in layout units.
    EXPECT_NEAR(w->selection_rect.x0, -100, w->view.scale + 1);
    EXPECT_NEAR(w->selection_rect.y1, 600, w->view.scale + 1);
}

TEST(Selection, OneShapeReadsShapeAndTouchingEdgesSelectNothing)
{
    Row row;
    auto w = window_with_only_17(row);
    // The drag lies inside the first rectangle and reaches neither of the others.
    w->SelectShapes(on_screen(*w, Rect(100, 100, 900, 400)));
    EXPECT_EQ(memo_lines(*w), (std::vector<std::string>{"Selected 1 shape on [17/0] metal1",
                                                        "( 0 0, 1000 500 ) : width = 1000, height = 500"}));
}

TEST(Selection, ALayerWithTheLimitGetsItsCountAndOneMoreGetsTheWarning)
{
    struct Case {
        int limit;
        std::vector<std::string> lines;
    };
    const std::string r1 = "( 0 0, 1000 500 ) : width = 1000, height = 500";
    const std::string r2 = "( 2000 0, 3000 500 ) : width = 1000, height = 500";
    const std::string tri =
        "{ 4000 0, 5000 0, 4500 500 } : BBox = (4000 0, 5000 500), width = 1000, height = 500";
    // A limit equal to the count lists every shape; a limit of 2 gives the warning and only the
    // first two shape lines.
    const Case cases[] = {
        {3, {"Selected 3 shapes on [17/0] metal1", r1, r2, tri}},
        {2, {"Warning: selection exceeds limit of 2 polygons on [17/0] metal1", r1, r2}},
        // A negative count typed by the user allows no shape, not ~4e9.
        {-5, {"Warning: selection exceeds limit of 0 polygons on [17/0] metal1"}},
    };
    for (const Case& c : cases) {
        Row row;
        row.limit(c.limit);
        auto w = window_with_only_17(row);
        w->SelectShapes(on_screen(*w, Rect(-100, -100, 5100, 600)));
        EXPECT_EQ(memo_lines(*w), c.lines) << "limit " << c.limit;
        // A warning still leaves a valid selection while some shape was kept; a limit of 0 keeps
        // none.
        EXPECT_EQ(w->selection_valid, c.limit > 0) << "limit " << c.limit;
    }
}

TEST(Selection, HiddenLayersGiveNothingAndEachVisibleLayerItsOwnBlock)
{
    Row row;
    auto w = quiet_window(row.top);
    // The first entry of the stack is layer 17; layer 19 stays visible but lies outside the drag,
    // and layer 18 keeps its default name.
    w->Layers().layerStack()[0].visible_box->setChecked(false); // 17
    w->SelectShapes(on_screen(*w, Rect(-100, -100, 5100, 600)));
    EXPECT_EQ(memo_lines(*w), (std::vector<std::string>{"Selected 1 shape on [18/0] layer_18",
                                                        "( 0 0, 6000 500 ) : width = 6000, height = 500"}));
}

TEST(Selection, ARectangleWithoutWidthKeepsThePreviousSelection)
{
    Row row;
    auto w = window_with_only_17(row);
    const Rect all = on_screen(*w, Rect(-100, -100, 5100, 600));
    w->SelectShapes(all);
    const Rect kept = w->selection_rect;
    const std::size_t lines = memo_lines(*w).size();
    // A drag with no width and one with no height; neither replaces the selection nor adds lines.
    w->SelectShapes(Rect(all.x0, all.y0, all.x0, all.y1));
    w->SelectShapes(Rect(all.x0, all.y0, all.x1, all.y0));
    EXPECT_EQ(w->selection_rect, kept);
    EXPECT_TRUE(w->selection_valid);
    EXPECT_EQ(memo_lines(*w).size(), lines);
}

TEST(Selection, OutlinesShowInRedAndAnEmptySelectionTakesThemOff)
{
    Row row;
    auto w = window_with_only_17(row);
    BlankDrawing blank;
    w->drawing = &blank;
    // A first tick draws the view before anything is selected.
    w->DrawTimerTimer();
    const Rect r = on_screen(*w, Rect(0, 0, 1000, 500));
    // The middle of the first rectangle's left edge, where a red outline would lie.
    const Point edge(r.x0, (r.y0 + r.y1) / 2);
    EXPECT_EQ(shown(*w, edge.x, edge.y), platform::clWhite);

    w->SelectShapes(on_screen(*w, Rect(-100, -100, 5100, 600)));
    w->DrawTimerTimer(); // composes
    EXPECT_EQ(shown(*w, edge.x, edge.y), platform::clRed);

    // Nothing under this one: the old outlines go at the next tick.
    w->SelectShapes(on_screen(*w, Rect(500, 1000, 1500, 1500)));
    EXPECT_FALSE(w->selection_valid);
    EXPECT_TRUE(w->compose_needed);
    // Composition happens on the next tick, which removes the outline.
    w->DrawTimerTimer();
    EXPECT_EQ(shown(*w, edge.x, edge.y), platform::clWhite);
}

TEST(Selection, ADoubleClickSelectsUnderATwoPixelSquare)
{
    Row row;
    auto w = window_with_only_17(row);
    const Point p = w->view.to_pixel(Point(500, 250));
    // The double click uses the point of the last mouse-down.
    w->LayoutBoxMouseDown(platform::mbLeft, platform::ssLeft, p.x, p.y);
    w->LayoutBoxDblClick();
    EXPECT_EQ(memo_lines(*w), (std::vector<std::string>{"Selected 1 shape on [17/0] metal1",
                                                        "( 0 0, 1000 500 ) : width = 1000, height = 500"}));
}

TEST(Selection, TheScreenFilterSelectsALayerSmallerThanFourPixelsAsItsBox)
{
    Row row(true);
    auto w = quiet_window(row.top);
    for (const auto& t : w->Layers().layerStack())
        t.visible_box->setChecked(t.layer_key == 20);
    // Four pixels are then more than 6 units, so layer 20's 6 by 2 box falls under the filter's
    // threshold.
    ASSERT_GT(4 * w->view.scale, 6.0);
    const Rect around = on_screen(*w, Rect(-100, -100, 100, 100));
    // Without the filter each square is selected on its own.
    w->SelectShapes(around);
    EXPECT_EQ(memo_lines(*w).front(), "Selected 2 shapes on [20/0] layer_20"); // no filter: each shape
    w->Messages().messageMemo()->clear();
    w->Preferences().selectionFilterRB()->setChecked(true); // the Preferences tab's "screen filter"
    w->SelectShapes(around);
    // With the filter the layer is reported as a single shape, its bounding box.
    EXPECT_EQ(memo_lines(*w), (std::vector<std::string>{"Selected 1 shape on [20/0] layer_20",
                                                        "( 0 0, 6 2 ) : width = 6, height = 2"}));
}
