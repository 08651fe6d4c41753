// The render pass and the composition with a fake drawing service: batches
// of tiles, the compare raster operations on known pixels, inversion,
// blinking, the status texts and the failure lines of the draw timer.
#include <gtest/gtest.h>

#include "tests/layout_window/layout_form_probe.h"
#include "tests/layout_window/window_fixture.h"

using namespace TD;
using namespace TD::Lithoscan;
using namespace TD::Lithoscan::test;

namespace {

// The settings one drawing call was given besides the cell and the layers.
struct DrawArgs {
    // Depth as passed to the service; a negative depth edit arrives as 0.
    unsigned depth;
    int fill_mode; // -1 for texts and outlines
    bool flag;     // auto mode (layers), print font (texts), names (outlines)

    // The defaulted equality lets whole vectors of recorded arguments be compared in one
    // expectation.
    bool operator==(const DrawArgs&) const = default;
};

// Answers every layer with a picture filled in one colour per cell (the
// colour of the cell's first shape key, looked up in `colours`), and
// records the layer sets and the settings it was asked for.
class FakeDrawing : public DrawingService {
public:
    // Cells without an entry get white pictures.
    std::map<const CellView*, platform::TColor> colours;
    // One entry per draw_layers call, pairing the cell drawn with its batch of layer keys. Tests
    // count these entries to check batching.
    std::vector<std::pair<const CellView*, LayerSet>> layer_calls;
    std::vector<LayerSet> text_calls;
    int outline_calls = 0;
    std::vector<DrawArgs> layer_args, text_args, outline_args;
    // When set, draw_layers throws before recording anything. This exercises the draw timer's
    // failure path.
    bool fail = false;

    // The bitmap has the size of the window rectangle and is filled completely with one colour.
    static util::Bitmap filled(const Rect& window, platform::TColor colour)
    {
        util::Bitmap b(window.x1 - window.x0, window.y1 - window.y0);
        b->Canvas()->Brush.Color = colour;
        b->Canvas()->FillRect({0, 0, b->Width(), b->Height()});
        return b;
    }

    Drawn<LayerPictures> draw_layers(const CellView& cell, const CanvasTransform&, const Rect& window,
                                                 const LayerSet& layers, unsigned depth,
                                                 FillMode fill_mode, bool auto_mode) override
    {
        if (fail)
            throw 7;
        layer_calls.emplace_back(&cell, layers);
        layer_args.push_back({depth, static_cast<int>(fill_mode), auto_mode});
        std::map<unsigned, util::Bitmap> out;
        for (unsigned key : layers)
            out.emplace(key, filled(window, colours.count(&cell) ? colours[&cell] : platform::clWhite));
        return {out, {}};
    }
    Drawn<LayerPictures> draw_texts(const CellView&, const CanvasTransform&, const Rect& window,
                                                const LayerSet& layers, unsigned depth, bool print) override
    {
        text_calls.push_back(layers);
        // -1 marks the fill mode as absent, as texts have none.
        text_args.push_back({depth, -1, print});
        std::map<unsigned, util::Bitmap> out;
        for (unsigned key : layers)
            out.emplace(key, util::Bitmap(window.x1 - window.x0, window.y1 - window.y0));
        return {out, {}};
    }
    Drawn<util::Bitmap> draw_outlines(const CellView&, const CanvasTransform&, const Rect& window, unsigned depth,
                               bool names) override
    {
        ++outline_calls;
        outline_args.push_back({depth, -1, names});
        return {util::Bitmap(window.x1 - window.x0, window.y1 - window.y0), {}};
    }
};

// Keys 1 to n, each with the same 1000 by 1000 square. n = 0 gives no shapes.
std::vector<std::pair<unsigned, Rect>> layers_1_to(unsigned n)
{
    std::vector<std::pair<unsigned, Rect>> shapes;
    for (unsigned key = 1; key <= n; ++key)
        shapes.push_back({key, Rect(0, 0, 1000, 1000)});
    return shapes;
}

// A window on one cell with layers 1 to `layers`, drawn by a fake.
struct FakeDrawnWindow {
    TestLayout layout;
    CellView* top;
    std::unique_ptr<TLayoutForm> w;
    FakeDrawing fake;

    // The layout is published before the window opens. The drawing service is replaced only
    // afterwards, so a test sees no fake calls until it runs DrawTimerTimer itself.
    explicit FakeDrawnWindow(const std::string& name, unsigned layers = 1)
        : layout(name), top(layout.cell("TOP", layers_1_to(layers)))
    {
        layout.publish();
        w = quiet_window(top);
        w->drawing = &fake;
    }
};

} // namespace

