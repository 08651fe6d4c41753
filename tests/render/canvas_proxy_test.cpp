// The drawing target on a recording canvas: the rectangle pixel rule, the
// rectangle fast paths, fill modes, texts and frames.
#include "render/canvas_proxy.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "project/cell_params.h"
#include "project/layer_params.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/recording_canvas.h"

namespace TD::Lithoscan {
namespace {

using platform::CanvasCall;
using platform::RecordingCanvas;
using Args = std::vector<int>;

// The third argument is the layer colour that the pen, brush and text checks below expect.
const LayerParams layer(5, "m1", 0x0000ff, 7, 0, 0);

// The canvas and cell are declared before proxy, so they exist when the proxy is built from them;
// fill is cast straight to FillMode.
struct ShapeProxy {
    RecordingCanvas canvas;
    CellParams cell{"top"};
    CanvasProxy proxy;
    explicit ShapeProxy(int fill, double scale = 10.0) : proxy(&canvas, cell, layer, CanvasTransform(scale), static_cast<FillMode>(fill)) {}
};

struct RectCase {
    const char* name;
    Rect layout;
    Args pixels;
};

class RectRule : public ::testing::TestWithParam<RectCase> {};

// Rectangles are held back and reach the canvas only on flush, which is why flush precedes the
// check.
TEST_P(RectRule, RectanglesAreAtLeastTwoPixelsAndThreeWhenOnOnePixel)
{
    ShapeProxy s(1);
    s.proxy.drawRect(GetParam().layout);
    s.proxy.flush();
    const auto calls = s.canvas.calls("Rectangle");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args, GetParam().pixels);
}

// Scale 10 with y flipped: in OnePixelBecomesThree both corners map to pixel 0, so the span grows
// to 3. A corner at 5 rounds half up to pixel 1, so TwoPixelsStayTwo gives 2. In
// WiderIsMappedWidthPlusOne, 40 and 30 map to 4 and 3, plus one gives 5 and 4. The far case keeps
// -200000000 and 200000001 for the canvas to clip.
INSTANTIATE_TEST_SUITE_P(Cases, RectRule,
                         ::testing::Values(RectCase{"OnePixelBecomesThree", {0, -4, 4, 0}, {0, 0, 3, 3}},
                                           RectCase{"TwoPixelsStayTwo", {0, -5, 5, 0}, {0, 0, 2, 2}},
                                           RectCase{"WiderIsMappedWidthPlusOne", {0, -30, 40, 0}, {0, 0, 5, 4}},
                                           RectCase{"FarOutsideIsHandedOnForTheCanvasToClip",
                                                    {-2000000000, -10, 2000000000, 0},
                                                    {-200000000, 0, 200000001, 2}}),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

Poly poly(std::initializer_list<Point> points) { return Poly(points); }

// drew_coarsely is set by any mark or by note_coarse, whether or not marks are gathered into a
// grid, and flushing never clears it.
TEST(ProxyDetail, AProxyDrewCoarselyOnceMarkedOrToldSoWithOrWithoutAMarkGrid)
{
    util::Polygon<int, 4> turned;
    turned.v = {Point(0, 0), Point(30, 10), Point(20, 40), Point(-10, 30)};
    for (const bool grid : {false, true}) {
        SCOPED_TRACE(grid);
        auto fresh = [grid] {
            auto s = std::make_unique<ShapeProxy>(1);
            if (grid)
                s->proxy.gather_marks(100, 100);
            return s;
        };
        auto plain = fresh();
        plain->proxy.drawRect(Rect(0, 0, 40, 30));
        plain->proxy.drawPolygon(poly({{0, 0}, {40, 0}, {0, 30}}));
        EXPECT_FALSE(plain->proxy.drew_coarsely());
        auto marked = fresh();
        marked->proxy.markRect(Rect(0, 0, 1, 1));
        EXPECT_TRUE(marked->proxy.drew_coarsely());
        auto box_marked = fresh();
        box_marked->proxy.markBox(turned);
        EXPECT_TRUE(box_marked->proxy.drew_coarsely());
        auto told = fresh();
        told->proxy.note_coarse();
        EXPECT_TRUE(told->proxy.drew_coarsely());
        // Drawing the marks does not take back what they say.
        for (auto* s : {&plain, &marked, &box_marked, &told})
            (*s)->proxy.flush();
        EXPECT_FALSE(plain->proxy.drew_coarsely());
        EXPECT_TRUE(marked->proxy.drew_coarsely());
        EXPECT_TRUE(box_marked->proxy.drew_coarsely());
        EXPECT_TRUE(told->proxy.drew_coarsely());
    }
}

// Only a polygon whose first edge is horizontal takes the rectangle path, mapped to (0, -3)-(4, 0)
// plus one on the right and bottom. The vertical-first one becomes a closed Polygon of five
// points.
TEST(ProxyPolygons, OnlyTheHorizontalFirstRectangleTakesTheRectanglePath)
{
    ShapeProxy s(1);
    s.proxy.drawPolygon(poly({{0, 0}, {40, 0}, {40, 30}, {0, 30}}));
    s.proxy.drawPolygon(poly({{0, 0}, {0, 30}, {40, 30}, {40, 0}}));
    s.proxy.flush();
    const auto calls = s.canvas.calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].name, "Rectangle");
    EXPECT_EQ(calls[0].args, (Args{0, -3, 5, 1}));
    EXPECT_EQ(calls[1].name, "Polygon");
    EXPECT_EQ(calls[1].args, (Args{0, 0, 0, -3, 4, -3, 4, 0, 0, 0}));
}

