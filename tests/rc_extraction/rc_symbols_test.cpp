/*
 * Checks the RC symbol painters by drawing onto a recording canvas and comparing the pen's MoveTo
 * and LineTo calls with a path string. A parameterised table covers resistors and coupling
 * capacitors at various angles, lengths and orders, plus both ground symbols. Further tests cover
 * midpoint rounding, clamping of coordinates at the ends of the int range, leaving the caller's
 * pen and brush unchanged, and the overloads that take a bitmap handle.
 */
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <string>

#include "platform/gui/recording_canvas.h"
#include "rc_extraction/rc_symbols.h"
#include "tests/rc_extraction/canvas_path.h"
#include "tests/support/case_names.h"

using namespace TD::Lithoscan;
using TD::platform::RecordingCanvas;
using TD::platform::TCanvas;
using TD::test::path_of;
using P = TD::util::Point<int>;

namespace {

// One painter call and the pen path it must leave.
struct SymbolCase {
    const char* name;
    std::function<void(TCanvas&)> draw;
    // The pen's path: M for MoveTo, L for LineTo, in call order.
    const char* path;
};

// gtest prints a parameter through PrintTo; writing only the name keeps failure output short.
void PrintTo(const SymbolCase& c, std::ostream* os)
{
    *os << c.name;
}

class SymbolPath : public ::testing::TestWithParam<SymbolCase> {};

TEST_P(SymbolPath, DrawsExactlyTheseLines)
{
    RecordingCanvas canvas;
    GetParam().draw(canvas);
    EXPECT_EQ(path_of(canvas), GetParam().path);
}

// The endpoints are captured by value so the painter can be stored in a case and run later.
auto resistor(P a, P b)
{
    return [=](TCanvas& c) { DrawResistor(c, a, b); };
}

auto coupling(P a, P b)
{
    return [=](TCanvas& c) { DrawCouplingCapacitor(c, a, b); };
}

// Worked numbers for ResistorAlongX: the midpoint is 50, the zigzag spans 32 units (34 to 66) with
// peaks of 4 every 8 units, and leads join it to each end. At 32 apart or less a straight line is
// drawn instead; at 33 the zigzag covers 0 to 32, leaving the lead from a empty. A coupling
// capacitor's plates sit 2 units either side of the midpoint and are 8 long; leads come from the
// lower or left point first, whatever the argument order.
INSTANTIATE_TEST_SUITE_P(
    Painters, SymbolPath,
    ::testing::Values(
        // Zigzag first, then the lead from a, then the lead from b.
        SymbolCase{"ResistorAlongX", resistor({0, 0}, {100, 0}),
                   "M34,0 L38,-4 L46,4 L54,-4 L62,4 L66,0 M0,0 L34,0 M100,0 L66,0"},
        SymbolCase{"ResistorReversedPeaksTheOtherWay", resistor({100, 0}, {0, 0}),
                   "M66,0 L62,4 L54,-4 L46,4 L38,-4 L34,0 M100,0 L66,0 M0,0 L34,0"},
        SymbolCase{"ResistorSlantedRoundsEachVertex", resistor({0, 0}, {60, 80}),
                   "M20,27 L26,28 L24,39 L35,41 L34,52 L39,53 M0,0 L20,27 M60,80 L40,53"},
        SymbolCase{"ResistorExactly32ApartIsALine", resistor({0, 0}, {32, 0}), "M0,0 L32,0"},
        SymbolCase{"ResistorVertical32ApartIsALine", resistor({5, 5}, {5, 37}), "M5,5 L5,37"},
        SymbolCase{"ResistorCoincidentPointsIsALine", resistor({7, 9}, {7, 9}), "M7,9 L7,9"},
        SymbolCase{"Resistor33ApartHasAnEmptyLead", resistor({0, 0}, {33, 0}),
                   "M0,0 L4,-4 L12,4 L20,-4 L28,4 L32,0 M0,0 L0,0 M33,0 L32,0"},
        SymbolCase{"GroundResistor", [](TCanvas& c) { DrawGroundResistor(c, {100, 50}); },
                   "M100,50 L108,58 L108,82 L112,86 L104,86 L108,82"},
        SymbolCase{"GroundCapacitor", [](TCanvas& c) { DrawGroundCapacitor(c, {100, 50}); },
                   "M100,50 L92,58 L92,66 L96,66 L88,66 M96,68 L88,68 M92,68 L92,76 L96,76 L92,80 L88,76 L92,76"},
        // The lead from the lower point comes first.
        SymbolCase{"CouplingVertical", coupling({10, 0}, {10, 40}),
                   "M10,40 L10,22 M10,0 L10,18 M6,22 L14,22 M6,18 L14,18"},
        SymbolCase{"CouplingVerticalReversed", coupling({10, 40}, {10, 0}),
                   "M10,40 L10,22 M10,0 L10,18 M6,22 L14,22 M6,18 L14,18"},
        SymbolCase{"CouplingSlanted", coupling({0, 0}, {30, 40}),
                   "M0,0 L14,18 M30,40 L16,22 M11,20 L17,16 M13,24 L19,20"},
        SymbolCase{"Coupling3ApartIsALine", coupling({0, 0}, {3, 0}), "M0,0 L3,0"},
        SymbolCase{"CouplingCoincidentIsALine", coupling({2, 2}, {2, 2}), "M2,2 L2,2"},
        SymbolCase{"Coupling4ApartHasEmptyLeads", coupling({0, 0}, {4, 0}),
                   "M0,0 L0,0 M4,0 L4,0 M0,-4 L0,4 M4,-4 L4,4"},
        // The lead from the left point comes first; -25 / 2 truncates to -12.
        SymbolCase{"CouplingNegativeMidpointTruncates", coupling({-25, 3}, {0, 3}),
                   "M-25,3 L-14,3 M0,3 L-10,3 M-14,-1 L-14,7 M-10,-1 L-10,7"},
        SymbolCase{"CouplingHorizontalReversed", coupling({0, 3}, {-25, 3}),
                   "M-25,3 L-14,3 M0,3 L-10,3 M-14,-1 L-14,7 M-10,-1 L-10,7"}),
    TD::test::CaseName());

// Each sum is halved with truncation toward zero: -25 / 2 gives -12, -3 / 2 gives -1. The extreme
// case shows that the sum of two large values does not overflow.
TEST(SymbolMidpoint, TruncatesEachSumTowardZero)
{
    EXPECT_EQ(symbol_midpoint({-3, 5}, {0, 0}), P(-1, 2));
    EXPECT_EQ(symbol_midpoint({-25, -3}, {0, 0}), P(-12, -1));
    EXPECT_EQ(symbol_midpoint({2147483647, -2147483647 - 1}, {2147483647, -2147483647 - 1}),
              P(2147483647, -2147483647 - 1));
}

TEST(SymbolPainters, PointsAtTheEndsOfTheIntRangeClampInsteadOfWrapping)
{
    const int max = std::numeric_limits<int>::max();
    const int min = std::numeric_limits<int>::min();
    RecordingCanvas canvas;
    // At (100, 50) the symbol's rightmost x is 112, an offset of +12; here max - 10 + 12 would
    // pass max and is clamped to max, which the "L" + m step expects.
    DrawGroundResistor(canvas, {max - 10, max - 40});
    const std::string m = std::to_string(max);
    EXPECT_EQ(path_of(canvas), "M" + std::to_string(max - 10) + "," + std::to_string(max - 40) + " L" +
                                   std::to_string(max - 2) + "," + std::to_string(max - 32) + " L" +
                                   std::to_string(max - 2) + "," + std::to_string(max - 8) + " L" + m + "," +
                                   std::to_string(max - 4) + " L" + std::to_string(max - 6) + "," +
                                   std::to_string(max - 4) + " L" + std::to_string(max - 2) + "," +
                                   std::to_string(max - 8));
    canvas.clear();
    // At (max, max) every offset vertex clamps back onto the start point.
    DrawGroundResistor(canvas, {max, max});
    for (const auto& call : canvas.calls()) {
        EXPECT_EQ(call.args[0], max);
        EXPECT_EQ(call.args[1], max);
    }
    // Points at opposite ends: every symbol is drawn whole, with no
    // intermediate sum overflowing (the sanitizer build checks that).
    canvas.clear();
    DrawResistor(canvas, {min, min}, {max, max});
    DrawCouplingCapacitor(canvas, {min, max}, {max, min});
    DrawCouplingCapacitor(canvas, {min, 0}, {max, 0});
    DrawGroundCapacitor(canvas, {min, min});
    // Call counts per symbol: 10 for a resistor (MoveTo/LineTo pairs for the zigzag and both
    // leads), 8 for each coupling capacitor, 13 for the ground capacitor, showing that each was
    // drawn whole.
    EXPECT_EQ(canvas.calls().size(), 10u + 8u + 8u + 13u);
}

// The painters only move and draw lines with whatever pen the caller set, and restore nothing
// because they change nothing.
TEST(SymbolPainters, DrawWithTheCallersPenAndLeaveTheToolsAlone)
{
    RecordingCanvas canvas;
    canvas.Pen.Color = TD::platform::clRed;
    canvas.Pen.Width = 2;
    const auto pen = canvas.Pen;
    const auto brush = canvas.Brush;
    DrawResistor(canvas, {0, 0}, {100, 0});
    DrawGroundResistor(canvas, {0, 0});
    DrawGroundCapacitor(canvas, {0, 0});
    DrawCouplingCapacitor(canvas, {0, 0}, {30, 40});
    for (const auto& call : canvas.calls()) {
        EXPECT_TRUE(call.name == "MoveTo" || call.name == "LineTo") << call.name;
        EXPECT_EQ(call.pen, pen);
    }
    EXPECT_EQ(canvas.Pen, pen);
    EXPECT_EQ(canvas.Brush, brush);
}

TEST(SymbolPainters, BitmapHandleDrawsIntoTheSharedBitmapAndAReleasedOneNothing)
{
    TD::util::Bitmap overlay(60, 60);
    overlay->Canvas()->Pen.Color = TD::platform::clRed;
    // The copied handle shares the bitmap, so the lead and body pixels appear in overlay.
    DrawGroundResistor(overlay, {10, 10}); // a copy of the handle
    EXPECT_EQ(overlay->Canvas()->Pixel(10, 10), TD::platform::clRed);
    EXPECT_EQ(overlay->Canvas()->Pixel(18, 30), TD::platform::clRed);
    // Line ends are excluded: the lead stops before (18, 18) and the body
    // starts there, so (18, 18) is drawn by the body.
    EXPECT_EQ(overlay->Canvas()->Pixel(9, 10), TD::platform::clWhite);

    TD::util::Bitmap released(10, 10);
    // After release the handle is null; the painters draw nothing and it stays null.
    delete released.release();
    DrawResistor(released, {0, 0}, {100, 0});
    DrawGroundCapacitor(released, {0, 0});
    DrawCouplingCapacitor(released, {0, 0}, {30, 40});
    EXPECT_EQ(released.get(), nullptr);
}

} // namespace