TEST(RenderPass, TwentyThreeTilesAtAccelerationTenMakeThreeCalls)
{
    FakeDrawnWindow window("batches", 23);
    auto& w = window.w;
    auto& fake = window.fake;
    ASSERT_EQ(w->Layers().layerStack().size(), 23u);
    w->Preferences().showTextCB()->setChecked(true);
    // One tick both renders and composes.
    w->DrawTimerTimer();
    ASSERT_EQ(fake.layer_calls.size(), 3u);
    EXPECT_EQ(fake.layer_calls[0].second.size(), 10u);
    EXPECT_EQ(fake.layer_calls[1].second.size(), 10u);
    // With an acceleration of 10, 23 tiles split into batches of 10, 10 and 3. Texts are drawn
    // once per batch as well.
    EXPECT_EQ(fake.layer_calls[2].second.size(), 3u);
    EXPECT_EQ(fake.text_calls.size(), 3u);
    EXPECT_EQ(fake.outline_calls, 1); // "Show Bounding Boxes" is ticked at start
    EXPECT_FALSE(w->render_needed);
    EXPECT_FALSE(w->compose_needed); // the same tick composed

    // Ten hidden tiles: no call for their layers, still one for texts.
    for (std::size_t i = 0; i < 10; ++i)
        w->Layers().layerStack()[i].visible_box->setChecked(false);
    // Hiding a tile asks for a render at once, before any tick.
    EXPECT_TRUE(w->render_needed);
    fake.layer_calls.clear();
    fake.text_calls.clear();
    w->DrawTimerTimer();
    // The first batch now has no visible layers and gets no layer call, leaving 2 calls.
    EXPECT_EQ(fake.layer_calls.size(), 2u);
    ASSERT_EQ(fake.text_calls.size(), 3u);
    // Texts are still called for every batch, the emptied one with an empty set.
    EXPECT_TRUE(fake.text_calls[0].empty());
}

TEST(RenderPass, CallsCarryTheDepthFillModeSpeedModeScreenFontAndCellNames)
{
    FakeDrawnWindow one("arguments");
    auto& w = one.w;
    auto& fake = one.fake;
    w->Preferences().showTextCB()->setChecked(true);
    w->Preferences().showBBoxesCB()->setChecked(true);
    probe(*w).DepthEdit->set_value(3);
    probe(*w).SolidBtn->click();
    w->Preferences().drawAutoRB()->setChecked(true); // a small layout starts on "prefer detail"
    w->DrawTimerTimer();
    // Texts on the screen use the screen font, not the print font; cell
    // frames carry their names.
    EXPECT_EQ(fake.layer_args, (std::vector<DrawArgs>{{3, 1, true}}));
    EXPECT_EQ(fake.text_args, (std::vector<DrawArgs>{{3, -1, false}}));
    EXPECT_EQ(fake.outline_args, (std::vector<DrawArgs>{{3, -1, true}}));

    fake.layer_args.clear();
    probe(*w).DepthEdit->set_value(-2); // below 0 draws the cell's own shapes only
    probe(*w).HatchedBtn->click();
    w->Preferences().drawDetailRB()->setChecked(true);
    w->render_needed = true;
    w->DrawTimerTimer();
    // Depth -2 reaches the service as 0, hatched as fill mode 2, and detail mode clears the auto
    // flag.
    EXPECT_EQ(fake.layer_args, (std::vector<DrawArgs>{{0, 2, false}}));
}

TEST(RenderPass, TheAccelerationIsOneValueForEveryWindow)
{
    auto a = quiet_window(nullptr);
    auto b = quiet_window(nullptr);
    a->Preferences().accelerationBar()->setValue(4);
    // Setting one window's bar changes the single global value, and the bar's label follows it.
    EXPECT_EQ(acceleration, 4);
    EXPECT_EQ(a->Preferences().accelerationLabel()->text().toStdString(), "4");
    b->Preferences().accelerationBar()->setValue(12);
    EXPECT_EQ(acceleration, 12);
    // Reset to 10, because other tests count batches of ten.
    a->Preferences().accelerationBar()->setValue(10);
}

