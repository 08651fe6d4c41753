#include <algorithm>
#include <cstddef>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

#include "dspf/net_rule.h"
#include "tests/dspf/dspf_support.h"

using namespace TD::Lithoscan;
using TD::test::expect_net;
using TD::test::inst_pin;
using TD::test::no_pos;
using TD::test::parse_text;
using TD::test::pin;
using TD::test::set_node_chars;
using TD::test::Stop;
using TD::test::sub_node;

namespace {

using DspfNetBlock = TD::test::DspfTest;

// stop is the matched flag together with the byte offset from the start of text. net is the record
// the parse must leave behind.
struct Row {
    const char* what;
    std::string text;
    Stop stop;
    DspfNet net;
};

// Defaults give a net with no records. The three lists go in through the setters, in the order
// pins, instance pins, sub-nodes, which is the order the expected listing compares.
DspfNet net_of(std::string_view name, double capacitance, std::vector<DspfPin> pins = {},
               std::vector<DspfInstPin> inst_pins = {}, std::vector<DspfSPin> sub_nodes = {})
{
    DspfNet net;
    net.name = name;
    net.capacitance = capacitance;
    net.set_pins(pins);
    net.set_inst_pins(inst_pins);
    net.set_sub_nodes(sub_nodes);
    return net;
}

// A new net, pool and scratch for every row means no row can see records or names left over from
// another row.
void expect_rows(const std::vector<Row>& rows)
{
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        DspfNet net;
        DspfNamePool names;
        DspfPinScratch scratch;
        EXPECT_EQ(parse_text(DspfNetRule(&net, &names, &scratch), row.text), row.stop);
        expect_net(net, row.net);
    }
}

// Rows built on this line start their offsets at 10. For example, appending "*|P (a I 0.2)", which
// is 13 bytes, gives a stop of 23.
const std::string net_line = "*|NET n 1\n"; // 10 bytes

// A block stops in front of a capacitor line, in front of a second *|NET line (offset 10 in the
// row with two nets), and in front of an indented line. Pin lines may come in any order and may
// repeat, and each kind keeps its file order. A pin line may span several text lines, or share one
// text line with another pin line.
TEST_F(DspfNetBlock, ReadsNetPinInstancePinAndSubNode)
{
    set_node_chars('/', ':');
    const std::string example = "*|NET out 0.5PF\n*|P (out I 0.2PF 10.5 20)\n*|I (X1:A X1 A O 0.5fF 3 4)\n"
                                "*|S (out:1 5 6)\n";
    const DspfNet out = net_of("out", 5e-13, {pin("out", 'I', 2e-13, 10.5, 20)}, {inst_pin("X1:A", 'O', 5e-16, 3, 4)},
                               {sub_node("out:1", 5, 6)});
    // Gives the offset at the end of the example plus a tail of passed text. For example, at("*
    // c\n  ") passes the comment and the two blanks and stops at the next *|NET.
    const auto at = [&](const std::string& tail) { return static_cast<std::ptrdiff_t>(example.size() + tail.size()); };
    expect_rows({
        {"the example, to the end", example, {true, at("")}, out},
        {"the example, then a capacitor", example + "C1 a b 1\n", {true, at("")}, out},
        {"the example, then comments and another net", example + "* c\n  *|NET m 1\n", {true, at("* c\n  ")}, out},
        {"pin lines in another order, repeated",
         "*|NET n 1\n*|S (s1 1 2)\n*|P (p1 I 1)\n*|S (s2 3 4)\n*|I (i1 X1 A O 2)\n*|P (p2 O 2)\n",
         {true, 80},
         net_of("n", 1, {pin("p1", 'I', 1, no_pos, no_pos), pin("p2", 'O', 2, no_pos, no_pos)},
                {inst_pin("i1", 'O', 2, no_pos, no_pos)}, {sub_node("s1", 1, 2), sub_node("s2", 3, 4)})},
        {"a net right after a net", "*|NET a 1\n*|NET b 2\n", {true, 10}, net_of("a", 1)},
        {"real extractor lines", "*|NET SL3B 0.00476108PF\n*|P (SL3B O 0 0.589889 -1.27489)\n"
                                 "*|I (XI14/xC0:T2 XI14/xC0 T2 B 0 1.46989 1.30989)\n",
         {true, 107},
         net_of("SL3B", 0.00476108e-12, {pin("SL3B", 'O', 0, 0.589889, -1.27489)},
                {inst_pin("XI14/xC0:T2", 'B', 0, 1.46989, 1.30989)})},
        {"several pin lines on one text line", net_line + "*|P (a I 1 0 0) *|P (b I 2 0 0)",
         {true, 41}, net_of("n", 1, {pin("a", 'I', 1, 0, 0), pin("b", 'I', 2, 0, 0)})},
        {"fields over several text lines", net_line + "*|P (a\nI 1\n2 3\n)\n", {true, 27},
         net_of("n", 1, {pin("a", 'I', 1, 2, 3)})},
        {"a missing type is the next byte", net_line + "*|P (A 12 1 2)", {true, 24},
         net_of("n", 1, {pin("A", '1', 2, 1, 2)})},
        {"an instance name with the divider", net_line + "*|I (X1:A X1/M2 A I 1 0 0)", {true, 36},
         net_of("n", 1, {}, {inst_pin("X1:A", 'I', 1, 0, 0)})},
    });
}

