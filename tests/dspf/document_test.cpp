#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <sys/resource.h>
#include <vector>

#include "dspf/dspf.h"
#include "tests/dspf/dspf_support.h"
#include "tests/support/sanitizers.h"
#include "tests/support/test_paths.h"

using namespace TD::Lithoscan;
using TD::test::expect_cell;
using TD::test::inst_pin;
using TD::test::no_pos;
using TD::test::pin;
using TD::test::sub_node;
using TD::test::TempDir;

namespace {

using DspfDocument = TD::test::DspfTest;

// A small file in the dialect with every kind of line.
const char* const example_text = R"(* example parasitics file
*|DSPF 1.0
*|DATE "Sat Dec 12 2026"
*|VENDOR "Vendor"
*|PROGRAM "extractor"
*|VERSION "2.1"
*|DESIGN "inv_x1"
*|DIVIDER /
*|DELIMITER :
*|DeviceFingerDelim "~"
*|BUSBIT []

.GLOBAL vdd vss

.SUBCKT inv_x1 a y vdd vss
*|GROUND_NET vss
*|NET y 0.5PF
*|P (y O 0.2PF 10.5 20)
*|I (MN1:D MN1 D B 0.5fF 3 4)
*|S (y:1 5 6)
C1 y vss 2fF
C2 y:1 MN1:D 1.5e-16
R1 y y:1 10kO $_#1#2 $SN=M1 $X=1
R2 y:1 MN1:D 2.5
*|NET a 1fF
*|P (a I 0.5fF)
*|I (MP1~2:G MP1~2 G I 0.25fF 1 2)
C3 a vss 1f
R3 a MP1~2:G 3
* devices
MN1 MN1:D a vss vss nch
MP1~2 y a vdd vdd pch
.ENDS

.SUBCKT buf a y
*|GROUND_NET 0
.ENDS
.END
)";

