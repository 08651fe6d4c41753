/*
 * Tests for the RC overlay's text readouts and its lookup under the mouse. Drawing the overlay
 * fills an RcHitLists with each drawn element and its box; rc_under_mouse searches those lists for
 * a point, and the label functions turn what it finds into text. The overlay must therefore be
 * drawn before any lookup. Net entries and the capacitance filter text are checked with both
 * decimal separators.
 */
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

#include "platform/gui/recording_canvas.h"
#include "rc_extraction/rc_readout.h"
#include "tests/rc_extraction/rc_example.h"

using namespace TD::Lithoscan;
using TD::util::FormatSettings;
using P = TD::util::Point<int>;

namespace {

// The first string is the decimal separator, as "15.5" against "15,5" below shows; comma swaps the
// pair.
const FormatSettings dot{".", ","};
const FormatSettings comma{",", "."};

TEST(RcReadout, ExampleListsItsNetsAndReadsTheSymbolsUnderTheMouse)
{
    Dspf doc;
    TD::test::load_rc_example(doc);
    const DspfCell* cell = doc.find_cell("inv_x1");
    ASSERT_NE(cell, nullptr);
    ASSERT_EQ(cell->nets.size(), 2u);
    EXPECT_EQ(net_item_text(cell->nets[0], dot), "in (1.5E-15)");
    EXPECT_EQ(net_item_text(cell->nets[1], dot), "out (2.1E-15)");

    // Only net "in" is checked, so only its elements are drawn and recorded for the lookups below.
    const std::vector<const DspfNet*> nets{&cell->nets[0]};
    RcOverlayInput input = TD::test::rc_example_input(doc);
    input.checkedNets = nets;
    TD::platform::RecordingCanvas canvas;
    RcHitLists hits;
    DrawRcOverlay(canvas, input, hits);

    // R1's box is (26, 236)-(34, 244), C1's (48, 293)-(56, 301).
    const RcUnderMouse r1 = rc_under_mouse(hits, {30, 240}, true, true, true);
    // The three flags enable resistors, ground capacitors and coupling capacitors, in that order;
    // a point in R1's box alone finds no capacitor, so that label is empty.
    EXPECT_EQ(res_label_text(r1.res, dot), "R1=12.5 [in, in:1] 1#2 in");
    EXPECT_EQ(cap_label_text(r1.cap, dot), "");
    const RcUnderMouse c1 = rc_under_mouse(hits, {50, 295}, true, true, true);
    EXPECT_EQ(cap_label_text(c1.cap, dot), "C1=3E-16 [in:1, gnd]");
    EXPECT_EQ(res_label_text(c1.res, dot), "");
}

TEST(RcReadout, LabelTextsRestoreTheElementNames)
{
    // The stored names lack the kind letter; the labels put "C" or "R" back in front.
    const DspfCap c12{"12", "a", "b", 2e-15};
    EXPECT_EQ(cap_label_text(&c12, dot), "C12=2E-15 [a, b]");
    const DspfRes r7{"7", "in", "out", {"x#y#", "3"}, 15.5};
    EXPECT_EQ(res_label_text(&r7, dot), "R7=15.5 [in, out] x#y# 3");
    EXPECT_EQ(res_label_text(&r7, comma), "R7=15,5 [in, out] x#y# 3");
    const DspfRes bare{"2", "a", "b", {}, 1e6};
    // With no extra fields the label still ends in two blanks, one for each extra slot.
    EXPECT_EQ(res_label_text(&bare, dot), "R2=1000000 [a, b]  ");
    EXPECT_EQ(cap_label_text(nullptr, dot), "");
    EXPECT_EQ(res_label_text(nullptr, dot), "");
}

TEST(RcReadout, NetItemTextWritesTheCapacitanceInTheGeneralForm)
{
    DspfNet net;
    net.name = "n";
    // A net with no capacitance set prints 0; values use the general form, plain or with an
    // upper-case exponent.
    EXPECT_EQ(net_item_text(net, dot), "n (0)");
    net.name = "vdd";
    net.capacitance = 1.5e-15;
    EXPECT_EQ(net_item_text(net, dot), "vdd (1.5E-15)");
    EXPECT_EQ(net_item_text(net, comma), "vdd (1,5E-15)");
    net.capacitance = 0.25;
    EXPECT_EQ(net_item_text(net, dot), "vdd (0.25)");
}

// Records whose boxes overlap at (5, 5).
struct Overlapping {
    DspfCap g1{"1", "a", "gnd", 1}, g2{"2", "b", "gnd", 1}, k1{"3", "a", "b", 1};
    DspfRes r1{"1", "a", "b", {}, 1};
    RcHitLists hits;
    Overlapping()
    {
        // Boxes are half-open: their right edge lies outside. g1, g2 and r1 all hold (5, 5), and
        // the two ground capacitors come ahead of the coupling one.
        hits.groundCaps = {{&g1, {0, 0, 8, 8}}, {&g2, {2, 2, 10, 10}}};
        hits.couplingCaps = {{&k1, {4, 4, 12, 12}}};
        hits.resistors = {{&r1, {1, 1, 9, 9}}};
    }
};

TEST(RcReadout, FirstRecordedBoxWinsAndGroundComesBeforeCoupling)
{
    const Overlapping o;
    // g1 beats g2 and k1 because the ground list is searched first and the first matching box in a
    // list is taken; resistors have their own result.
    const RcUnderMouse all = rc_under_mouse(o.hits, {5, 5}, true, true, true);
    EXPECT_EQ(all.cap, &o.g1);
    EXPECT_EQ(all.res, &o.r1);
    // Past g1's box (half-open: x = 8 is outside it) g2 is found.
    EXPECT_EQ(rc_under_mouse(o.hits, {8, 5}, true, true, true).cap, &o.g2);
    // Only the coupling box holds (11, 11).
    EXPECT_EQ(rc_under_mouse(o.hits, {11, 11}, true, true, true).cap, &o.k1);
    // x = 12 is on k1's right edge, so no box holds the point.
    EXPECT_EQ(rc_under_mouse(o.hits, {12, 11}, true, true, true).cap, nullptr);
}

TEST(RcReadout, HiddenKindsAreNotSearched)
{
    const Overlapping o;
    // Ground list off: the coupling capacitor there is found instead.
    EXPECT_EQ(rc_under_mouse(o.hits, {5, 5}, true, false, true).cap, &o.k1);
    EXPECT_EQ(rc_under_mouse(o.hits, {5, 5}, true, false, false).cap, nullptr);
    EXPECT_EQ(rc_under_mouse(o.hits, {5, 5}, false, true, true).res, nullptr);
    EXPECT_EQ(rc_under_mouse(o.hits, {5, 5}, false, true, true).cap, &o.g1);
}

TEST(RcReadout, FilterTextIsAPlainNumberInFarads)
{
    // The text must be a bare number: blanks around it are allowed, while a unit suffix or empty
    // text gives nullopt.
    EXPECT_EQ(read_min_capacitance("1e-15", dot), 1e-15);
    EXPECT_EQ(read_min_capacitance(" 0 ", dot), 0.0);
    EXPECT_EQ(read_min_capacitance("1,5E-15", comma), 1.5e-15);
    EXPECT_EQ(read_min_capacitance("1f", dot), std::nullopt);
    EXPECT_EQ(read_min_capacitance("", dot), std::nullopt);
    EXPECT_EQ(read_min_capacitance("1.5e-15F", dot), std::nullopt);
}

TEST(RcReadout, MinimumIsZeroUnlessTheFilterIsOnWithANumber)
{
    // A filter that is off, or on with text that does not parse, gives 0.
    EXPECT_EQ(capacitance_minimum(false, "1e-15", dot), 0.0);
    EXPECT_EQ(capacitance_minimum(true, "1e-15", dot), 1e-15);
    EXPECT_EQ(capacitance_minimum(true, "1f", dot), 0.0);
    EXPECT_EQ(capacitance_minimum(true, "", dot), 0.0);
}

} // namespace