TEST(RenderPass, TheAccelerationBarSetsHowManyTilesOneCallDraws)
{
    FakeDrawnWindow window("acceleration", 23);
    auto& w = window.w;
    auto& fake = window.fake;
    w->Preferences().accelerationBar()->setValue(4);
    w->DrawTimerTimer();
    // Restored right after the tick so later tests see batches of ten.
    w->Preferences().accelerationBar()->setValue(10);
    std::vector<std::size_t> sizes;
    for (const auto& call : fake.layer_calls)
        sizes.push_back(call.second.size());
    // 23 tiles at 4 per call: five full batches and 3 left over.
    EXPECT_EQ(sizes, (std::vector<std::size_t>{4, 4, 4, 4, 4, 3}));
}

TEST(RenderPass, AFailingTickWritesOneLinePerTickAndKeepsTheRequest)
{
    TestLayout layout("failing");
    CellView* top = layout.cell("TOP", layers_1_to(1));
    layout.publish();
    auto w = quiet_window(top);
    FakeDrawing fake;
    fake.fail = true;
    w->drawing = &fake;
    w->DrawTimerTimer();
    w->DrawTimerTimer();
    // Each failing tick appends one "internal error" line, each preceded by a line break.
    EXPECT_EQ(w->Messages().messageMemo()->toPlainText().toStdString(), "\ninternal error\ninternal error");
    // The render request survives the failure, so the next tick tries again.
    EXPECT_TRUE(w->render_needed);
}

namespace {

// A compare window whose cell 1 draws C1 and cell 2 draws C2 everywhere.
constexpr platform::TColor C1 = 0xC0A050;
constexpr platform::TColor C2 = 0x3070F0;

// Members initialise in declaration order, so both layouts exist before cells a and b are created
// in them.
struct CompareWindow {
    TestLayout layout1{"compare1"};
    TestLayout layout2{"compare2"};
    CellView* a = layout1.cell("A", layers_1_to(1));
    CellView* b = layout2.cell("B", layers_1_to(1));
    std::unique_ptr<TLayoutForm> w;
    FakeDrawing fake;

    CompareWindow()
    {
        layout1.publish();
        layout2.publish();
        w = quiet_window(a, b);
        fake.colours = {{a, C1}, {b, C2}};
        w->drawing = &fake;
        // One tick, so a composed picture exists before any button is pressed.
        w->DrawTimerTimer();
    }
    // Samples a point at half the paint box width and one third of its height.
    platform::TColor centre() { return shown(*w, w->BoxSize().x / 2, w->BoxSize().y / 3); }
};

} // namespace

TEST(Composition, TheCompareButtonsCombineTheCellsByTheirRasterOperations)
{
    CompareWindow c;
    // S is cell 2's colour, D is cell 1's, and M keeps 24 bits. For example, XOR NOT expects ~(S ^
    // D) masked to 24 bits, because the complement also sets the top byte.
    const platform::TColor S = C2, D = C1, M = 0xFFFFFF;
    const CompareTab& p = c.w->Compare();
    const std::pair<QRadioButton*, platform::TColor> table[] = {
        {p.andRB(), S & D},          {p.xorNotRB(), ~(S ^ D) & M}, {p.orRB(), S | D},    {p.sub12RB(), (~S | D) & M},
        {p.sub21RB(), (S | ~D) & M}, {p.showCell2RB(), S},         {p.showCell1RB(), D},
    };
    for (const auto& [button, expected] : table) {
        // A recompose is expected only when the press actually changes the checked button.
        const bool change = !button->isChecked();
        button->setChecked(true);
        EXPECT_EQ(c.w->compose_needed, change);
        c.w->DrawTimerTimer();
        EXPECT_EQ(c.centre(), expected) << button->text().toStdString();
    }
    // Inverted colours with AND: cell 1 inverted, then cell 2 ANDed on it.
    c.w->Compare().andRB()->setChecked(true);
    probe(*c.w).InvertSB->setChecked(true);
    c.w->InvertSBClick();
    c.w->DrawTimerTimer();
    // Inversion turns cell 1 into ~D before cell 2 is ANDed on it, giving S & ~D.
    EXPECT_EQ(c.centre(), S & ~D & M);
}