std::string with_crlf(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

DspfCell expected_inv()
{
    DspfCell cell;
    cell.name = "inv_x1";
    cell.ports = {"a", "y", "vdd", "vss"};
    cell.ground_net = "vss";
    DspfNet y;
    y.name = "y";
    y.capacitance = 5e-13;
    y.set_pins({pin("y", 'O', 2e-13, 10.5, 20)});
    y.set_inst_pins({inst_pin("MN1:D", 'B', 5e-16, 3, 4)});
    y.set_sub_nodes({sub_node("y:1", 5, 6)});
    DspfNet a;
    a.name = "a";
    a.capacitance = 1e-15;
    a.set_pins({pin("a", 'I', 5e-16, no_pos, no_pos)});
    a.set_inst_pins({inst_pin("MP1~2:G", 'I', 2.5e-16, 1, 2)});
    cell.nets = {y, a};
    cell.capacitors = {{"1", "y", "vss", 2e-15}, {"2", "y:1", "MN1:D", 1.5e-16}, {"3", "a", "vss", 1e-15}};
    cell.resistors = {{"1", "y", "y:1", {"1#2", "M1"}, 1e4}, {"2", "y:1", "MN1:D", {}, 2.5},
                      {"3", "a", "MP1~2:G", {}, 3}};
    return cell;
}

TEST_F(DspfDocument, ExampleFileLoadsToItsDocumentWithEitherLineEnd)
{
    TempDir dir;
    for (const bool crlf : {false, true}) {
        SCOPED_TRACE(crlf ? "CR LF" : "LF");
        reset_dspf_header();
        const auto path = dir.write("example.dspf", crlf ? with_crlf(example_text) : std::string(example_text));
        const Dspf dspf(path.c_str());
        EXPECT_FALSE(dspf.has_error()) << dspf.error_before << "|" << dspf.error_from;
        EXPECT_EQ(dspf.error_before, "");
        EXPECT_EQ(dspf.error_from, "");
        EXPECT_EQ(dspf.first_global, "vdd");
        EXPECT_EQ(dspf.second_global, "vss");
        ASSERT_EQ(dspf.cells.size(), 2u);
        expect_cell(dspf.cells[0], expected_inv());
        DspfCell buf;
        buf.name = "buf";
        buf.ports = {"a", "y"};
        buf.ground_net = "0";
        expect_cell(dspf.cells[1], buf);

        TD::test::expect_header(dspf_header, {1.0, "inv_x1", "Sat Dec 12 2026", "Vendor", "extractor", "2.1", '/',
                                              ':', '~', '[', ']'});

        EXPECT_EQ(dspf.find_cell("INV_X1"), &dspf.cells[0]);
        EXPECT_EQ(dspf.find_cell("Buf"), &dspf.cells[1]);
        EXPECT_EQ(dspf.find_cell("inv_x"), nullptr);
    }
}

// The names of the line records are stored in their cells' name pools:
// overwriting or freeing the text they were parsed from changes none of them.
TEST_F(DspfDocument, RecordsKeepTheirNamesAfterTheSourceTextIsGone)
{
    auto text = std::make_unique<std::string>(example_text);
    Dspf dspf;
    dspf.parse_text(text->data(), text->data() + text->size());
    std::fill(text->begin(), text->end(), '#');
    text.reset();
    ASSERT_EQ(dspf.cells.size(), 2u);
    expect_cell(dspf.cells[0], expected_inv());
}

// A file read from disk is given back to the system in steps while it is
// parsed. A text of several megabytes, with a complete subcircuit and one
// that breaks off after many records, loads from its file exactly as the
// same text parsed in memory (where nothing is given back): same records,
// and error excerpts cut from the original bytes.
TEST_F(DspfDocument, LargeFileGivenBackWhileReadLoadsAsTheTextInMemory)
{
    const auto body = [](std::string& text, int nets) {
        char line[256];
        for (int n = 0; n < nets; ++n) {
            std::snprintf(line, sizeof line, "*|NET n%d 0.%dPF\n*|P (n%d I 0 %d.5 -%d)\n", n, n % 97, n, n % 50,
                          n % 70);
            text += line;
            for (int k = 0; k < 6; ++k) {
                std::snprintf(line, sizeof line,
                              "Cg%d_%d n%d:%d %s %d.25e-17\nR%d_%d n%d:%d n%d:%d %d.5 $_#%d#%d $SN=M%d\n", n, k, n, k,
                              k % 2 ? "0" : "XI1/MM2:S", k + 1, n, k, n, k, n, k + 1, k + 3, k, k + 1, n);
                text += line;
            }
        }
    };
    std::string text = "*|DSPF 1.0\n*|DIVIDER /\n*|DELIMITER :\n.SUBCKT first a\n*|GROUND_NET 0\n";
    body(text, 10000);
    text += ".ENDS\n.SUBCKT second b\n*|GROUND_NET 0\n";
    body(text, 10000);
    const std::size_t stop = text.size();
    text += "ZZZ broken line\n.ENDS\n";
    ASSERT_GT(stop, std::size_t{8} << 20);

    TempDir dir;
    const Dspf from_file(dir.write("large.dspf", text).c_str());
    reset_dspf_header();
    Dspf in_memory;
    in_memory.parse_text(text.data(), text.data() + text.size());

    ASSERT_EQ(from_file.cells.size(), 1u);
    ASSERT_EQ(in_memory.cells.size(), 1u);
    EXPECT_EQ(from_file.cells[0].nets.size(), 10000u);
    EXPECT_EQ(from_file.cells[0].resistors.size(), 60000u);
    expect_cell(from_file.cells[0], in_memory.cells[0]);
    EXPECT_EQ(from_file.error_before, text.substr(stop - Dspf::error_before_bytes, Dspf::error_before_bytes));
    EXPECT_EQ(from_file.error_from, text.substr(stop));
    EXPECT_EQ(in_memory.error_before, from_file.error_before);
    EXPECT_EQ(in_memory.error_from, from_file.error_from);
}

// The pin lines of a large net list are gathered in lists reused from net
// to net, then placed in one block per net in the document's pool, which
// grows on through several blocks: each list keeps exactly its own pins.
TEST_F(DspfDocument, LargeFileWithManyPinListsKeepsEachOne)
{
    constexpr int nets = 30000;
    std::string text = "*|DSPF 1.0\n*|DIVIDER /\n*|DELIMITER :\n.SUBCKT top a\n*|GROUND_NET 0\n";
    char line[160];
    for (int n = 0; n < nets; ++n) {
        std::snprintf(line, sizeof line, "*|NET n%d 1PF\n*|P (n%d I 0 %d.5 -%d)\n", n, n, n % 50, n % 70);
        text += line;
        for (int i = 0; i < n % 5; ++i) {
            std::snprintf(line, sizeof line, "*|I (X%d/M%d:D X%d/M%d D B 0.%dfF %d %d)\n", n, i, n, i, i, n, i);
            text += line;
        }
        std::snprintf(line, sizeof line, "*|S (n%d:1 %d.25 1)\nCg%d n%d:1 0 1e-15\nR%d n%d n%d:1 2\n", n, n, n, n, n,
                      n, n);
        text += line;
    }
    text += ".ENDS\n";

    Dspf dspf;
    dspf.parse_text(text.data(), text.data() + text.size());
    ASSERT_FALSE(dspf.has_error());
    ASSERT_EQ(dspf.cells.size(), 1u);
    const DspfCell& cell = dspf.cells[0];
    ASSERT_EQ(cell.nets.size(), static_cast<std::size_t>(nets));
    for (int n = 0; n < nets; ++n) {
        SCOPED_TRACE("net " + std::to_string(n));
        const DspfNet& net = cell.nets[static_cast<std::size_t>(n)];
        const std::string name = "n" + std::to_string(n);
        ASSERT_EQ(net.name, name);
        ASSERT_EQ(net.pins().size(), 1u);
        ASSERT_EQ(net.pins()[0].name, name);
        ASSERT_EQ(net.pins()[0].x, n % 50 + 0.5);
        ASSERT_EQ(net.pins()[0].y, -(n % 70));
        ASSERT_EQ(net.inst_pins().size(), static_cast<std::size_t>(n % 5));
        for (int i = 0; i < n % 5; ++i) {
            const DspfInstPin& p = net.inst_pins()[static_cast<std::size_t>(i)];
            ASSERT_EQ(p.name, "X" + std::to_string(n) + "/M" + std::to_string(i) + ":D");
            ASSERT_EQ(p.type, 'B');
            ASSERT_EQ(p.x, n);
            ASSERT_EQ(p.y, i);
        }
        ASSERT_EQ(net.sub_nodes().size(), 1u);
        ASSERT_EQ(net.sub_nodes()[0].name, name + ":1");
        ASSERT_EQ(net.sub_nodes()[0].x, n + 0.25);
    }
    ASSERT_EQ(cell.capacitors.size(), static_cast<std::size_t>(nets));
    ASSERT_EQ(cell.resistors.size(), static_cast<std::size_t>(nets));
    EXPECT_EQ(cell.resistors.back().node2, "n" + std::to_string(nets - 1) + ":1");
}

// One scratch gathers the pin lines of every net of every subcircuit: a
// net keeps none of those of the nets before it, in its own subcircuit or
// in the one before.
TEST_F(DspfDocument, EachNetKeepsOnlyItsOwnPinLinesAcrossSubcircuits)
{
    const std::string text = "*|DSPF 1.0\n*|DIVIDER /\n*|DELIMITER :\n"
                             ".SUBCKT a x\n*|GROUND_NET 0\n*|NET x 1\n*|P (x I 1 1 2)\n*|S (x:1 3 4)\nC1 x 0 1\n"
                             "*|NET y 2\nR1 x y 3\n*|NET z 3\n*|I (X1:A X1 A B 2)\n*|S (z:1 5 6)\n.ENDS\n"
                             ".SUBCKT b\n*|GROUND_NET 0\n*|NET w 4\n*|NET v 5\n*|S (v:1 7 8)\n.ENDS\n";
    Dspf dspf;
    dspf.parse_text(text.data(), text.data() + text.size());
    ASSERT_FALSE(dspf.has_error()) << dspf.error_from;
    ASSERT_EQ(dspf.cells.size(), 2u);

    const auto net = [](const char* name, double capacitance) {
        DspfNet made;
        made.name = name;
        made.capacitance = capacitance;
        return made;
    };
    DspfCell a;
    a.name = "a";
    a.ports = {"x"};
    a.ground_net = "0";
    DspfNet x = net("x", 1);
    x.set_pins({pin("x", 'I', 1, 1, 2)});
    x.set_sub_nodes({sub_node("x:1", 3, 4)});
    DspfNet z = net("z", 3);
    z.set_inst_pins({inst_pin("X1:A", 'B', 2, no_pos, no_pos)});
    z.set_sub_nodes({sub_node("z:1", 5, 6)});
    a.nets = {x, net("y", 2), z};
    a.capacitors = {{"1", "x", "0", 1}};
    a.resistors = {{"1", "x", "y", {}, 3}};
    expect_cell(dspf.cells[0], a);

    DspfCell b;
    b.name = "b";
    b.ground_net = "0";
    DspfNet v = net("v", 5);
    v.set_sub_nodes({sub_node("v:1", 7, 8)});
    b.nets = {net("w", 4), v};
    expect_cell(dspf.cells[1], b);
}

// Many small subcircuits place their short lists in the document's pool,
// size and capacity kept in each list: every list comes back whole, at the
// lengths around the largest short one (255), and where an indented
// capacitor line the count missed makes a list outgrow its placed block.
TEST_F(DspfDocument, ManySmallCellsKeepEveryListWhateverItsLength)
{
    struct Shape {
        int ports;
        int nets;
        int capacitors;
        int resistors;
        bool missed_capacitor; // one more, indented after the resistors
    };
    const Shape shapes[] = {
        {0, 0, 0, 0, false},   {2, 1, 1, 1, false},     {1, 3, 2, 7, false},  {255, 1, 255, 255, false},
        {256, 2, 256, 1, false}, {3, 1, 255, 2, true}, {1, 300, 1, 300, false}, {2, 1, 0, 1, true},
    };
    std::string text = "*|DSPF 1.0\n";
    std::vector<DspfCell> expected;
    for (int i = 0; i < 40 * static_cast<int>(std::size(shapes)); ++i) {
        const Shape& shape = shapes[static_cast<std::size_t>(i) % std::size(shapes)];
        const std::string id = std::to_string(i);
        DspfCell cell;
        cell.name = "cell" + id;
        cell.ground_net = "0";
        text += ".SUBCKT cell" + id;
        for (int k = 0; k < shape.ports; ++k) {
            text += " p" + std::to_string(k);
            cell.ports.push_back("p" + std::to_string(k));
        }
        text += "\n*|GROUND_NET 0\n";
        for (int k = 0; k < shape.nets; ++k) {
            text += "*|NET n" + std::to_string(k) + " " + std::to_string(k + 1) + "\n";
            DspfNet net;
            net.name = "n" + std::to_string(k);
            net.capacitance = k + 1;
            cell.nets.push_back(net);
        }
        const auto add_capacitor = [&](int k, const char* indent) {
            const std::string name = id + "_" + std::to_string(k);
            text += std::string(indent) + "C" + name + " n0 0 " + std::to_string(k + 1) + "\n";
            cell.capacitors.push_back({name, "n0", "0", static_cast<double>(k + 1)});
        };
        for (int k = 0; k < shape.capacitors; ++k)
            add_capacitor(k, "");
        for (int k = 0; k < shape.resistors; ++k) {
            const std::string name = id + "_" + std::to_string(k);
            text += "R" + name + " n0 m" + std::to_string(k) + " " + std::to_string(k + 2) + "\n";
            cell.resistors.push_back({name, "n0", "m" + std::to_string(k), {}, static_cast<double>(k + 2)});
        }
        if (shape.missed_capacitor)
            add_capacitor(shape.capacitors, "  ");
        text += ".ENDS\n";
        expected.push_back(cell);
    }
    text += ".END\n";

    Dspf dspf;
    dspf.parse_text(text.data(), text.data() + text.size());
    ASSERT_FALSE(dspf.has_error()) << dspf.error_before << "|" << dspf.error_from;
    ASSERT_EQ(dspf.cells.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        expect_cell(dspf.cells[i], expected[i]);
}

TEST_F(DspfDocument, FindCellIgnoresOnlyAsciiLetterCase)
{
    Dspf dspf;
    EXPECT_EQ(dspf.find_cell("A"), nullptr);
    for (const char* name : {"A", "a", "\xC3\x84", "x_1"}) {
        dspf.cells.emplace_back();
        dspf.cells.back().name = name;
    }
    EXPECT_EQ(dspf.find_cell("a"), &dspf.cells[0]);
    EXPECT_EQ(dspf.find_cell("A"), &dspf.cells[0]);
    EXPECT_EQ(dspf.find_cell("\xC3\x84"), &dspf.cells[2]);
    EXPECT_EQ(dspf.find_cell("\xC3\xA4"), nullptr);
    EXPECT_EQ(dspf.find_cell("X_1"), &dspf.cells[3]);
    EXPECT_EQ(dspf.find_cell(""), nullptr);
}

TEST_F(DspfDocument, ErrorExcerptsAreCutAroundTheStop)
{
    TempDir dir;
    {
        // Reading stops after the comment line, at byte 4 of 10.
        const Dspf dspf(dir.write("short.dspf", "* a\nZZZZZZ").c_str());
        EXPECT_EQ(dspf.error_before, "* a\n");
        EXPECT_EQ(dspf.error_from, "ZZZZZZ");
    }
    {
        // 1000 bytes stopping at byte 500: bytes 440..499 and 500..659.
        std::string text = "*";
        for (int i = 1; i < 499; ++i)
            text += static_cast<char>('a' + i % 26);
        text += '\n';
        for (int i = 0; i < 500; ++i)
            text += static_cast<char>('A' + i % 26);
        ASSERT_EQ(text.size(), 1000u);
        const Dspf dspf(dir.write("long.dspf", text).c_str());
        EXPECT_EQ(dspf.error_before, text.substr(440, 60));
        EXPECT_EQ(dspf.error_from, text.substr(500, 160));
        EXPECT_TRUE(dspf.has_error());
    }
    {
        // A stop at the first byte: nothing before it.
        const Dspf dspf(dir.write("tab.dspf", "\t*|DSPF\n").c_str());
        EXPECT_EQ(dspf.error_before, "");
        EXPECT_EQ(dspf.error_from, "\t*|DSPF\n");
    }
}

TEST_F(DspfDocument, FilesReadToTheirEndHaveNoError)
{
    TempDir dir;
    for (const std::string text : {"", "* only a comment\n\n", "*|DSPF 1.0\n", "*|DSPF\n.END\n\n"}) {
        SCOPED_TRACE(text);
        const Dspf dspf(dir.write("complete.dspf", text).c_str());
        EXPECT_FALSE(dspf.has_error());
        EXPECT_EQ(dspf.error_before, "");
        EXPECT_EQ(dspf.error_from, "");
        EXPECT_TRUE(dspf.cells.empty());
    }
}

TEST_F(DspfDocument, SubcircuitCutAtTheEndIsAnErrorAndEarlierCellsStay)
{
    TempDir dir;
    const std::string text = "*|DSPF\n.SUBCKT a\n*|GROUND_NET 0\n.ENDS\n.SUBCKT b\n*|GROUND_NET 0\nC1 x y 1\n";
    const Dspf dspf(dir.write("cut.dspf", text).c_str());
    EXPECT_EQ(dspf.error_from, Dspf::unexpected_end);
    EXPECT_EQ(dspf.error_before, text.substr(text.size() - 60));
    ASSERT_EQ(dspf.cells.size(), 1u);
    EXPECT_EQ(dspf.cells[0].name, "a");

    const std::string broken = "*|DSPF\n.SUBCKT a\n*|GROUND_NET 0\n.ENDS\n.SUBCKT b\n*|GROUND_NET 0\nL1 x y 1\n.ENDS\n"
                               ".SUBCKT c\n*|GROUND_NET 0\n.ENDS\n";
    const Dspf failing(dir.write("broken.dspf", broken).c_str());
    EXPECT_EQ(failing.error_from, broken.substr(broken.find("L1")));
    ASSERT_EQ(failing.cells.size(), 1u);
    EXPECT_EQ(failing.cells[0].name, "a");
}

TEST_F(DspfDocument, UnreadableFileIsAnErrorWithAnEmptyDocument)
{
    TempDir dir;
    for (const auto& path : {dir.file("missing.dspf"), dir.path()}) {
        SCOPED_TRACE(path.string());
        const Dspf dspf(path.c_str());
        EXPECT_TRUE(dspf.has_error());
        EXPECT_EQ(dspf.error_from, Dspf::unreadable_file);
        EXPECT_EQ(dspf.error_before, "");
        EXPECT_TRUE(dspf.cells.empty());
        EXPECT_EQ(dspf.first_global, "");
    }
    const Dspf none(nullptr);
    EXPECT_EQ(none.error_from, Dspf::unreadable_file);
}

// A value past the range of a double, before or after its scale letter,
// is refused on every kind of line as "inf" is: reading stops where it
// stops for "inf" in its place (at the line for "*|NET" and capacitor
// lines, at the value for resistor and pin lines, which the grammar tries
// on from there), that begins the excerpt, and the file is reported
// incomplete. An underflow to zero reads.
TEST_F(DspfDocument, ValuesPastADoubleAreRefusedWithTheirExcerpt)
{
    const std::string head = "*|DSPF 1.0\n*|DIVIDER /\n*|DELIMITER :\n.SUBCKT t a b\n*|GROUND_NET 0\n*|NET a 1f\n";
    const std::string tail = "\n.ENDS\n.END\n";
    struct Case {
        std::string line;
        std::string value;
        bool stops_at_value;
    } const cases[] = {
        {"*|NET n 1e309PF", "1e309PF", false},
        {"*|NET n -1e309", "-1e309", false},
        {"*|NET n 1e308M", "1e308M", false},
        {"C1 a 0 1e309", "1e309", false},
        {"C1 a 0 -1e309", "-1e309", false},
        {"C1 a 0 1e2147483647", "1e2147483647", false},
        {"C1 a 0 1e309fF", "1e309fF", false},
        {"R2 a b 1e308k", "1e308k", true},
        {"R2 a b 1e309", "1e309", true},
        {"R2 a b -1e309 $_#3#4 $SN=M1", "-1e309", true},
        {"R2 a b 1.8e308", "1.8e308", true},
        {"*|P (a I 1e309 1 2)", "1e309", true},
        {"*|P (a I 1e308K)", "1e308K", true},
        {"*|I (X1:A X1 A O 1e309 3 4)", "1e309", true},
        {"*|I (X1:A X1 A O -1e308M)", "-1e308M", true},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string text = head + c.line + tail;
        const Dspf dspf(dir.write("overflow.dspf", text).c_str());
        EXPECT_TRUE(dspf.has_error());
        const std::size_t stop = text.find(c.stops_at_value ? c.value : c.line, head.size());
        EXPECT_EQ(dspf.error_from, text.substr(stop, Dspf::error_from_bytes));
        EXPECT_EQ(dspf.error_before, text.substr(stop - Dspf::error_before_bytes, Dspf::error_before_bytes));
        EXPECT_TRUE(dspf.cells.empty());

        std::string spelled_inf = text;
        spelled_inf.replace(text.find(c.value, head.size()), c.value.size(), "inf");
        const Dspf with_inf(dir.write("inf.dspf", spelled_inf).c_str());
        EXPECT_EQ(with_inf.error_before, dspf.error_before);
    }
    const std::string underflow = head + "*|NET n 1e-400PF\nC1 a 0 1e-330\nR2 a b 1e-320m" + tail;
    const Dspf dspf(dir.write("underflow.dspf", underflow).c_str());
    EXPECT_FALSE(dspf.has_error()) << dspf.error_from;
    ASSERT_EQ(dspf.cells.size(), 1u);
    ASSERT_EQ(dspf.cells[0].nets.size(), 2u);
    EXPECT_EQ(dspf.cells[0].nets[1].capacitance, 0.0);
    ASSERT_EQ(dspf.cells[0].capacitors.size(), 1u);
    EXPECT_EQ(dspf.cells[0].capacitors[0].value, 0.0);
    ASSERT_EQ(dspf.cells[0].resistors.size(), 1u);
    EXPECT_EQ(dspf.cells[0].resistors[0].value, 1e-320 * 1e-3);
}

// A UTF-8 byte-order mark before the text is read past: the file reads as
// without it, and an excerpt never begins with the invisible mark. Only at
// the very start.
TEST_F(DspfDocument, ALeadingByteOrderMarkIsReadPast)
{
    const std::string mark = "\xEF\xBB\xBF";
    TempDir dir;
    {
        const Dspf dspf(dir.write("marked.dspf", mark + example_text).c_str());
        EXPECT_FALSE(dspf.has_error()) << dspf.error_from;
        ASSERT_EQ(dspf.cells.size(), 2u);
        expect_cell(dspf.cells[0], expected_inv());
    }
    {
        const Dspf dspf(dir.write("marked_garbage.dspf", mark + "%% not a dspf file\n").c_str());
        EXPECT_EQ(dspf.error_before, "");
        EXPECT_EQ(dspf.error_from, "%% not a dspf file\n");
    }
    {
        const Dspf dspf(dir.write("only_mark.dspf", mark).c_str());
        EXPECT_FALSE(dspf.has_error());
    }
    {
        // Anywhere else it is a byte like any other.
        const std::string text = "* comment\n" + mark + "*|DSPF 1.0\n";
        const Dspf dspf(dir.write("late_mark.dspf", text).c_str());
        EXPECT_EQ(dspf.error_before, "* comment\n");
        EXPECT_EQ(dspf.error_from, mark + "*|DSPF 1.0\n");
    }
}

// The address space this process has mapped, in bytes (VmSize).
[[maybe_unused]] std::size_t address_space_in_use()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with("VmSize:"))
            return static_cast<std::size_t>(std::stoull(line.substr(7))) * 1024;
    return 0;
}