// When x has no y, the position reads nothing. The closing parenthesis is then sought at the x, so
// the pin line fails and is dropped, and the block stops there. For example, 10 + "*|P (a I 0.2 "
// gives 23, in front of the 7.
TEST_F(DspfNetBlock, PositionsAreBothNumbersOrAbsent)
{
    set_node_chars('/', ':');
    expect_rows({
        {"no position", net_line + "*|P (a I 0.2)", {true, 23}, net_of("n", 1, {pin("a", 'I', 0.2, no_pos, no_pos)})},
        {"sub-node without position", net_line + "*|S (s)", {true, 17}, net_of("n", 1, {}, {}, {sub_node("s", no_pos, no_pos)})},
        // x without y: the position consumes nothing, ")" is sought at the 7.
        {"x alone", net_line + "*|P (a I 0.2 7)", {true, 23}, net_of("n", 1)},
        {"comma between x and y", net_line + "*|P (a I 0.2 1,2)", {true, 23}, net_of("n", 1)},
        {"sub-node with x alone", net_line + "*|S (s 7)", {true, 17}, net_of("n", 1)},
    });
}

// Multipliers a, f, p and k scale the value: 0.5aF gives 5e-19, and 2k gives 2e3. A lone F means
// femto. In "0.5pf" only the p is read: the net keeps 5e-13 and stops at 12, in front of the f.
// With a blank before the suffix, the net keeps 1.5 unscaled and stops at 12, while a pin line
// fails at the suffix.
TEST_F(DspfNetBlock, ScaleMultiplierIsAppliedOnEveryLine)
{
    set_node_chars('/', ':');
    expect_rows({
        // Pin and instance pin lines apply every multiplier, atto too.
        {"atto on a pin", net_line + "*|P (a I 0.5aF 1 2)", {true, 29}, net_of("n", 1, {pin("a", 'I', 5e-19, 1, 2)})},
        {"atto on an instance pin", net_line + "*|I (a X1 A I 0.5aF 1 2)", {true, 34},
         net_of("n", 1, {}, {inst_pin("a", 'I', 5e-19, 1, 2)})},
        {"atto on the net", "*|NET n 0.5aF", {true, 13}, net_of("n", 5e-19)},
        {"femto on a pin", net_line + "*|P (a I 0.5fF 1 2)", {true, 29}, net_of("n", 1, {pin("a", 'I', 5e-16, 1, 2)})},
        {"kilo on a pin", net_line + "*|P (a I 2k)", {true, 22}, net_of("n", 1, {pin("a", 'I', 2e3, no_pos, no_pos)})},
        {"2F is femto", "*|NET n 2F\n*|P (a I 2F)\n*|I (b X1 A I 2FF)\n", {true, 43},
         net_of("n", 2e-15, {pin("a", 'I', 2e-15, no_pos, no_pos)}, {inst_pin("b", 'I', 2e-15, no_pos, no_pos)})},
        {"2FF is femto farad", "*|NET n 2FF", {true, 11}, net_of("n", 2e-15)},
        // A lower-case unit is not read: the net line ends before it, a
        // pin line fails there.
        {"0.5pf on the net", "*|NET n 0.5pf\n*|P (a I 1)\n", {true, 12}, net_of("n", 5e-13)},
        {"0.5pf on a pin", net_line + "*|P (a I 0.5pf)", {true, 23}, net_of("n", 1)},
        {"blank before the suffix on the net", "*|NET n 1.5 PF\n", {true, 12}, net_of("n", 1.5)},
        {"blank before the suffix on a pin", net_line + "*|P (a I 1.5 PF)", {true, 23}, net_of("n", 1)},
    });
}

