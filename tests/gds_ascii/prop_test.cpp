#include <gtest/gtest.h>

#include "gds_ascii/prop.h"
#include "tests/gds_ascii/text_input.h"
#include "tests/support/case_names.h"

namespace TD::GdsAsc {
namespace {

using test::MarkedText;
using test::TextFile;

struct PropCase {
    // What follows an element; '|' marks where the list stops.
    const char* text;
    // Whether the closing ";" is found there.
    bool closed;
};

class PropertyList : public ::testing::TestWithParam<PropCase> {};

TEST_P(PropertyList, StopsAfterTheLastWholeItem)
{
    const MarkedText input(GetParam().text);
    const TextFile file(input.text);
    const Match list = file.parse(make_prop_list());
    EXPECT_TRUE(list.matched);
    EXPECT_EQ(list.stop.position(), input.stop);
    EXPECT_EQ(parse_keyword(";", list.stop, file.end()).matched, GetParam().closed);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, PropertyList,
    ::testing::Values(PropCase{"| ;", true}, PropCase{" PROP 1 abc| ;", true},
                      // The value is a word: a touching ";" belongs to it.
                      PropCase{" PROP 1 abc;|", false}, PropCase{" PROP 2 ;|", false},
                      PropCase{" PROP -3 x PROP 7 y| ;", true},
                      PropCase{"\n\tPROP\n-3\nx\nPROP\t+7\r\ny|\n;", true},
                      // 16-bit attributes wrap.
                      PropCase{" PROP 65540 x| ;", true},
                      // PROP matches, the attribute does not.
                      PropCase{"| PROPERTY 1 x ;", false},
                      // A quoted value with a blank is not one word.
                      PropCase{" PROP 1 \"a| b\" ;", false}, PropCase{"| PROP 1", false},
                      PropCase{"| prop 1 x ;", false}, PropCase{"|", false}),
                         TD::test::CaseName());

TEST(PropertyList, ValueIsOneWordAfterBlanks)
{
    const TextFile file(" \n a\"b;c d");
    const Match m = file.parse(PropValueRule{});
    EXPECT_TRUE(m.matched);
    EXPECT_EQ(m.stop.position(), 8);
    EXPECT_FALSE(TextFile("   ").parse(PropValueRule{}).matched);
}

} // namespace
} // namespace TD::GdsAsc
