#pragma once
// Helpers of the DSPF tests: a clean process-wide header around every test,
// parsing a rule over a text, and record comparisons that say which field
// differs.
#include <cstddef>
#include <gtest/gtest.h>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dspf/records.h"
#include "grammar/match.h"
#include "tests/grammar/inputs.h"

namespace TD::test {

// The header is process-wide: every test starts and ends with its start-up
// values, so no test depends on what another one read.
class DspfTest : public ::testing::Test {
protected:
    void SetUp() override { Lithoscan::reset_dspf_header(); }
    void TearDown() override { Lithoscan::reset_dspf_header(); }
};

// The header characters node names use, as "*|DIVIDER", "*|DELIMITER" and
// "*|DeviceFingerDelim" lines would set them.
inline void set_node_chars(char divider, char delimiter, char finger_delimiter = 0)
{
    Lithoscan::dspf_header.divider = divider;
    Lithoscan::dspf_header.delimiter = delimiter;
    Lithoscan::dspf_header.finger_delimiter = finger_delimiter;
}

// A parse's matched flag and its stop as an offset into the text.
using Stop = Outcome;

// Parses a copy of `text`, which is overwritten right after the parse: the
// records keep their names in name pools, never in the text.
template <class Rule>
Stop parse_text(const Rule& rule, const std::string& text)
{
    std::string copy = text;
    const char* first = copy.data();
    const util::Match<const char*> m = rule.parse(first, first + copy.size());
    const Stop stop{m.matched, static_cast<std::int64_t>(m.stop - first)};
    copy.assign(copy.size(), '#');
    return stop;
}

// Doubles that scaling made compare within 4 ulps; "no position" exactly.
inline void expect_value(double actual, double expected, const char* field)
{
    if (expected == Lithoscan::dspf_no_position || actual == Lithoscan::dspf_no_position)
        EXPECT_EQ(actual, expected) << field;
    else
        EXPECT_DOUBLE_EQ(actual, expected) << field;
}

template <class Pin>
void expect_pins(std::span<const Pin> actual, std::span<const Pin> expected, const char* what)
{
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE(std::string(what) + " " + std::to_string(i));
        EXPECT_EQ(actual[i].name, expected[i].name);
        if constexpr (requires { actual[i].type; }) {
            EXPECT_EQ(actual[i].type, expected[i].type);
            expect_value(actual[i].capacitance, expected[i].capacitance, "capacitance");
        }
        expect_value(actual[i].x, expected[i].x, "x");
        expect_value(actual[i].y, expected[i].y, "y");
    }
}

inline void expect_header(const Lithoscan::DspfHeader& actual, const Lithoscan::DspfHeader& expected)
{
    EXPECT_EQ(actual.version_number, expected.version_number);
    EXPECT_EQ(actual.design, expected.design);
    EXPECT_EQ(actual.date, expected.date);
    EXPECT_EQ(actual.vendor, expected.vendor);
    EXPECT_EQ(actual.program, expected.program);
    EXPECT_EQ(actual.version, expected.version);
    EXPECT_EQ(actual.divider, expected.divider);
    EXPECT_EQ(actual.delimiter, expected.delimiter);
    EXPECT_EQ(actual.finger_delimiter, expected.finger_delimiter);
    EXPECT_EQ(actual.busbit_open, expected.busbit_open);
    EXPECT_EQ(actual.busbit_close, expected.busbit_close);
}

inline void expect_net(const Lithoscan::DspfNet& actual, const Lithoscan::DspfNet& expected)
{
    SCOPED_TRACE("net " + std::string(expected.name));
    EXPECT_EQ(actual.name, expected.name);
    expect_value(actual.capacitance, expected.capacitance, "net capacitance");
    expect_pins(actual.pins(), expected.pins(), "pin");
    expect_pins(actual.inst_pins(), expected.inst_pins(), "instance pin");
    expect_pins(actual.sub_nodes(), expected.sub_nodes(), "sub-node");
}

inline void expect_cell(const Lithoscan::DspfCell& actual, const Lithoscan::DspfCell& expected)
{
    SCOPED_TRACE("cell " + std::string(expected.name.view()));
    EXPECT_EQ(actual.name, expected.name);
    EXPECT_EQ(actual.ports, expected.ports);
    EXPECT_EQ(actual.ground_net, expected.ground_net);
    ASSERT_EQ(actual.nets.size(), expected.nets.size());
    for (std::size_t i = 0; i < actual.nets.size(); ++i)
        expect_net(actual.nets[i], expected.nets[i]);
    ASSERT_EQ(actual.capacitors.size(), expected.capacitors.size());
    for (std::size_t i = 0; i < actual.capacitors.size(); ++i) {
        SCOPED_TRACE("capacitor " + std::to_string(i));
        const Lithoscan::DspfCap& a = actual.capacitors[i];
        const Lithoscan::DspfCap& e = expected.capacitors[i];
        EXPECT_EQ(a.name, e.name);
        EXPECT_EQ(a.node1, e.node1);
        EXPECT_EQ(a.node2, e.node2);
        expect_value(a.value, e.value, "value");
    }
    ASSERT_EQ(actual.resistors.size(), expected.resistors.size());
    for (std::size_t i = 0; i < actual.resistors.size(); ++i) {
        SCOPED_TRACE("resistor " + std::to_string(i));
        const Lithoscan::DspfRes& a = actual.resistors[i];
        const Lithoscan::DspfRes& e = expected.resistors[i];
        EXPECT_EQ(a.name, e.name);
        EXPECT_EQ(a.node1, e.node1);
        EXPECT_EQ(a.node2, e.node2);
        EXPECT_EQ(a.annotation1(), e.annotation1());
        EXPECT_EQ(a.annotation2(), e.annotation2());
        expect_value(a.value, e.value, "value");
    }
}

// Record makers for expected values.
inline Lithoscan::DspfPin pin(std::string_view name, char type, double capacitance, double x, double y)
{
    return {name, type, capacitance, x, y};
}

inline Lithoscan::DspfInstPin inst_pin(std::string_view name, char type, double capacitance, double x, double y)
{
    return {name, type, capacitance, x, y};
}

inline Lithoscan::DspfSPin sub_node(std::string_view name, double x, double y)
{
    return {name, x, y};
}

inline constexpr double no_pos = Lithoscan::dspf_no_position;

} // namespace TD::test