TEST_F(DspfNetBlock, BlockEndsAtTheFirstLineThatIsNoPinLine)
{
    set_node_chars('/', ':');
    expect_rows({
        {"comment and device lines pass", net_line + "*|P (a I 1)\n* c\nM1 d g s b\n*|P (b I 2)\nC1 a b 1\n",
         {true, 49}, net_of("n", 1, {pin("a", 'I', 1, no_pos, no_pos), pin("b", 'I', 2, no_pos, no_pos)})},
        {"resistor line ends it", net_line + "*|P (a I 1)\nR1 a b 1\n", {true, 22},
         net_of("n", 1, {pin("a", 'I', 1, no_pos, no_pos)})},
        {"ends", net_line + ".ENDS\n", {true, 10}, net_of("n", 1)},
        {"indented line after a pin line", net_line + "*|P (a I 1)\n   .ENDS", {true, 25},
         net_of("n", 1, {pin("a", 'I', 1, no_pos, no_pos)})},
        {"P without parenthesis", net_line + "*|P a I 1)\n", {true, 14}, net_of("n", 1)},
        // The third field of an instance pin is a plain identifier: the
        // slash becomes the type and the number is sought at the A.
        {"slash in the pin name", net_line + "*|I (X1:A X1 M2/A I 1 0 0)", {true, 26}, net_of("n", 1)},
        // Nothing of a broken line is kept; the next attempt starts where
        // it broke off.
        {"missing parenthesis, next pin line", net_line + "*|P (a I 0.2 1 2\n*|P (b I 0.3)\n", {true, 27},
         net_of("n", 1)},
        // Every attempt fills a fresh record: the x of the broken line
        // does not reach the next pin.
        {"broken pin line, then an instance pin and a pin", net_line + "*|P (a I 0.2 7 8 *|I (i X1 A O 1)\n*|P (b I 1)",
         {true, 55}, net_of("n", 1, {pin("b", 'I', 1, no_pos, no_pos)}, {inst_pin("i", 'O', 1, no_pos, no_pos)})},
        {"missing parenthesis, sub-node on the same line", net_line + "*|P (a I 0.2 1 2 *|S (n 1 2)", {true, 38},
         net_of("n", 1, {}, {}, {sub_node("n", 1, 2)})},
    });
}

// A failed net line still reports where it broke off. When the capacitance is missing, the name
// "n" is already stored and the stop is 8. Skipped lines before the net line are passed, so "*
// c\n" plus 9 bytes gives 13.
TEST_F(DspfNetBlock, NetLineMustMatchForABlock)
{
    set_node_chars('/', ':');
    expect_rows({
        {"lower-case keyword", "*|net n 1\n", {false, 0}, net_of("", 0)},
        {"missing capacitance keeps the name", "*|NET n x\n", {false, 8}, net_of("n", 0)},
        {"pin line first", "*|P (a I 1)\n", {false, 0}, net_of("", 0)},
        {"skipped lines before it", "* c\n*|NET n 1", {true, 13}, net_of("n", 1)},
        {"empty text", "", {false, 0}, net_of("", 0)},
    });
}

