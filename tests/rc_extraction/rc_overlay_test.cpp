/*
 * Edge cases of DrawRcOverlay on a small hand-built cell of two nets, in micrometre units with
 * scale 1 and origin (0, 0), so node positions can be written as the pixels they land on. Each
 * EdgeCase edits the cell, picks the checked nets by index and adjusts the input. It then states
 * the expected marker rectangles and the three hit lists as summary strings, and DrawsAndRecords
 * runs every case through the same steps. A separate test checks that pen and brush changes come
 * in one block per drawing stage.
 */
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gui/recording_canvas.h"
#include "rc_extraction/rc_overlay.h"
#include "tests/rc_extraction/canvas_path.h"
#include "tests/rc_extraction/overlay_summary.h"
#include "tests/support/case_names.h"

using namespace TD::Lithoscan;
using TD::platform::RecordingCanvas;
using TD::test::boxes_of;
using TD::test::path_of;

namespace {

// Micrometre units, scale 1, origin (0, 0): a node at (x, y) stands at the
// pixel (x, -y). Nodes are given here by their pixel.
DspfPin pin(std::string_view name, double px, double py)
{
    // y is stored negated so that the view's flip puts the node at pixel (px, py), and sub_node
    // does the same.
    return {name, 'I', 0.0, px, -py};
}

DspfSPin sub_node(std::string_view name, double px, double py)
{
    return {name, px, -py};
}

DspfRes res(std::string_view name, std::string_view a, std::string_view b)
{
    return {name, a, b, {}, 1.0};
}

// The default 1e-15 F equals the minCapacitance used in one case, so it sits exactly on that
// limit.
DspfCap cap(std::string_view name, std::string_view a, std::string_view b, double value = 1e-15)
{
    return {name, a, b, value};
}

// Net A: a1 at (10, 10) and the instance pin a2 at (60, 10). Net B: b1 at
// (10, 60) and the sub-node b2 at (60, 60). Ground net gnd.
DspfCell base_cell()
{
    DspfCell cell;
    cell.name = "inv";
    cell.ground_net = "gnd";
    DspfNet a;
    a.name = "A";
    a.set_pins({pin("a1", 10, 10)});
    a.set_inst_pins({{"a2", 'B', 0.0, 60, -10}});
    DspfNet b;
    b.name = "B";
    b.set_pins({pin("b1", 10, 60)});
    b.set_sub_nodes({sub_node("b2", 60, 60)});
    cell.nets = {a, b};
    return cell;
}

// These are squares 2 px either way around a1 (10, 10) and a2 (60, 10). marks_ab adds b1 (10, 60)
// and b2 (60, 60).
const char* const marks_a = "R8,8,12,12 R58,8,62,12";
const char* const marks_ab = "R8,8,12,12 R58,8,62,12 R8,58,12,62 R58,58,62,62";

// Each row is one parameter: name becomes the test's suffix through CaseName, and each expected
// string has the form that path_of or boxes_of produces.
struct EdgeCase {
    const char* name;
    std::function<void(DspfCell&)> edit;
    std::vector<int> nets; // indices into the cell's nets; -1 an item without a net
    std::function<void(RcOverlayInput&)> tweak;
    const char* markers;
    const char* resistors;
    const char* ground_caps;
    const char* coupling_caps;
};

// Lets gtest print a case by its name rather than its raw bytes.
void PrintTo(const EdgeCase& c, std::ostream* os)
{
    *os << c.name;
}

// Leaves the input exactly as DrawsAndRecords set it up.
const auto no_change = [](RcOverlayInput&) {};

// These pick net A or net B of the edited cell by reference, so edits land in the cell's own net.
const auto net_a = [](DspfCell& c) -> DspfNet& { return c.nets[0]; };
const auto net_b = [](DspfCell& c) -> DspfNet& { return c.nets[1]; };

// Every kind of element between the nodes of net A.
void a_elements(DspfCell& c)
{
    // There is one ordinary resistor and one coupling capacitor between a1 and a2, plus a ground
    // capacitor on a1, so every symbol kind has something to draw.
    c.resistors = {res("1", "a1", "a2")};
    c.capacitors = {cap("1", "a1", "gnd"), cap("2", "a1", "a2")};
}

class OverlayEdge : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(OverlayEdge, DrawsAndRecords)
{
    const EdgeCase& c = GetParam();
    Dspf doc;
    doc.cells = {base_cell()};
    c.edit(doc.cells[0]);
    std::vector<const DspfNet*> nets;
    // An index of -1 becomes a nullptr item in the checked list.
    for (int i : c.nets)
        nets.push_back(i < 0 ? nullptr : &doc.cells[0].nets[static_cast<std::size_t>(i)]);

