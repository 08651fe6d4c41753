/*
 * Draws the overlay for the parsed inv_x1 example onto a recording canvas and checks the 4 x 4
 * node markers, the hit boxes stored for each drawn resistor and capacitor, and the line work of
 * each symbol kind, told apart by pen colour. It also checks the order in which those kinds are
 * drawn. The fixture parses the example before each test and sets distinct ground and coupling
 * colours, and draw selects the checked nets and refills hits. A last test draws the same nets
 * onto a bitmap and reads back pixels.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/gui/recording_canvas.h"
#include "rc_extraction/rc_overlay.h"
#include "tests/rc_extraction/canvas_path.h"
#include "tests/rc_extraction/overlay_summary.h"
#include "tests/rc_extraction/rc_example.h"

using namespace TD::Lithoscan;
using TD::platform::CanvasCall;
using TD::platform::RecordingCanvas;
using TD::test::path_of;

namespace {

class OverlayExample : public ::testing::Test {
protected:
    void SetUp() override
    {
        TD::test::load_rc_example(doc);
        ASSERT_FALSE(doc.has_error()) << doc.error_from;
        ASSERT_EQ(doc.cells.size(), 1u);
        const DspfCell& cell = doc.cells[0];
        ASSERT_EQ(cell.nets.size(), 2u);
        in_net = &cell.nets[0];
        out_net = &cell.nets[1];
        input = TD::test::rc_example_input(doc);
        // Blue and green keep ground and coupling calls apart from each other and from the red
        // resistor lines matched below.
        input.groundCapColor = TD::platform::clBlue;
        input.couplingCapColor = TD::platform::clGreen;
    }

    void draw(std::vector<const DspfNet*> nets)
    {
        checked = std::move(nets);
        input.checkedNets = checked;
        // DrawRcOverlay empties hits before filling them, as RedrawStartsFromEmptyLists shows.
        DrawRcOverlay(canvas, input, hits);
    }

    // The calls drawn with a pen of this colour and width.
    std::vector<CanvasCall> drawn_with(TD::platform::TColor color, int width) const
    {
        std::vector<CanvasCall> found;
        for (const CanvasCall& call : canvas.calls())
            if (call.pen.Color == color && call.pen.Width == width)
                found.push_back(call);
        return found;
    }

    Dspf doc;
    const DspfNet* in_net = nullptr;
    const DspfNet* out_net = nullptr;
    std::vector<const DspfNet*> checked;
    RcOverlayInput input;
    RecordingCanvas canvas{400, 400};
    RcHitLists hits;
};

TEST_F(OverlayExample, OneNetMarksItsNodesAndDrawsItsSymbolsWithBoxes)
{
    // By the header's mapping, in at (0, 2) um lands on pixel (0, 200), M2:G at (1.5, 0.5) on
    // (150, 350), and in:2 at (1, 3) on (100, 100). Each marker square spans 2 px either way of
    // its pixel.
    draw({in_net});

    // Pins, then instance pins, then sub-nodes, each a 4 x 4 square.
    EXPECT_EQ(path_of(canvas.calls("Rectangle")),
              "R-2,198,2,202 R148,198,152,202 R148,348,152,352 R58,278,62,282 R98,98,102,102");
    for (const CanvasCall& call : canvas.calls("Rectangle")) {
        EXPECT_EQ(call.pen, TD::platform::TPen{});
        EXPECT_EQ(call.brush, TD::platform::TBrush{});
    }

    // A two-node symbol sits at the midpoint of its nodes, with a box 4 px either way. R1 joins in
    // (0, 200) and in:1 (60, 280), so its midpoint is (30, 240) and its box 26,236,34,244. R3 and
    // C2 both join in and in:2 and so share (50, 150). R5 and C3 reach into the unchecked out net
    // and are absent.
    EXPECT_EQ(TD::test::boxes_of(hits.resistors),
              "R1 26,236,34,244; R2 101,236,109,244; R3 46,146,54,154; R4 154,363,162,371");
    EXPECT_EQ(TD::test::boxes_of(hits.groundCaps), "C1 48,293,56,301");
    EXPECT_EQ(TD::test::boxes_of(hits.couplingCaps), "C2 46,146,54,154");

    // R1, the first resistor: zigzag 16 px either side of (30, 240), then
    // its leads; R4 hangs to the right of M2:G.
    const std::string resistors = path_of(drawn_with(TD::platform::clRed, 2));
    // The cut keeps R1's body and both leads, up to the end of the lead from in:1.
    EXPECT_EQ(resistors.substr(0, resistors.find(" M60,280 L40,253") + 16),
              "M20,227 L26,228 L24,239 L35,241 L34,252 L39,253 M0,200 L20,227 M60,280 L40,253");
    EXPECT_NE(resistors.find("M150,350 L158,358 L158,382 L162,386 L154,386 L158,382"), std::string::npos);
    // C1 hangs to the left of in:1.
    EXPECT_EQ(path_of(drawn_with(TD::platform::clBlue, 1)),
              "M60,280 L52,288 L52,296 L56,296 L48,296 M56,298 L48,298 M52,298 L52,306 L56,306 L52,310 L48,306 "
              "L52,306");
    EXPECT_FALSE(drawn_with(TD::platform::clGreen, 1).empty());
}

TEST_F(OverlayExample, DrawingOrderIsMarkersResistorsGroundThenCoupling)
{
    draw({in_net, out_net});
    std::vector<int> stage;
    for (const CanvasCall& call : canvas.calls()) {
        // Each call is classed by stage and equal neighbours collapse, so any interleaving of
        // kinds would show up as a repeated stage.
        const int s = call.name == "Rectangle"                 ? 0
                      : call.pen.Color == TD::platform::clRed  ? 1
                      : call.pen.Color == TD::platform::clBlue ? 2
                                                               : 3;
        if (stage.empty() || stage.back() != s)
            stage.push_back(s);
    }
    EXPECT_EQ(stage, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(OverlayExample, BothNetsAddTheirSymbolsAndANodeWithoutPositionIsNotPlaced)
{
    draw({in_net, out_net});

    // No marker for M3:D at the pixel of the database origin (0, 400).
    EXPECT_EQ(path_of(canvas.calls("Rectangle")),
              "R-2,198,2,202 R148,198,152,202 R148,348,152,352 R58,278,62,282 R98,98,102,102 "
              "R298,198,302,202 R248,198,252,202 R298,98,302,102");
    // R6 and C5 need M3:D and are skipped.
    EXPECT_EQ(TD::test::boxes_of(hits.resistors), "R1 26,236,34,244; R2 101,236,109,244; R3 46,146,54,154; "
                                                  "R4 154,363,162,371; R5 196,196,204,204; R7 304,113,312,121");
    // C4 hangs off out at (300, 200) with its box centre at (292, 217). That is 8 px left and 17
    // px down, the same offset C1 has from in:1.
    EXPECT_EQ(TD::test::boxes_of(hits.groundCaps), "C1 48,293,56,301; C4 288,213,296,221");
    EXPECT_EQ(TD::test::boxes_of(hits.couplingCaps), "C2 46,146,54,154; C3 196,96,204,104");
    // R7 hangs to the right of out:1, C3 joins in:2 and out:1 along y = 100.
    const std::string resistors = path_of(drawn_with(TD::platform::clRed, 2));
    EXPECT_NE(resistors.find("M300,100 L308,108 L308,132 L312,136 L304,136 L308,132"), std::string::npos);
    const std::string coupling = path_of(drawn_with(TD::platform::clGreen, 1));
    // Each lead runs from its node to a plate at x = 198 or x = 202, and each plate spans y 96 to
    // 104.
    EXPECT_NE(coupling.find("M100,100 L198,100 M300,100 L202,100 M198,96 L198,104 M202,96 L202,104"),
              std::string::npos);
}

TEST_F(OverlayExample, RedrawStartsFromEmptyLists)
{
    draw({in_net, out_net});
    // Drawing with no net checked must leave every list empty, not keep the earlier entries.
    draw({});
    EXPECT_TRUE(hits.resistors.empty());
    EXPECT_TRUE(hits.groundCaps.empty());
    EXPECT_TRUE(hits.couplingCaps.empty());
}

TEST_F(OverlayExample, OnABitmapTheMarkersAndSymbolsArePixels)
{
    checked = {in_net};
    input.checkedNets = checked;
    // The bitmap overload makes its own 400 x 400 image, white where nothing is drawn, and fills
    // hits just as the canvas overload does.
    const TD::util::Bitmap overlay = DrawRcOverlay(400, 400, input, hits);
    ASSERT_NE(overlay.get(), nullptr);
    EXPECT_EQ(overlay->Width(), 400);
    EXPECT_EQ(overlay->Height(), 400);
    TD::platform::TCanvas& c = *overlay->Canvas();
    EXPECT_EQ(c.Pixel(148, 348), TD::platform::clBlack); // marker corner of M2:G
    EXPECT_EQ(c.Pixel(149, 349), TD::platform::clWhite); // its white inside
    EXPECT_EQ(c.Pixel(158, 370), TD::platform::clRed);   // R4's body
    EXPECT_EQ(c.Pixel(52, 292), TD::platform::clBlue);   // C1's lead to its upper plate
    // A corner far from every node keeps the background.
    EXPECT_EQ(c.Pixel(390, 10), TD::platform::clWhite);
    EXPECT_EQ(hits.resistors.size(), 4u);
}

} // namespace
