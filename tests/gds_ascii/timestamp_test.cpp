#include <array>
#include <gtest/gtest.h>
#include <string>

#include "gds_ascii/timestamp.h"
#include "tests/gds_ascii/text_input.h"
#include "tests/support/case_names.h"

namespace TD::GdsAsc {
namespace {

using test::MarkedText;
using test::TextFile;

struct TimestampCase {
    const char* keyword;
    // '|' marks the expected stop; none: the end.
    const char* text;
    bool matched;
    // Both groups, checked when the opening matched.
    std::array<short, 6> first;
    std::array<short, 6> second;
};

constexpr std::array<short, 6> k2011{2011, 8, 3, 9, 5, 7};

class Timestamp : public ::testing::TestWithParam<TimestampCase> {};

void expect_fields(const TimestampFields& fields, const TimestampCase& c)
{
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(fields.first[i], c.first[i]) << "first group, field " << i;
        EXPECT_EQ(fields.second[i], c.second[i]) << "second group, field " << i;
    }
}

TEST_P(Timestamp, OverTheFile)
{
    const TimestampCase& c = GetParam();
    const MarkedText input(c.text);
    const TextFile file(input.text);
    TimestampFields fields;
    const Match m = file.parse(TimestampRule(c.keyword, fields));
    EXPECT_EQ(m.matched, c.matched);
    EXPECT_EQ(m.stop.position(), input.stop);
    if (c.matched)
        expect_fields(fields, c);
}

// The header-only recogniser runs the same rule over a memory buffer.
TEST_P(Timestamp, OverAMemoryBuffer)
{
    const TimestampCase& c = GetParam();
    const MarkedText input(c.text);
    TimestampFields fields;
    const char* first = input.text.data();
    const util::Match<const char*> m =
        TimestampRule(c.keyword, fields).parse(first, first + input.text.size());
    EXPECT_EQ(m.matched, c.matched);
    EXPECT_EQ(m.stop - first, input.stop);
    if (c.matched)
        expect_fields(fields, c);
}

INSTANTIATE_TEST_SUITE_P(
    Openings, Timestamp,
    ::testing::Values(
        TimestampCase{"LIBRARY", "LIBRARY [2011/8/3 9:05:07, 2011/8/3 9:05:07]", true, k2011, k2011},
        TimestampCase{"LIBRARY", "\n LIBRARY[2011/8/3 9:05:07, 2011/8/3 9:05:07]| MYLIB", true, k2011, k2011},
        TimestampCase{"LIBRARY", "LIBRARY [2011/8/3 9:05:07,\n  2011/8/3 9:05:07\n]", true, k2011, k2011},
        TimestampCase{"STRUCT", "STRUCT[2011/8/3 9:5:7,2011/8/3 9:5:7]", true, k2011, k2011},
        // Minutes and seconds: one leading zero is taken, the number after it
        // still needs a digit.
        TimestampCase{"STRUCT", "STRUCT [1999/12/31 23:00:59, 2000/1/1 0:007:01]", true,
                      {1999, 12, 31, 23, 0, 59}, {2000, 1, 1, 0, 7, 1}},
        TimestampCase{"STRUCT", "STRUCT [2011/8/3 9:0|:07, 2011/8/3 9:05:07]", false, {}, {}},
        TimestampCase{"STRUCT", "STRUCT [2011/8/3 9:05:0|, 2011/8/3 9:05:07]", false, {}, {}},
        TimestampCase{"STRUCT", "STRUCT [2011/8/3 9:05:07, 2011/8/3 9:05:0|]", false, {}, {}},
        // No range checks; 16-bit fields wrap; signs as the number rules take
        // them.
        TimestampCase{"LIBRARY", "LIBRARY [70000/13/-5 99:59:59, -+5/0/0 0:00:00]", true,
                      {4464, 13, -5, 99, 59, 59}, {-5, 0, 0, 0, 0, 0}},
        TimestampCase{"LIBRARY", "LIBRARY [|+-5/1/1 1:01:01, 2011/8/3 9:05:07]", false, {}, {}},
        // A blank may stand only where the grammar has blanks (and before a
        // sign): not before "/" or ":", nor before an unsigned number.
        TimestampCase{"LIBRARY", "LIBRARY [2011| /8/3 9:05:07, 2011/8/3 9:05:07]", false, {}, {}},
        TimestampCase{"LIBRARY", "LIBRARY [2011/| 8/3 9:05:07, 2011/8/3 9:05:07]", false, {}, {}},
        TimestampCase{"LIBRARY", "LIBRARY [2011/ -8/3 9:05:07, 2011/8/3 9:05:07]", true,
                      {2011, -8, 3, 9, 5, 7}, k2011},
        // A missing blank before the hour reads day 39, then the hour finds
        // ":".
        TimestampCase{"LIBRARY", "LIBRARY [2011/8/39|:05:07, 2011/8/3 9:05:07]", false, {}, {}},
        // Missing parts fail where they were expected, after the blanks.
        TimestampCase{"LIBRARY", "LIBRARY [2011/8/3 9:05:07, |]", false, {}, {}},
        TimestampCase{"LIBRARY", "LIBRARY [2011/8/3 9:05:07, 2011/8/3 9:05:07 |", false, {}, {}},
        TimestampCase{"LIBRARY", "LIBRARY [2011/8/3 9:05:07 |2011/8/3 9:05:07]", false, {}, {}},
        TimestampCase{"LIBRARY", "|library [2011/8/3 9:05:07, 2011/8/3 9:05:07]", false, {}, {}},
        TimestampCase{"STRUCT", "|LIBRARY [2011/8/3 9:05:07, 2011/8/3 9:05:07]", false, {}, {}},
        TimestampCase{"LIBRARY", "|", false, {}, {}}),
                         TD::test::CaseName());

} // namespace
} // namespace TD::GdsAsc