TEST(Composition, TheCompareTabNamesBothCellsAndEnablesItsButtonsForTwoCells)
{
    CompareWindow c;
    // Showing the Compare tab fills both labels with cell@path.
    probe(*c.w).PageControl1->setCurrentWidget(probe(*c.w).TabSheet7);
    EXPECT_EQ(c.w->Compare().cell1Label()->text().toStdString(), "Cell 1: A@/layout-window-tests/compare1.gds");
    EXPECT_EQ(c.w->Compare().cell2Label()->text().toStdString(), "Cell 2: B@/layout-window-tests/compare2.gds");
    EXPECT_TRUE(c.w->Compare().rasterOpGB()->isEnabled());

    TestLayout layout("single");
    CellView* s = layout.cell("S", layers_1_to(1));
    layout.publish();
    auto single = quiet_window(s);
    // Calling the tab's show handler directly updates a one-cell window. There, cell 2's label
    // stays bare and the compare buttons are disabled.
    single->Compare().TabSheet7Show();
    EXPECT_EQ(single->Compare().cell2Label()->text().toStdString(), "Cell 2: ");
    EXPECT_FALSE(single->Compare().rasterOpGB()->isEnabled());
    EXPECT_FALSE(single->Compare().showCell2RB()->isEnabled());
}

TEST(Composition, CellTwoDrawsOnlyLayersItsFileHasAndTheTilesShow)
{
    TestLayout layout1("only1");
    TestLayout layout2("only2");
    CellView* a = layout1.cell("A", layers_1_to(3));
    CellView* b = layout2.cell("B", {{2, Rect(0, 0, 5, 5)}, {9, Rect(0, 0, 5, 5)}});
    layout1.publish();
    layout2.publish();
    auto w = quiet_window(a, b);
    FakeDrawing fake;
    w->drawing = &fake;
    w->DrawTimerTimer();
    ASSERT_EQ(fake.layer_calls.size(), 2u);
    EXPECT_EQ(fake.layer_calls[0].second, (LayerSet{1, 2, 3}));
    EXPECT_EQ(fake.layer_calls[1].first, b);
    // Cell 2's file has layers 2 and 9, but only 1 to 3 have tiles, so its call draws the
    // intersection, {2}.
    EXPECT_EQ(fake.layer_calls[1].second, LayerSet{2});
}

TEST(Composition, ABlinkingLayerLeavesTheCellPictureAndBlinksEveryTick)
{
    FakeDrawnWindow one("blink");
    auto& w = one.w;
    auto& fake = one.fake;
    CellView* top = one.top;
    fake.colours = {{top, C1}};
    w->DrawTimerTimer();
    const int x = w->BoxSize().x / 2, y = w->BoxSize().y / 3;
    EXPECT_EQ(shown(*w, x, y), C1);
    EXPECT_FALSE(w->Layers().AnyBlinking());

    w->Layers().layerStack()[0].blinking_box->setChecked(true);
    EXPECT_TRUE(w->render_needed);
    EXPECT_TRUE(w->Layers().AnyBlinking());
    // This tick composes with the blinking layer off, so the sample turns white.
    w->DrawTimerTimer();
    EXPECT_EQ(shown(*w, x, y), platform::clWhite); // composed: the blinking layer is off
    // Each blink tick toggles the layer in the composed picture without a new render.
    w->BlinkTimerTimer();
    EXPECT_EQ(shown(*w, x, y), C1);
    w->BlinkTimerTimer();
    EXPECT_EQ(shown(*w, x, y), platform::clWhite);
}

TEST(Composition, TheStatusBarShowsGridMouseModeZoomAndVisibleRectangle)
{
    FakeDrawnWindow one("status");
    auto& w = one.w;
    w->view = CanvasTransform(12.402508551881414);
    w->view.origin = Point(-1000, -2000);
    w->UpdateScrollBars();
    w->DrawTimerTimer();
    EXPECT_EQ(w->StatusText(StatusPanel::grid), "no grid");
    EXPECT_EQ(w->StatusText(StatusPanel::mouse_mode), "mouse: zoom area");
    // Zoom shows three decimals, so 12.4025… becomes "12.403"; 0.714… below shows no leading zero.
    EXPECT_EQ(w->StatusText(StatusPanel::zoom), "zoom: 12.403");
    const Rect r = w->VisibleRect();
    EXPECT_EQ(w->StatusText(StatusPanel::visible_rect),
              "L:" + w->Measurements().FormatLength(r.x0, "0.###,") + " B:" + w->Measurements().FormatLength(r.y0, "0.###,") +
                  " R:" + w->Measurements().FormatLength(r.x1, "0.###,") + " T:" + w->Measurements().FormatLength(r.y1, "0.###,"));
    // The "0.###," format groups thousands, so -1000 becomes "-1,000".
    EXPECT_EQ(w->Measurements().FormatLength(-1000, "0.###,"), "-1,000");
    w->Measurements().umRB()->setChecked(true);
    // Switching to µm divides database units by 1000.
    EXPECT_EQ(w->Measurements().FormatLength(1000, "0.###,"), "1"); // 1000 nm database units

    w->Preferences().showGridCB()->setChecked(true);
    probe(*w).SelectBtn->click();
    w->DrawTimerTimer();
    EXPECT_EQ(w->StatusText(StatusPanel::grid), "grid: " + std::to_string(w->Preferences().gridState().grid_step));
    EXPECT_EQ(w->StatusText(StatusPanel::mouse_mode), "mouse: select shapes");
    // A second click on the same button turns its mode off again.
    probe(*w).SelectBtn->click();
    probe(*w).PanBtn->click();
    w->DrawTimerTimer();
    EXPECT_EQ(w->StatusText(StatusPanel::mouse_mode), "mouse: select center position");
    probe(*w).PanBtn->click();
    w->DrawTimerTimer();
    EXPECT_EQ(w->StatusText(StatusPanel::mouse_mode), "");
    // With no mouse mode, the mode panel is empty.
    EXPECT_EQ(w->mouse.mode, MouseMode::none);

    w->ZoomTo(0.7142857142857143);
    w->DrawTimerTimer();
    EXPECT_EQ(w->StatusText(StatusPanel::zoom), "zoom: .714");
}