    RcOverlayInput input;
    input.dspf = &doc;
    input.cellName = "inv";
    input.checkedNets = nets;
    input.view.scale = 1;
    input.view.origin = {0, 0};
    // One metre spans 1e6 units, so positions read as micrometres.
    input.metresPerUnit = 1e-6;
    input.showResistors = input.showGroundCaps = input.showCouplingCaps = true;
    c.tweak(input);

    RecordingCanvas canvas;
    RcHitLists hits;
    // Left-overs of an earlier drawing must go.
    hits.resistors.push_back({});
    hits.groundCaps.push_back({});
    hits.couplingCaps.push_back({});
    DrawRcOverlay(canvas, input, hits);

    EXPECT_EQ(path_of(canvas.calls("Rectangle")), c.markers);
    EXPECT_EQ(boxes_of(hits.resistors), c.resistors);
    EXPECT_EQ(boxes_of(hits.groundCaps), c.ground_caps);
    EXPECT_EQ(boxes_of(hits.couplingCaps), c.coupling_caps);
    // Nothing is drawn that is not recorded.
    if (hits.resistors.empty() && hits.groundCaps.empty() && hits.couplingCaps.empty()) {
        EXPECT_TRUE(canvas.calls("LineTo").empty());
    }
}

// These are shared by the cases that feed NaN or infinity into capacitances, positions, scale and
// metres per unit.
const double nan = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Overlay, OverlayEdge,
    ::testing::Values(
        EdgeCase{"NoNetCheckedDrawsNothing", a_elements, {}, no_change, "", "", "", ""},
        EdgeCase{"OneNetDrawsItsElements", a_elements, {0}, no_change, marks_a, "R1 31,6,39,14",
                 "C1 -2,23,6,31", "C2 31,6,39,14"},
        EdgeCase{"SharedNodeNameKeepsTheFirstRecord",
                 [](DspfCell& c) {
                     // Net B repeats the name a1 at (90, 90), but R1 still uses net A's a1 at (10,
                     // 10). Its midpoint with b1 at (10, 60) is (10, 35), giving box 6,31,14,39,
                     // and the repeated a1 gets no marker.
                     net_b(c).add_pin(pin("a1", 90, 90));
                     c.resistors = {res("1", "a1", "b1")};
                 },
                 {0, 1}, no_change, marks_ab, "R1 6,31,14,39", "", ""},
        EdgeCase{"PinBeforeInstancePinBeforeSubNode",
                 [](DspfCell& c) {
                     // These sub-nodes reuse a2 and a1 at other pixels but add no markers and move
                     // nothing, because a pin or instance pin of the same name comes first.
                     net_a(c).add_sub_node(sub_node("a2", 30, 30));
                     net_a(c).add_sub_node(sub_node("a1", 30, 40));
                 },
                 {0}, no_change, marks_a, "", "", ""},
        EdgeCase{"CouplingToAnUncheckedNetIsNotDrawn", [](DspfCell& c) { c.capacitors = {cap("1", "a1", "b1")}; },
                 {0}, no_change, marks_a, "", "", ""},
        EdgeCase{"CouplingAppearsWhenBothNetsAreChecked",
                 [](DspfCell& c) { c.capacitors = {cap("1", "a1", "b1")}; }, {0, 1}, no_change, marks_ab, "", "",
                 "C1 6,31,14,39"},
        EdgeCase{"GroundNameIsCaseSensitive",
                 [](DspfCell& c) {
                     // Upper-case GND is not the ground net gnd. So it gets a marker at (30, 10),
                     // R1 is an ordinary resistor at the midpoint (20, 10), and C1 counts as
                     // coupling.
                     net_a(c).add_sub_node(sub_node("GND", 30, 10));
                     c.resistors = {res("1", "a1", "GND")};
                     c.capacitors = {cap("1", "a1", "GND")};
                 },
                 {0}, no_change, "R8,8,12,12 R58,8,62,12 R28,8,32,12", "R1 16,6,24,14", "", "C1 16,6,24,14"},
        EdgeCase{"CapacitorAtTheMinimumIsDrawnAndResistorsStay",
                 [](DspfCell& c) {
                     // With minCapacitance at 1e-15 the limit is inclusive. C1 and C3 at exactly
                     // 1e-15 stay, C2 at 0.999e-15 and C4 at 5e-16 go, and the resistor is not
                     // filtered.
                     c.resistors = {res("1", "a1", "a2")};
                     c.capacitors = {cap("1", "a1", "gnd", 1e-15), cap("2", "a2", "gnd", 0.999e-15),
                                     cap("3", "a1", "a2", 1e-15), cap("4", "a1", "a2", 5e-16)};
                 },
                 {0}, [](RcOverlayInput& in) { in.minCapacitance = 1e-15; }, marks_a, "R1 31,6,39,14",
                 "C1 -2,23,6,31", "C3 31,6,39,14"},
        EdgeCase{"CapacitanceNaNIsLeftOut",
                 [](DspfCell& c) { c.capacitors = {cap("1", "a1", "gnd", nan), cap("2", "a1", "a2", nan)}; }, {0},
                 no_change, marks_a, "", "", ""},
        EdgeCase{"GroundResistorWhicheverNodeIsGround",
                 [](DspfCell& c) { c.resistors = {res("1", "gnd", "a1"), res("2", "a2", "gnd")}; }, {0}, no_change,
                 marks_a, "R1 14,23,22,31; R2 64,23,72,31", "", ""},
        EdgeCase{"GroundElementWithItsOtherNodeUnmarkedIsNotDrawn",
                 [](DspfCell& c) {
                     // gnd gets a position as a pin of net A, so it is marked at (40, 40), between
                     // a1 and the instance pin a2. b1 belongs to the unchecked net B, so no
                     // element joining gnd and b1 is drawn, in either node order.
                     net_a(c).add_pin(pin("gnd", 40, 40));
                     c.resistors = {res("1", "gnd", "b1")};
                     c.capacitors = {cap("1", "gnd", "b1"), cap("2", "b1", "gnd")};
                 },
                 {0}, no_change, "R8,8,12,12 R38,38,42,42 R58,8,62,12", "", "", ""},
        EdgeCase{"NegativeMidpointTruncatesTowardZero",
                 [](DspfCell& c) {
                     // p at (-3, 50) and q at (0, 20) meet at (-1.5, 35). x truncates to -1,
                     // giving box -5,31,3,39 for both symbols.
                     net_a(c).add_pin(pin("p", -3, 50));
                     net_a(c).add_pin(pin("q", 0, 20));
                     c.resistors = {res("1", "p", "q")};
                     c.capacitors = {cap("1", "p", "q")};
                 },
                 {0}, no_change, "R8,8,12,12 R-5,48,-1,52 R-2,18,2,22 R58,8,62,12", "R1 -5,31,3,39", "",
                 "C1 -5,31,3,39"},
        EdgeCase{"NoSymbolKindShownDrawsOnlyMarkers", a_elements, {0},
                 [](RcOverlayInput& in) { in.showResistors = in.showGroundCaps = in.showCouplingCaps = false; },
                 marks_a, "", "", ""},
        EdgeCase{"OnlyResistorsShown", a_elements, {0},
                 [](RcOverlayInput& in) { in.showGroundCaps = in.showCouplingCaps = false; }, marks_a,
                 "R1 31,6,39,14", "", ""},
        EdgeCase{"NoDocumentDrawsOnlyMarkers", a_elements, {0}, [](RcOverlayInput& in) { in.dspf = nullptr; },
                 marks_a, "", "", ""},
        EdgeCase{"NoSubcircuitOfTheCellsNameDrawsOnlyMarkers", a_elements, {0},
                 [](RcOverlayInput& in) { in.cellName = "inv2"; }, marks_a, "", "", ""},
        EdgeCase{"SubcircuitNameIgnoresCase", a_elements, {0}, [](RcOverlayInput& in) { in.cellName = "INV"; },
                 marks_a, "R1 31,6,39,14", "C1 -2,23,6,31", "C2 31,6,39,14"},
        EdgeCase{"ItemWithoutNetIsPassedOver", a_elements, {-1, 0, -1}, no_change, marks_a, "R1 31,6,39,14",
                 "C1 -2,23,6,31", "C2 31,6,39,14"},
        // A missing position would land on the database origin's pixel.
        EdgeCase{"NodeWithoutPositionIsNotPlacedAndItsElementsAreSkipped",
                 [](DspfCell& c) {
                     // m has no position, so it gets no marker and each element touching it is
                     // skipped, the ground ones included.
                     net_a(c).add_sub_node({"m", dspf_no_position, dspf_no_position});
                     c.resistors = {res("1", "a1", "m"), res("2", "m", "gnd")};
                     c.capacitors = {cap("1", "m", "gnd"), cap("2", "a1", "m")};
                 },
                 {0}, no_change, marks_a, "", "", ""},
        EdgeCase{"LaterRecordWithAPositionPlacesTheName",
                 [](DspfCell& c) {
                     // The pin m without a position does not claim the name. The later sub-node
                     // places m at (30, 30), and the ground resistor hangs from there with its box
                     // centre at (38, 47).
                     net_a(c).add_pin({"m", 'I', 0.0, dspf_no_position, dspf_no_position});
                     net_a(c).add_sub_node(sub_node("m", 30, 30));
                     c.resistors = {res("1", "m", "gnd")};
                 },
                 {0}, no_change, "R8,8,12,12 R58,8,62,12 R28,28,32,32", "R1 34,43,42,51", "", ""},
        EdgeCase{"PixelOutOfRangeIsNotPlaced",
                 [](DspfCell& c) {
                     // 1e12 and infinity are past the int range at scale 1, so neither node is
                     // marked and both resistors are skipped.
                     net_a(c).add_sub_node(sub_node("far", 1e12, 10));
                     net_a(c).add_sub_node(sub_node("inf", inf, 10));
                     c.resistors = {res("1", "a1", "far"), res("2", "inf", "a1")};
                 },
                 {0}, no_change, marks_a, "", "", ""},
        // x * k beyond the int range clamps to the largest int before the
        // view maps it; at scale 4 that pixel is in range.
        EdgeCase{"FarCoordinateIsClampedBeforeConversion",
                 [](DspfCell& c) { net_a(c).add_sub_node(sub_node("far", 1e12, 0)); }, {0},
                 [](RcOverlayInput& in) { in.view.scale = 4; }, "R1,1,5,5 R13,1,17,5 R536870910,-2,536870914,2", "",
                 "", ""},
        EdgeCase{"ScaleZeroPlacesNothing", a_elements, {0}, [](RcOverlayInput& in) { in.view.scale = 0; }, "", "", "",
                 ""},
        EdgeCase{"ScaleNaNPlacesNothing", a_elements, {0}, [](RcOverlayInput& in) { in.view.scale = nan; }, "", "", "",
                 ""},
        EdgeCase{"MetresPerUnitZeroPlacesNothing", a_elements, {0},
                 [](RcOverlayInput& in) { in.metresPerUnit = 0; }, "", "", "", ""},
        EdgeCase{"MetresPerUnitNegativePlacesNothing", a_elements, {0},
                 [](RcOverlayInput& in) { in.metresPerUnit = -1e-6; }, "", "", "", ""},
        EdgeCase{"MetresPerUnitNaNPlacesNothing", a_elements, {0},
                 [](RcOverlayInput& in) { in.metresPerUnit = nan; }, "", "", "", ""},
        EdgeCase{"MetresPerUnitInfinitePlacesNothing", a_elements, {0},
                 [](RcOverlayInput& in) { in.metresPerUnit = inf; }, "", "", "", ""},
        EdgeCase{"MetresPerUnitTooSmallForAFactorPlacesNothing", a_elements, {0},
                 [](RcOverlayInput& in) { in.metresPerUnit = 1e-320; }, "", "", "", ""}),
    TD::test::CaseName());