// Scale 10 maps 100 to 10 and flips y; every fill mode sends the same closing point, but mode 0
// draws it as an outline.
TEST(ProxyPolygons, OutlineModeDrawsAClosedPolylineOthersAFilledPolygon)
{
    const Poly triangle = poly({{0, 0}, {100, 0}, {0, 100}});
    for (int fill : {0, 1, 2, 3}) {
        ShapeProxy s(fill);
        s.proxy.drawPolygon(triangle);
        s.proxy.flush();
        const auto calls = s.canvas.calls();
        ASSERT_EQ(calls.size(), 1u) << fill;
        EXPECT_EQ(calls[0].name, fill == 0 ? "Polyline" : "Polygon") << fill;
        EXPECT_EQ(calls[0].args, (Args{0, 0, 10, 0, 0, -10, 0, 0})) << fill;
    }
}

// Rotating the box by a quarter turn starts it with a vertical edge, yet it still becomes a
// Rectangle. The tilted square is drawn as a five-point Polygon, ten ints.
TEST(ProxyPolygons, BoxesInEitherAxisParallelOrderAreRectanglesOthersQuadrilaterals)
{
    ShapeProxy s(1);
    util::Polygon<int, 4> first(Rect(0, 0, 40, 30));
    util::Polygon<int, 4> turned = Transform(0, -1, 1, 0) * first; // second vertex order
    util::Polygon<int, 4> tilted;
    tilted.v = {Point(0, 0), Point(100, 100), Point(0, 200), Point(-100, 100)};
    s.proxy.drawPolygon(first).drawPolygon(turned).drawPolygon(tilted).flush();
    const auto calls = s.canvas.calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].name, "Rectangle");
    EXPECT_EQ(calls[1].name, "Rectangle");
    EXPECT_EQ(calls[1].args, (Args{-3, -4, 1, 1}));
    EXPECT_EQ(calls[2].name, "Polygon");
    EXPECT_EQ(calls[2].args.size(), 10u);
}

// The pen always takes the layer colour; the two pattern modes draw with pmMask, and their brush
// is white with a pattern bitmap.
TEST(ProxyFill, EachModeSetsPenAndBrushOnce)
{
    ShapeProxy outline(0), solid(1), pattern(2), other(3);
    for (ShapeProxy* s : {&outline, &solid, &pattern, &other}) {
        s->proxy.drawRect(Rect(0, 0, 10, 10)).flush();
        const auto call = s->canvas.calls("Rectangle").at(0);
        EXPECT_EQ(call.pen.Color, 0x0000ffu);
        EXPECT_EQ(call.pen.Style, platform::psSolid);
        // A pattern's white must not erase ink the layer has already.
        EXPECT_EQ(call.pen.Mode, s == &outline || s == &solid ? platform::pmCopy : platform::pmMask);
    }
    EXPECT_EQ(outline.canvas.calls().at(0).brush.Style, platform::bsClear);
    EXPECT_EQ(solid.canvas.calls().at(0).brush.Style, platform::bsSolid);
    EXPECT_EQ(solid.canvas.calls().at(0).brush.Color, 0x0000ffu);
    for (ShapeProxy* s : {&pattern, &other}) {
        const auto brush = s->canvas.calls().at(0).brush;
        EXPECT_EQ(brush.Color, platform::clWhite);
        ASSERT_NE(brush.Bitmap, nullptr);
        EXPECT_GT(brush.Bitmap->Width(), 0);
    }
}