// Memory running out while a file is read throws std::bad_alloc out of the
// constructor, and nothing worse happens (no abort): under an address-space
// limit that leaves room for nothing more, and one that leaves room for the
// text but not for its records.
TEST_F(DspfDocument, RunningOutOfMemoryWhileReadingThrowsBadAlloc)
{
#ifdef LITHOSCAN_SANITIZER_RUNTIME
    GTEST_SKIP() << "a sanitizer's own address space is beyond any limit here";
#else
    // Each limited load in a fresh process: a child forked from this one
    // would find the heap the tests before left free inside the limit and
    // could read the whole file there.
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TempDir dir;
    std::string text = "*|DSPF 1.0\n.SUBCKT t a\n*|GROUND_NET 0\n*|NET a 1f\n";
    for (int i = 0; text.size() < (std::size_t{8} << 20); ++i)
        text += "C" + std::to_string(i) + " a 0 1.5e-16\n";
    text += ".ENDS\n";
    const std::string path = dir.write("large.dspf", text).string();
    for (const std::size_t room : {std::size_t{0}, text.size() + (std::size_t{1} << 20)}) {
        SCOPED_TRACE(room);
        EXPECT_EXIT(
            {
                rlimit limit{};
                ::getrlimit(RLIMIT_AS, &limit);
                limit.rlim_cur = address_space_in_use() + room;
                ::setrlimit(RLIMIT_AS, &limit);
                try {
                    const Dspf dspf(path.c_str());
                    std::_Exit(dspf.has_error() ? 1 : 0);
                } catch (const std::bad_alloc&) {
                    std::_Exit(3);
                }
            },
            ::testing::ExitedWithCode(3), "");
    }
    GTEST_FLAG_SET(death_test_style, style);
    // Without the limit it reads.
    const Dspf dspf(path.c_str());
    EXPECT_FALSE(dspf.has_error());
#endif
}