TEST(Overlay, PensAreSetOnceBeforeEachLoop)
{
    Dspf doc;
    doc.cells = {base_cell()};
    a_elements(doc.cells[0]);
    // This adds a second resistor with ground as its first node, so a ground resistor joins the
    // run of ordinary ones.
    doc.cells[0].resistors.push_back(res("2", "gnd", "a2"));
    const std::vector<const DspfNet*> nets{&doc.cells[0].nets[0]};
    RcOverlayInput input;
    input.dspf = &doc;
    input.cellName = "inv";
    input.checkedNets = nets;
    input.metresPerUnit = 1e-6;
    input.showResistors = input.showGroundCaps = input.showCouplingCaps = true;
    input.resistorColor = TD::platform::clMaroon;
    input.groundCapColor = TD::platform::clNavy;
    input.couplingCapColor = TD::platform::clGreen;
    RecordingCanvas canvas;
    canvas.Pen.Width = 5; // a used canvas: the markers still get the fresh tools
    canvas.Brush.Color = TD::platform::clRed;
    RcHitLists hits;
    DrawRcOverlay(canvas, input, hits);

    // Consecutive calls with the same pen collapse, so each colour appearing once means its calls
    // form one uninterrupted block. The blocks are black width-1 markers, then maroon width-2
    // resistors including the ground one, then navy ground capacitors, then green coupling
    // capacitors.
    std::vector<std::pair<TD::platform::TColor, int>> pens;
    for (const auto& call : canvas.calls())
        if (pens.empty() || pens.back() != std::pair{call.pen.Color, call.pen.Width})
            pens.emplace_back(call.pen.Color, call.pen.Width);
    EXPECT_EQ(pens, (std::vector<std::pair<TD::platform::TColor, int>>{{TD::platform::clBlack, 1},
                                                                      {TD::platform::clMaroon, 2},
                                                                      {TD::platform::clNavy, 1},
                                                                      {TD::platform::clGreen, 1}}));
    // The markers' brush is the default one, even though the canvas brush was set to red
    // beforehand.
    EXPECT_EQ(canvas.calls("Rectangle").front().brush, TD::platform::TBrush{});
}

} // namespace
