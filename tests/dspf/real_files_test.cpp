// DSPF files written by a commercial extractor (../shared/data/dspf,
// described in its README). Each must load completely: every "*|NET"
// block, pin, instance pin, sub-node, capacitor and resistor line of the
// file ends up in the document, counted against a plain scan of its lines.
#include <cstddef>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

#include "dspf/dspf.h"
#include "tests/dspf/dspf_support.h"
#include "tests/support/shared_files.h"
#include "tests/support/test_paths.h"

namespace {

using namespace TD::Lithoscan;

// Tallies of the six line kinds; the defaulted == lets one EXPECT_EQ compare every kind at once.
struct LineCounts {
    std::size_t nets = 0;
    std::size_t pins = 0;
    std::size_t inst_pins = 0;
    std::size_t sub_nodes = 0;
    std::size_t capacitors = 0;
    std::size_t resistors = 0;
    bool operator==(const LineCounts&) const = default;
};

// Lets gtest print both tallies readably when a comparison fails.
std::ostream& operator<<(std::ostream& out, const LineCounts& c)
{
    return out << c.nets << " nets, " << c.pins << " pins, " << c.inst_pins << " instance pins, " << c.sub_nodes
               << " sub-nodes, " << c.capacitors << " capacitors, " << c.resistors << " resistors";
}

// What the lines of the text begin with, without any grammar.
LineCounts count_lines(const std::string& text)
{
    LineCounts c;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // The "*|" prefixes need their trailing blank, and only an upper-case C or R counts as an
        // element; any other line adds nothing.
        if (line.starts_with("*|NET "))
            ++c.nets;
        else if (line.starts_with("*|P "))
            ++c.pins;
        else if (line.starts_with("*|I "))
            ++c.inst_pins;
        else if (line.starts_with("*|S "))
            ++c.sub_nodes;
        else if (line.starts_with("C"))
            ++c.capacitors;
        else if (line.starts_with("R"))
            ++c.resistors;
    }
    return c;
}

// Sums over every cell, and pins, instance pins and sub-nodes over every net in each cell.
LineCounts count_records(const Dspf& dspf)
{
    LineCounts c;
    for (const DspfCell& cell : dspf.cells) {
        c.nets += cell.nets.size();
        c.capacitors += cell.capacitors.size();
        c.resistors += cell.resistors.size();
        for (const DspfNet& net : cell.nets) {
            c.pins += net.pins().size();
            c.inst_pins += net.inst_pins().size();
            c.sub_nodes += net.sub_nodes().size();
        }
    }
    return c;
}

class DspfRealFiles : public ::testing::TestWithParam<std::string> {
protected:
    // Loading fills the shared dspf_header that the checks below read, so it is reset on both
    // sides of each test.
    void SetUp() override { reset_dspf_header(); }
    void TearDown() override { reset_dspf_header(); }
};

TEST_P(DspfRealFiles, LoadsEveryNetPinAndElementWithoutError)
{
    // An empty parameter or absent shared data skips the test instead of failing it.
    if (GetParam().empty() || !TD::test::has_shared_data())
        GTEST_SKIP() << "no shared DSPF files";
    const auto path = TD::test::shared_data_dir() / "dspf" / GetParam();
    const std::string text = TD::test::read_file_bytes(path);
    const LineCounts lines = count_lines(text);
    // Ensures the count comparison below is not a trivial match of zero against zero.
    ASSERT_GT(lines.nets, 0u);

    const Dspf dspf(path.c_str());
    EXPECT_FALSE(dspf.has_error()) << dspf.error_before << "|" << dspf.error_from;
    // Each of these files must load as exactly one subcircuit.
    ASSERT_EQ(dspf.cells.size(), 1u);
    EXPECT_EQ(count_records(dspf), lines);
    EXPECT_EQ(dspf.cells[0].ground_net, "0");
    EXPECT_NE(dspf.find_cell(dspf_header.design), nullptr);
    // An exact comparison: the parsed version must equal the double literal 1.3.
    EXPECT_EQ(dspf_header.version_number, 1.3);
    EXPECT_EQ(dspf_header.vendor, "Synopsys");
    EXPECT_EQ(dspf_header.divider, '/');
    EXPECT_EQ(dspf_header.delimiter, ':');
    // Each net's total capacitance must lie strictly between zero and one picofarad.
    for (const DspfNet& net : dspf.cells[0].nets) {
        EXPECT_GT(net.capacitance, 0.0) << net.name;
        EXPECT_LT(net.capacitance, 1e-12) << net.name;
    }
}

// Only files of at most 10,000,000 bytes are used; file_test_name gives each instance its name.
INSTANTIATE_TEST_SUITE_P(SharedData, DspfRealFiles,
                         ::testing::ValuesIn(TD::test::small_shared_files("dspf", 10u * 1000u * 1000u)),
                         TD::test::file_test_name);

} // namespace