TEST(Composition, ARepaintOnlyShowsTheBackingImage)
{
    FakeDrawnWindow one("repaint");
    auto& w = one.w;
    w->show();
    QApplication::processEvents();
    w->DrawTimerTimer();
    ASSERT_FALSE(w->compose_needed);
    // A repaint only shows the existing backing image and requests no render or compose.
    probe(*w).LayoutBox->repaint();
    QApplication::processEvents();
    EXPECT_FALSE(w->compose_needed);
    EXPECT_FALSE(w->render_needed);
}

TEST(Composition, TheExportFrameFlashesWhileItsTabIsShownEvenWithoutWidth)
{
    FakeDrawnWindow one("frame");
    auto& w = one.w;
    w->view = CanvasTransform(1.0);
    w->view.origin = Point(0, -100);
    w->UpdateScrollBars();
    w->DrawTimerTimer();
    // Even a frame of zero width must flash.
    w->export_state.export_rect = Rect(10, 50, 10, 55); // width 0, height 5
    const Point corner = w->view.to_pixel(Point(10, 55));
    const platform::TColor before = shown(*w, corner.x, corner.y);
    // Blink ticks draw no frame while the Layers tab is shown.
    w->BlinkTimerTimer(); // the Layers tab is shown: no frame
    EXPECT_EQ(shown(*w, corner.x, corner.y), before);
    probe(*w).PageControl1->setCurrentWidget(probe(*w).ExportSheet);
    // Showing the tab took the visible area; the frame of no width again.
    w->export_state.export_rect = Rect(10, 50, 10, 55);
    w->BlinkTimerTimer();
    // The frame XORs the pixel with 0xFFFF00; the next blink tick XORs it back.
    EXPECT_EQ(shown(*w, corner.x, corner.y), (before ^ 0xFFFF00) & 0xFFFFFF);
    EXPECT_TRUE(w->Export().clipGridRB()->isEnabled());
    w->BlinkTimerTimer();
    EXPECT_EQ(shown(*w, corner.x, corner.y), before);
    // Leaving the tab recomposes, which clears a frame left on screen.
    w->BlinkTimerTimer();
    probe(*w).PageControl1->setCurrentWidget(probe(*w).TabSheet2);
    EXPECT_TRUE(w->compose_needed);
}

TEST(Composition, TheDrawSpeedButtonsSetTheCellsSpeedFlagAndRender)
{
    TestLayout layout("speed");
    CellView* top = layout.cell("TOP", layers_1_to(1));
    layout.publish();
    auto w = quiet_window(top);
    w->render_needed = false;
    w->Preferences().drawSpeedRB()->setChecked(true);
    // The speed flag is stored on the cell itself, and changing it requests a render.
    EXPECT_TRUE(top->cell.prefer_speed.load());
    EXPECT_TRUE(w->render_needed);
    w->Preferences().drawDetailRB()->setChecked(true);
    EXPECT_FALSE(top->cell.prefer_speed.load());
    w->render_needed = false;
    probe(*w).SolidBtn->click();
    // The fill buttons set the window's fill mode and request a render.
    EXPECT_EQ(w->FillMode(), FillMode::solid);
    EXPECT_TRUE(w->render_needed);
    probe(*w).OutlineBtn->click();
    EXPECT_EQ(w->FillMode(), FillMode::outlines);
}