// Consecutive nets read with one scratch, each from the stop of the one
// before, as a subcircuit reads them: each keeps its own pin lines in file
// order, read directly or by the grammars, and nothing of the nets before
// it, whose records stay as they were read.
TEST_F(DspfNetBlock, ConsecutiveNetsKeepOnlyTheirOwnPinLines)
{
    set_node_chars('/', ':');
    struct Block {
        std::string text;
        DspfNet net;
    };
    const std::vector<Block> blocks = {
        {"*|NET a 1\n*|S (a:1 1 2)\n*|P (a I 1 3 4)\n*|I (X1:A X1 A O 2 5 6)\n*|S (a:2 7 8)\n* c\n"
         "*|P (a2 O 3)\nM1 d g s b\n*|I (X2:B X2 B I 4)\n",
         net_of("a", 1, {pin("a", 'I', 1, 3, 4), pin("a2", 'O', 3, no_pos, no_pos)},
                {inst_pin("X1:A", 'O', 2, 5, 6), inst_pin("X2:B", 'I', 4, no_pos, no_pos)},
                {sub_node("a:1", 1, 2), sub_node("a:2", 7, 8)})},
        {"*|NET b 2\n", net_of("b", 2)},
        {"*|NET c 3\n*|I (X3:C X3 C B 5)\n", net_of("c", 3, {}, {inst_pin("X3:C", 'B', 5, no_pos, no_pos)})},
        {"*|NET d 4\n*|P (d\nI 1\n2 3\n)\n*|S (d:1 1 2)\n*|P (e I 0.2 7 8 *|I (i X1 A O 1)\n*|P (f I 1)\n",
         net_of("d", 4, {pin("d", 'I', 1, 2, 3), pin("f", 'I', 1, no_pos, no_pos)},
                {inst_pin("i", 'O', 1, no_pos, no_pos)}, {sub_node("d:1", 1, 2)})},
        {"*|NET g 5\n*|S (g:1 9 9)\n", net_of("g", 5, {}, {}, {sub_node("g:1", 9, 9)})},
        {"*|NET h 6\n", net_of("h", 6)},
    };
    // In this order and in reverse, so that each net follows one with more
    // records and one with fewer.
    for (const bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "reversed" : "in order");
        std::vector<const Block*> order;
        for (const Block& block : blocks)
            order.push_back(&block);
        if (reversed)
            std::reverse(order.begin(), order.end());
        std::string text;
        for (const Block* block : order)
            text += block->text;

        DspfNamePool names;
        // One scratch and one pool serve all six nets. This checks that records gathered for one
        // net never leak into the net read after it.
        DspfPinScratch scratch;
        std::vector<DspfNet> nets;
        const char* pos = text.data();
        const char* const last = text.data() + text.size();
        for (const Block* block : order) {
            DspfNet net;
            // A new rule and a new net are made for each block, but parsing resumes at the stop of
            // the block before. So the stop must land exactly on the next *|NET line.
            const auto m = DspfNetRule(&net, &names, &scratch).parse(pos, last);
            ASSERT_TRUE(m.matched);
            // The stop is compared with the length of this block's text. That length is also where
            // the next block's text begins, since the texts were joined in the same order.
            EXPECT_EQ(m.stop - pos, static_cast<std::ptrdiff_t>(block->text.size())) << block->text;
            pos = m.stop;
            nets.push_back(std::move(net));
        }
        ASSERT_EQ(nets.size(), order.size());
        for (std::size_t i = 0; i < nets.size(); ++i)
            expect_net(nets[i], order[i]->net);
    }
}

// With no divider set, the name ends at the slash. The slash is then read as the type and the
// number is sought at the A, so the pin line fails at 10 + 8 = 18. With '/' and ':' set, the whole
// "X1/A2:D" is the name.
TEST_F(DspfNetBlock, NodeNamesUseTheHeaderCharacters)
{
    // Without a divider the slash breaks the pin line: it becomes the
    // type, and the number is sought at the A.
    expect_rows({{"no divider", net_line + "*|P (X1/A2:D I 1)", {true, 18}, net_of("n", 1)}});
    set_node_chars('/', ':');
    expect_rows({{"divider and delimiter", net_line + "*|P (X1/A2:D I 1)", {true, 27},
                  net_of("n", 1, {pin("X1/A2:D", 'I', 1, no_pos, no_pos)})}});
}

} // namespace