// With ShowTexts off, neither the marker nor the text is drawn. When on, anchor (10, -20) maps to
// (10, 20): a marker spans one pixel round it and the text starts 2 pixels right, raised by half
// the text height.
TEST(ProxyTexts, TextsAreDrawnOnlyWhenTheCellShowsThem)
{
    RecordingCanvas canvas;
    CellParams cell("top");
    cell.ShowTexts = false;
    {
        // The inner block ends off's life before the checks, so they cover whatever its end would
        // draw.
        CanvasProxy off(&canvas, cell, layer, CanvasTransform(1.0), false);
        off.drawText(TextRef(Point(10, -20), "name"));
    }
    EXPECT_TRUE(canvas.calls("TextOut").empty());
    EXPECT_TRUE(canvas.calls("Rectangle").empty());
    cell.ShowTexts = true;
    cell.TextFont.colour = 0x00ff00;
    CanvasProxy on(&canvas, cell, layer, CanvasTransform(1.0), false);
    EXPECT_EQ(on.text_offset(), canvas.text_height / 2);
    on.drawText(TextRef(Point(10, -20), "name"));
    const auto calls = canvas.calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].name, "Rectangle");
    EXPECT_EQ(calls[0].args, (Args{9, 19, 11, 21}));
    EXPECT_EQ(calls[1].name, "TextOut");
    EXPECT_EQ(calls[1].args, (Args{12, 20 - canvas.text_height / 2}));
    EXPECT_EQ(calls[1].text, "name");
    // The layer's colour, not the font setting's.
    EXPECT_EQ(calls[1].font.Color, 0x0000ffu);
}

// A dotted, unfilled frame is drawn when ShowInstBox is set; the name is drawn only when the box,
// ShowInstName and the names argument are all on. The child box 0..10 placed at (100, 0) maps to
// (100, -10)-(111, 1), and the name sits 2 pixels inside its top-left corner.
TEST(ProxyFrames, FramesAreDottedWithNamesOnlyWhenBothFlagsAsk)
{
    Cell child("child");
    child.add_rect(Rect(0, 0, 10, 10), 1);
    struct Case {
        bool show_box, show_name, names;
        std::size_t rects, texts;
    };
    for (const Case c : {Case{true, true, true, 1, 1}, Case{true, true, false, 1, 0}, Case{true, false, true, 1, 0},
                         Case{false, true, true, 0, 0}}) {
        RecordingCanvas canvas;
        CellParams cell("top");
        cell.ShowInstBox = c.show_box;
        cell.ShowInstName = c.show_name;
        CanvasProxy proxy(&canvas, cell, CanvasTransform(1.0), c.names);
        proxy.drawOutline(Instance<Cell*>(Point(100, 0), &child));
        EXPECT_EQ(canvas.calls("Rectangle").size(), c.rects);
        EXPECT_EQ(canvas.calls("TextOut").size(), c.texts);
        if (c.rects) {
            const auto frame = canvas.calls("Rectangle")[0];
            EXPECT_EQ(frame.args, (Args{100, -10, 111, 1}));
            EXPECT_EQ(frame.pen.Style, platform::psDot);
            EXPECT_EQ(frame.brush.Style, platform::bsClear);
        }
        if (c.texts) {
            EXPECT_EQ(canvas.calls("TextOut")[0].args, (Args{102, -8}));
        }
    }
}

// At 45 degrees the corners of the 100 by 1 box reach x -0.7 to 70.7 and y 0 to 71.4. Rounding and
// flipping gives x -1..71 and y -71..0, and adding one on the right and bottom gives (-1, -71, 72,
// 1).
TEST(ProxyFrames, ARotatedPlacementIsFramedByTheBoxOfItsTurnedCorners)
{
    Cell child("child");
    child.add_rect(Rect(0, 0, 100, 0 + 1), 1);
    RecordingCanvas canvas;
    CellParams cell("top");
    CanvasProxy proxy(&canvas, cell, CanvasTransform(1.0), false);
    const double h = 0.70710678118654757;
    proxy.drawOutline(Instance<Cell*, Transform>(Point(0, 0), &child, Transform(h, -h, h, h)));
    ASSERT_EQ(canvas.calls("Rectangle").size(), 1u);
    EXPECT_EQ(canvas.calls("Rectangle")[0].args, (Args{-1, -71, 72, 1}));
}

} // namespace
} // namespace TD::Lithoscan
