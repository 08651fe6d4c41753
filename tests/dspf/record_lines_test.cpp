#include <cstddef>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "dspf/record_lines.h"
#include "tests/dspf/dspf_support.h"

using namespace TD::Lithoscan;
using TD::test::parse_text;
using TD::test::Stop;

namespace {

using DspfResistorLine = TD::test::DspfTest;

struct AnnotationCase {
    const char* label;
    std::string line;
    Stop stop;
    std::string annotation1;
    std::string annotation2;
};

// The resistor grammar alone (the subcircuit rule reads most lines
// directly): the annotations as far as the line has them, kept also when
// the line then breaks off or fails, and stored once, both in one pair.
TEST_F(DspfResistorLine, KeepsTheAnnotationsUpToABreak)
{
    const std::vector<AnnotationCase> cases = {
        {"both", "R1 a b 5 $_#3#4 $SN=M1 $X=1\n", {true, 28}, "3#4", "M1"},
        {"spaced", "R1 a b 5 $_#3# $SN = M2\n", {true, 24}, "3#", "M2"},
        {"a break after the first", "R1 a b 5 $_#3#4 $X=1\n", {true, 21}, "3#4", ""},
        {"no name after the equals sign", "R1 a b 5 $_#3#4 $SN=\n", {true, 21}, "3#4", ""},
        {"an empty first", "R1 a b 5 $_# $SN=M1\n", {true, 20}, "", "M1"},
        {"neither", "R1 a b 5 $_# $X=1\n", {true, 18}, "", ""},
        {"no annotations", "R1 a b 5\n", {true, 9}, "", ""},
        {"cut after the first", "R1 a b 5 $_#3#4", {false, 15}, "3#4", ""},
        {"cut after the second", "R1 a b 5 $_#3#4 $SN=M1", {false, 22}, "3#4", "M1"},
        {"cut in the first marker", "R1 a b 5 $_", {false, 11}, "", ""},
    };
    for (const AnnotationCase& c : cases) {
        SCOPED_TRACE(c.label);
        DspfNamePool pool;
        DspfRes res;
        double multiplier = 1.0;
        EXPECT_EQ(parse_text(resistor_line(&res, &multiplier, &pool), c.line), c.stop);
        EXPECT_EQ(res.name, "1");
        EXPECT_EQ(res.annotation1(), c.annotation1);
        EXPECT_EQ(res.annotation1().empty(), c.annotation1.empty());
        EXPECT_EQ(res.annotation2(), c.annotation2);
        EXPECT_EQ(res.annotation2().empty(), c.annotation2.empty());
        // "1", "a" and "b" take two bytes each; each annotation its length
        // byte and its bytes, once, the pair nothing when both are empty.
        const bool none = c.annotation1.empty() && c.annotation2.empty();
        const std::size_t annotation_bytes = none ? 0 : 2 + c.annotation1.size() + c.annotation2.size();
        EXPECT_EQ(pool.used(), 6 + annotation_bytes);
    }
}

} // namespace
