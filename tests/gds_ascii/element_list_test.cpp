/*
 * Checks the element list inside a structure body. The list reads whole elements one after another
 * and stops at the first text that is not a complete element. BOUNDARY, PATH, SREF, AREF and TEXT
 * are stored into the TOP view, while NODE and BOX match but store nothing. Each case compares
 * where the list stops, marked by '|', and the cell summary.
 */
#include <gtest/gtest.h>
#include <string>

#include "gds_ascii/element_list.h"
#include "model/cellview.h"
#include "model/gds_file.h"
#include "tests/gds_ascii/cell_summary.h"
#include "tests/gds_ascii/text_input.h"

namespace TD::GdsAsc {
namespace {

using test::MarkedText;
using test::summary;
using test::TextFile;

// One table row: a name, the body text and what the cell holds afterwards.
struct BodyCase {
    // Becomes the test's name through the lambda at the end of the instantiation.
    const char* name;
    // A structure body; '|' marks where the element list stops.
    const char* text;
    // What the cell holds afterwards.
    const char* stored;
};

class ElementList : public ::testing::TestWithParam<BodyCase> {};

TEST_P(ElementList, ReadsWholeElementsAndStopsBeforeTheRest)
{
    const MarkedText input(GetParam().text);
    const TextFile file(input.text);
    Lithoscan::GdsFile layout("memory");
    Lithoscan::CellView view("TOP", &layout);
    // With 0 and util::no_maximum as its bounds, the list matches even when it finds no element,
    // as NoElements and EndOfFile show.
    const Match m = file.parse(make_element_list(ElementRule(&view), util::EmptyRule{}, 0, util::no_maximum));
    EXPECT_TRUE(m.matched);
    EXPECT_EQ(m.stop.position(), input.stop);
    EXPECT_EQ(summary(view.cell), GetParam().stored);
}

// PATH 2 0 W=2 along (0 0) to (10 0) becomes a polygon reaching 1 unit to either side, from y -1
// to y 1. A BOUNDARY whose ";" is missing, or taken into PROP text, is still stored, but the stop
// stays before it. A line break instead of a space after BOX ends the list.
INSTANTIATE_TEST_SUITE_P(
    Bodies, ElementList,
    ::testing::Values(
        BodyCase{"NoElements", "|\nENDSTR", ""}, BodyCase{"EndOfFile", "|", ""},
        BodyCase{"EveryStoredKind",
                 "\n  BOUNDARY 1 0 RECT (0 0, 10 10) ;\n  PATH 2 0 W=2 XY 2 (0 0, 10 0) ;\n"
                 "  SREF A (1 1) ;\n  AREF B COLROW=1:1 XY 3 (2 2, 3 3, 4 4) ;\n  TEXT 3 TYPE=0 (5 5) \"t\" ;|\nENDSTR",
                 "1 rect (0 0, 10 10); 2 polygon 0 -1, 10 -1, 10 1, 0 1; 3 text (5 5) \"t\"; place A (1 1); "
                 "place B (2 2)"},
        BodyCase{"NodeWithEverythingIsDropped",
                 "  NODE EF=1 PLEX=2 7 NT=0 RECT (0 0, 5 5)\n  PROP 1 a\n  PROP 2 b ;\n"
                 "  BOUNDARY 1 0 RECT (0 0, 1 1) ;|\nENDSTR",
                 "1 rect (0 0, 1 1)"},
        BodyCase{"NodeWithoutHeadAttributes", "  NODE 7 NT=0 XY 1 (5 5) ;|\nENDSTR", ""},
        BodyCase{"BlanksAroundTheEqualsSign", "  NODE 7 NT \n=\n 2 (5 5) ;|", ""},
        BodyCase{"BoxOverSeveralLines", "  BOX EF=1 8\n BT=0\n XY 5 (0 0, 10 0, 10 10, 0 10, 0 0)\n PROP 9 tag ;|", ""},
        BodyCase{"LineBreakBeforeTheBoxLayer", "  BOUNDARY 1 0 RECT (0 0, 1 1) ;|  BOX\n8 BT=0 (0 0) ;",
                 "1 rect (0 0, 1 1)"},
        BodyCase{"PlexBeforeEf", "|  NODE PLEX=1 EF=2 7 NT=0 (0 0) ;", ""},
        BodyCase{"TypeMissing", "|  BOX 8 (0 0) ;", ""},
        BodyCase{"CoordinatesMissing", "|  NODE 7 NT=0 ;", ""},
        BodyCase{"KeywordsAreCaseSensitive", "|  node 7 NT=0 (0 0) ;", ""},
        BodyCase{"NoWordBoundaryAfterAKeyword", "|  NODEX 7 NT=0 (0 0) ;", ""},
        // A stored element stays, though its ";" is missing.
        BodyCase{"ElementWithoutItsSemicolon", "  SREF A (0 0) ;|\n  BOUNDARY 1 0 RECT (0 0, 1 1)\nENDSTR",
                 "1 rect (0 0, 1 1); place A (0 0)"},
        BodyCase{"PropertySwallowsTheSemicolon", "|  BOUNDARY 1 0 RECT (0 0, 1 1) PROP 1 abc;\nENDSTR",
                 "1 rect (0 0, 1 1)"},
        BodyCase{"TabBeforeTheLayer", "|  BOUNDARY\t1 0 RECT (0 0, 1 1) ;", ""},
        BodyCase{"ElementsOnOneLine", "BOUNDARY 1 0 (0 0);NODE 1 NT=0 (0 0);BOX 1 BT=0 (0 0) ;|", ""}),
    [](const ::testing::TestParamInfo<BodyCase>& case_info) { return std::string(case_info.param.name); });

} // namespace
} // namespace TD::GdsAsc
