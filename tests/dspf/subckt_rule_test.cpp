/*
 * Checks the rule that reads one ".SUBCKT" block into a DspfCell, row by row: each Row gives a
 * text, whether the rule matches, the byte where it must stop and the cell it must leave behind,
 * even on failure. expect_rows turns the At marker into a byte offset, runs the rule through
 * parse_text with a fresh name pool and compares both the stop and the cell. The rows cover the
 * header, capacitor and resistor lines, skipped lines between elements, and line starts. Node
 * names holding '/' or ':' parse only after set_node_chars has supplied those header characters.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "dspf/subckt_rule.h"
#include "tests/dspf/dspf_support.h"

using namespace TD::Lithoscan;
using TD::test::expect_cell;
using TD::test::no_pos;
using TD::test::parse_text;
using TD::test::pin;
using TD::test::set_node_chars;
using TD::test::Stop;

namespace {

using DspfSubcircuit = TD::test::DspfTest;

// Where the parse must stop: in front of the first `marker` of the text
// (after its `skip` bytes), or at the end when there is no marker.
struct At {
    // Null means the parse must run to the end of the text.
    const char* marker = nullptr;
    // Added to the marker's offset; for example {".ENDS", 5} puts the stop just after ".ENDS", in
    // front of a trailing "\n" or " top\n".
    std::ptrdiff_t skip = 0;
};

// matched is the rule's result; cell is what the rule must have filled in, which on a failed row
// is the part read before the break.
struct Row {
    const char* what;
    std::string text;
    bool matched;
    At at;
    DspfCell cell;
};

DspfCell cell_of(std::string name, std::vector<DspfName> ports, std::string ground)
{
    DspfCell cell;
    cell.name = name;
    cell.ports = ports;
    cell.ground_net = ground;
    return cell;
}

// Takes the cell by value, so adding elements to the shared t leaves t empty for the other rows.
DspfCell with_caps(DspfCell cell, std::vector<DspfCap> caps)
{
    cell.capacitors = std::move(caps);
    return cell;
}

DspfCell with_res(DspfCell cell, std::vector<DspfRes> res)
{
    cell.resistors = std::move(res);
    return cell;
}

void expect_rows(const std::vector<Row>& rows)
{
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // With no marker the parse must consume the whole text.
        std::ptrdiff_t stop = static_cast<std::ptrdiff_t>(row.text.size());
        if (row.at.marker) {
            const auto found = row.text.find(row.at.marker);
            ASSERT_NE(found, std::string::npos) << row.at.marker;
            // For example, "...\n.ENDS\n" with {".ENDS", 5} gives the offset of ".ENDS" plus 5,
            // the byte of the final line feed.
            stop = static_cast<std::ptrdiff_t>(found) + row.at.skip;
        }
        DspfNamePool pool; // outlives the cell, whose short lists it holds
        DspfCell cell;
        // Stop holds the match flag and the byte offset where the rule stopped, so a row fails if
        // either differs.
        EXPECT_EQ(parse_text(DspfSubcktRule(&cell, &pool), row.text), (Stop{row.matched, stop}));
        expect_cell(cell, row.cell);
    }
}

// The smallest header the element rows build on; t is the cell it yields with no elements.
const std::string head = ".SUBCKT t\n*|GROUND_NET 0\n";
const DspfCell t = cell_of("t", {}, "0");

// The keyword may be all upper or all lower case, and a mixed-case one fails at its first byte.
// Ports run on over lines until a comment or "*|GROUND_NET". A byte outside the identifier set
// stops the rule there and keeps the name and ports read so far, e.g. "to" from "to-p".
TEST_F(DspfSubcircuit, HeaderGivesNamePortsAndGroundNet)
{
    expect_rows({
        {"three lines", ".SUBCKT top a b\n*|GROUND_NET 0\n.ENDS", true, {}, cell_of("top", {"a", "b"}, "0")},
        {"lower-case keyword", ".subckt top a\n*|GROUND_NET gnd\n.ENDS\n", true, {".ENDS", 5},
         cell_of("top", {"a"}, "gnd")},
        {"skipped lines before", "* c\n\n.SUBCKT top\n*|GROUND_NET 0\n.ENDS", true, {}, cell_of("top", {}, "0")},
        {"ports over several lines", ".SUBCKT top a b\nc d\n  e\n*|GROUND_NET 0\n.ENDS", true, {},
         cell_of("top", {"a", "b", "c", "d", "e"}, "0")},
        {"an instance line reads as ports", ".SUBCKT top a\nXI1 n1 n2 cell\n*|GROUND_NET 0\n.ENDS", true, {},
         cell_of("top", {"a", "XI1", "n1", "n2", "cell"}, "0")},
        {"ports end at a comment", ".SUBCKT top a\n* c\n*|GROUND_NET 0\n.ENDS", true, {}, cell_of("top", {"a"}, "0")},
        {"nothing read after ENDS", ".SUBCKT top\n*|GROUND_NET 0\n.ENDS top\n", true, {".ENDS", 5},
         cell_of("top", {}, "0")},
        // The header breaks off where a name holds a byte outside the
        // identifier set; ".ENDS" is sought there.
        {"bracket in a port", ".SUBCKT top a[0] b\n*|GROUND_NET 0\n.ENDS", false, {"["}, cell_of("top", {"a"}, "")},
        {"hyphen in the name", ".SUBCKT to-p\n*|GROUND_NET 0\n.ENDS", false, {"-"}, cell_of("to", {}, "")},
        {"mixed-case keyword", ".Subckt top\n*|GROUND_NET 0\n.ENDS", false, {".Subckt"}, cell_of("", {}, "")},
        {"lower-case ends", ".SUBCKT top\n*|GROUND_NET 0\n.ends", false, {".ends"}, cell_of("top", {}, "0")},
        // A header that stops before "*|GROUND_NET" at ".ENDS" matches.
        {"no ground net", ".SUBCKT top a b\n.ENDS", true, {}, cell_of("top", {"a", "b"}, "")},
        {"ENDS where SUBCKT was expected", "* c\n.ENDS\n", true, {".ENDS", 5}, cell_of("", {}, "")},
        {"empty text", "", false, {}, cell_of("", {}, "")},
        {"cut after the header", ".SUBCKT top\n*|GROUND_NET 0\n", false, {}, cell_of("top", {}, "0")},
    });
}

// "F" right after the number is the femto scale. A blank before the suffix leaves the value 2 and
// fails one byte into " f". Lines that are no element here, or a capacitor without a value, fail
// at their first byte and leave t unchanged.
TEST_F(DspfSubcircuit, CapacitorLines)
{
    expect_rows({
        {"femto with unit", head + "C12 a b 2fF\n.ENDS", true, {}, with_caps(t, {{"12", "a", "b", 2e-15}})},
        {"F alone is femto", head + "C1 a b 2F\n.ENDS", true, {}, with_caps(t, {{"1", "a", "b", 2e-15}})},
        {"the Part's example", head + "C7 a b 2f\n.ENDS", true, {}, with_caps(t, {{"7", "a", "b", 2e-15}})},
        {"exponent form", head + "Cg2_3 XI10 0 6.20036e-17\n.ENDS", true, {},
         with_caps(t, {{"g2_3", "XI10", "0", 6.20036e-17}})},
        {"two on one line, one over two lines", head + "C1 a b 1 C2 c d 2\nC3\ne\nf 3\n.ENDS", true, {},
         with_caps(t, {{"1", "a", "b", 1}, {"2", "c", "d", 2}, {"3", "e", "f", 3}})},
        // The blank ends the value, and no element begins with f.
        {"blank before the suffix", head + "C1 a b 2 f\n.ENDS", false, {" f", 1},
         with_caps(t, {{"1", "a", "b", 2}})},
        {"lower-case c", head + "c1 a b 1\n.ENDS", false, {"c1"}, t},
        {"L line", head + "L1 a b 1\n.ENDS", false, {"L1"}, t},
        {"pin line outside a net", head + "*|P (a I 1)\n.ENDS", false, {"*|P"}, t},
        {"capacitor cut before its value", head + "C1 a b\n.ENDS", false, {"C1"}, t},
    });
}

// Unlike a capacitor, a resistor whose suffix follows a blank still matches, keeping the value 10
// and ignoring "k". With CR LF the parse stops at the offset of "\r\n.ENDS" plus 7, just after
// ".ENDS".
TEST_F(DspfSubcircuit, ResistorLines)
{
    // 10kO is 10 times 1e3, giving 1e4; the two annotations are stored as one pair.
    const DspfRes r5{"5", "inp", "outp", {"3#4", "M1"}, 1e4};
    expect_rows({
        {"annotations", head + "R5 inp outp 10kO $_#3#4 $SN=M1 $X=1\n.ENDS", true, {}, with_res(t, {r5})},
        {"spaced annotations and trailing hash", head + "R5 a b 1 $_#3# $SN = M2\n.ENDS", true, {},
         with_res(t, {{"5", "a", "b", {"3#", "M2"}, 1}})},
        {"empty hash list", head + "R5 a b 1 $_# $SN=M2\n.ENDS", true, {}, with_res(t, {{"5", "a", "b", {"", "M2"}, 1}})},
        // A group that breaks off keeps what it assigned.
        {"no second annotation", head + "R5 inp outp 10 $_#3 $X=1\n.ENDS", true, {},
         with_res(t, {{"5", "inp", "outp", {"3", ""}, 10}})},
        {"blank before the suffix", head + "R5 inp outp 10 k\n.ENDS", true, {},
         with_res(t, {{"5", "inp", "outp", {}, 10}})},
        {"mega and milli", head + "R1 a b 4M\nR2 a b 4m\n.ENDS", true, {},
         with_res(t, {{"1", "a", "b", {}, 4e6}, {"2", "a", "b", {}, 4e-3}})},
        {"CR LF line end", head + "R1 a b 2.61557\r\n.ENDS\r\n", true, {"\r\n.ENDS", 7},
         with_res(t, {{"1", "a", "b", {}, 2.61557}})},
        // A bare R or Rx line is dropped and the subcircuit still closes.
        {"bare R", head + "R\n.ENDS", true, {}, t},
        {"R and a name only", head + "Rx\n.ENDS", true, {}, t},
        // A resistor line needs its line feed.
        {"last line without line feed", head + "R1 a b 1", false, {}, t},
        {"lower-case r", head + "r1 a b 1\n.ENDS", false, {"r1"}, t},
    });
}

TEST_F(DspfSubcircuit, ElementsInAnyOrderWithSkippedLinesBetween)
{
    // Without these header characters "n:1" would not read as a node name and the first capacitor
    // line would fail.
    set_node_chars('/', ':');
    DspfCell cell = with_res(with_caps(t, {{"1", "n:1", "0", 1e-15}, {"2", "m", "n", 2e-15}}),
                             {{"1", "n", "n:1", {}, 3}});
    DspfNet n;
    n.name = "n";
    // "1f" on the NET line gives 1e-15; the pin has no position, so both coordinates are no_pos.
    n.capacitance = 1e-15;
    n.set_pins({pin("n", 'I', 0, no_pos, no_pos)});
    DspfNet m;
    m.name = "m";
    m.capacitance = 2e-15;
    // Nets are expected in file order; the M1, x1 and comment lines add nothing to the cell.
    cell.nets = {n, m};
    expect_rows({
        {"net, capacitor, net, resistor, capacitor",
         head + "*|NET n 1f\n*|P (n I 0)\nC1 n:1 0 1f\n* c\n*|NET m 2f\nM1 d g s b\nR1 n n:1 3\nx1 a b\nC2 m n 2f\n"
                "* end\n.ENDS",
         true, {}, cell},
    });
}

// After a resistor an indented line may still start C or ".ENDS". An indented comment ends the
// element body, so a capacitor after it fails, while after a capacitor the same comment is
// skipped. A tab is not accepted as indentation after a resistor.
TEST_F(DspfSubcircuit, LineStartsAfterResistorsAndCapacitors)
{
    expect_rows({
        {"indented lines after a resistor", head + "R1 a b 1\n  C2 a b 1\n  .ENDS", true, {},
         with_res(with_caps(t, {{"2", "a", "b", 1}}), {{"1", "a", "b", {}, 1}})},
        // An indented comment ends the body; the closing skipped lines
        // then take it, and ".ENDS" must follow.
        {"indented comment after a resistor, then ENDS", head + "R1 a b 1\n  * c\n.ENDS", true, {},
         with_res(t, {{"1", "a", "b", {}, 1}})},
        {"indented comment after a resistor, then a capacitor", head + "R1 a b 1\n  * c\nC2 a b 1\n.ENDS", false,
         {"C2"}, with_res(t, {{"1", "a", "b", {}, 1}})},
        // A capacitor's closing blanks take the indentation.
        {"indented comment after a capacitor", head + "C1 a b 1\n  * c\nC2 a b 1\n.ENDS", true, {},
         with_caps(t, {{"1", "a", "b", 1}, {"2", "a", "b", 1}})},
        {"tab after a resistor", head + "R1 a b 1\n\tC2 a b 1\n.ENDS", false, {"\t"},
         with_res(t, {{"1", "a", "b", {}, 1}})},
    });
}

TEST_F(DspfSubcircuit, NodeNamesUseTheHeaderCharacters)
{
    const std::string text = head + "C1 X1/M2:D 0 1f\n.ENDS";
    // This runs before set_node_chars, so '/' and ':' end the name and the line fails at "C1"; the
    // second call then reads the same text as one node name.
    expect_rows({{"without divider and delimiter", text, false, {"C1"}, t}});
    set_node_chars('/', ':');
    expect_rows({{"with divider and delimiter", text, true, {}, with_caps(t, {{"1", "X1/M2:D", "0", 1e-15}})}});
}

} // namespace