TEST_F(DspfDocument, HeaderCarriesOverToTheNextFile)
{
    TempDir dir;
    const std::string body = ".SUBCKT t\n*|GROUND_NET 0\nC1 X1/M2 0 1f\n.ENDS\n";
    {
        // With no earlier file the divider is NUL: the slash breaks the line.
        const Dspf first(dir.write("none.dspf", "*|DSPF\n" + body).c_str());
        EXPECT_EQ(dspf_header.divider, '\0');
        EXPECT_TRUE(first.has_error());
    }
    const Dspf with_divider(dir.write("first.dspf", "*|DSPF\n*|DIVIDER /\n").c_str());
    EXPECT_FALSE(with_divider.has_error());
    const Dspf second(dir.write("second.dspf", "*|DSPF\n" + body).c_str());
    EXPECT_FALSE(second.has_error()) << second.error_from;
    ASSERT_EQ(second.cells.size(), 1u);
    ASSERT_EQ(second.cells[0].capacitors.size(), 1u);
    EXPECT_EQ(second.cells[0].capacitors[0].node1, "X1/M2");
    EXPECT_EQ(dspf_header.divider, '/');
}

} // namespace

namespace {

// Damaged copies of the example: cut at every length, and with each byte
// in turn replaced. None may crash or hang; a text that stops early always
// reports excerpts within their limits, and one read to its end none.
TEST_F(DspfDocument, DamagedTextsParseWithoutCrashingAndReportConsistently)
{
    const std::string text = example_text;
    const auto check = [](const std::string& damaged) {
        reset_dspf_header();
        Dspf dspf;
        dspf.parse_text(damaged.data(), damaged.data() + damaged.size());
        EXPECT_LE(dspf.error_before.size(), Dspf::error_before_bytes);
        EXPECT_LE(dspf.error_from.size(), Dspf::error_from_bytes);
        EXPECT_LE(dspf.cells.size(), 2u);
        if (!dspf.has_error()) {
            EXPECT_TRUE(dspf.error_before.empty());
        }
    };
    for (std::size_t cut = 0; cut <= text.size(); ++cut)
        check(text.substr(0, cut));
    for (std::size_t i = 0; i < text.size(); ++i)
        for (const char replacement : {'\0', '\n', ' ', '*', '|', '(', 'R'}) {
            std::string damaged = text;
            damaged[i] = replacement;
            check(damaged);
        }
    // The cut just before ".ENDS" of the first subcircuit is an error at the
    // end of the text.
    const std::string cut = text.substr(0, text.find(".ENDS"));
    Dspf dspf;
    dspf.parse_text(cut.data(), cut.data() + cut.size());
    EXPECT_EQ(dspf.error_from, Dspf::unexpected_end);
    EXPECT_TRUE(dspf.cells.empty());
}

} // namespace
