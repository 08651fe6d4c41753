// Numbers out of their range in project and layer-assignment documents:
// the document is refused with the element named, never read with the
// number wrapped or zeroed.
#include <climits>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

#include "project/project_document.h"
#include "tests/project/project_fixture.h"

namespace TD::Lithoscan::test {
namespace {

// The name field becomes the generated test's suffix through case_name.
struct NumberCase {
    const char* name;
    // The inside of a Layer element (after its opening tag) and of a Cell
    // element, one of them out of range.
    const char* layer;
    const char* cell;
    // What the refusal names.
    const char* named;
};

// Wraps both pieces in a version 2.1 project with one File element, placing the Layer text
// directly before a single Cell named C.
std::string project_text(const NumberCase& c)
{
    return std::string("<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<LithoscanProject Version=\"2.1\">"
                       "<File Name=\"f.gds\">") +
           c.layer + "<Cell Name=\"C\">" + c.cell + "</Cell></File></LithoscanProject>\n";
}

// Marks the current project as edited and annotated first. The checks after the refusal then show
// the reader altered nothing: memo, file list and modified flag all stay as they were. The message
// must start with the project prefix, which rfind at position 0 tests.
void expect_project_refused(const NumberCase& c)
{
    current_project.memo = "kept";
    current_project.modified = true;
    std::istringstream in(project_text(c));
    const std::string text = thrown_text([&] { read_project(in, current_project); });
    EXPECT_EQ(text.rfind("invalid project file: ", 0), 0u) << text;
    EXPECT_NE(text.find(c.named), std::string::npos) << text;
    EXPECT_EQ(current_project.memo, "kept");
    EXPECT_TRUE(current_project.files.empty());
    EXPECT_TRUE(current_project.modified);
}

class LayerOutOfRange : public ProjectFixture, public ::testing::WithParamInterface<NumberCase> {};
class CellOutOfRange : public ProjectFixture, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(LayerOutOfRange, ProjectIsRefusedNamingTheElementAndStaysAsItWas)
{
    expect_project_refused(GetParam());
}

// The same Layer text, alone under a LithoscanLayers root, must be refused by the layer reader
// with its own prefix.
TEST_P(LayerOutOfRange, LayerDocumentIsRefusedNamingTheElement)
{
    std::istringstream in(std::string("<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<LithoscanLayers Version=\"2.1\">") +
                          GetParam().layer + "</LithoscanLayers>\n");
    const std::string text = thrown_text([&] { read_layer_document(in); });
    EXPECT_EQ(text.rfind("invalid layer file: ", 0), 0u) << text;
    EXPECT_NE(text.find(GetParam().named), std::string::npos) << text;
}

TEST_P(CellOutOfRange, ProjectIsRefusedNamingTheElementAndStaysAsItWas)
{
    expect_project_refused(GetParam());
}

// In-range pieces serve as the other half of each case, so only the element under test can cause
// the refusal.
constexpr const char* good_layer = "<Layer Index=\"1\"><Name>ok</Name><Color>5</Color><Style>3</Style></Layer>";
constexpr const char* good_cell = "<MaxPolySelect>100</MaxPolySelect><Tag Name=\"t\"><Position>1 2</Position></Tag>";

std::string case_name(const ::testing::TestParamInfo<NumberCase>& info) { return info.param.name; }

// Index and Color are read as unsigned 32-bit values. 4294967296 is one past 2^32-1 and -1 is
// negative, so both are refused rather than wrapped. Text left after a number also gets it
// refused, as do heights past the range of double.
INSTANTIATE_TEST_SUITE_P(
    Documents, LayerOutOfRange,
    ::testing::Values(
        NumberCase{"IndexPast32Bits", "<Layer Index=\"4294967296\"><Name>m1</Name></Layer>", good_cell,
                   "Layer Index \"4294967296\""},
        NumberCase{"NegativeIndex", "<Layer Index=\"-1\"><Name>m1</Name></Layer>", good_cell, "Layer Index \"-1\""},
        NumberCase{"IndexWithText", "<Layer Index=\"1e9 abc\"></Layer>", good_cell, "\"1e9 abc\""},
        NumberCase{"ColourWithText", "<Layer Index=\"7\"><Color>1e9 abc</Color></Layer>", good_cell,
                   "Layer 7 Color \"1e9 abc\""},
        NumberCase{"HugeStyle", "<Layer Index=\"7\"><Style>99999999999</Style></Layer>", good_cell,
                   "Layer 7 Style \"99999999999\""},
        NumberCase{"HeightWithText", "<Layer Index=\"7\"><Z>1 2 abc</Z></Layer>", good_cell, "Layer 7 Z"},
        NumberCase{"HeightPastDouble", "<Layer Index=\"7\"><Z>1e999 0</Z></Layer>", good_cell, "Layer 7 Z"}),
    case_name);

// Position holds two signed 32-bit ints: 2147483648 is INT_MAX+1 and -2147483649 is INT_MIN-1. A
// third number is refused as leftover text.
INSTANTIATE_TEST_SUITE_P(
    Documents, CellOutOfRange,
    ::testing::Values(
        NumberCase{"PositionPastInt", good_layer, "<Tag Name=\"t\"><Position>2147483648 0</Position></Tag>",
                   "Tag Position \"2147483648 0\""},
        NumberCase{"PositionBelowInt", good_layer, "<Tag Name=\"t\"><Position>0 -2147483649</Position></Tag>",
                   "Tag Position"},
        NumberCase{"PositionWithText", good_layer, "<Tag Name=\"t\"><Position>1 2 3</Position></Tag>",
                   "Tag Position \"1 2 3\""},
        NumberCase{"MaxPolySelectPast32Bits", good_layer, "<MaxPolySelect>4294967296</MaxPolySelect>",
                   "MaxPolySelect \"4294967296\""},
        NumberCase{"FlagPast32Bits", good_layer, "<ShowTexts>99999999999</ShowTexts>", "ShowTexts"}),
    case_name);

// The edges of each range still read: a leading plus sign, blanks around Z's two numbers, and the
// extreme values.
TEST_F(ProjectFixture, NumbersInRangeStillReadAsWritten)
{
    std::istringstream in(project_text(
        {"", "<Layer Index=\"4294967295\"><Color>4294967295</Color><Style>+95</Style><Z> 1e9 -2 </Z></Layer>",
         "<MaxPolySelect>4294967295</MaxPolySelect><Tag Name=\"t\"><Position>-2147483648 2147483647</Position></Tag>",
         ""}));
    read_project(in, current_project);
    ASSERT_EQ(current_project.files.size(), 1u);
    const FileParams& file = current_project.files[0];
    ASSERT_EQ(file.layers.size(), 1u);
    EXPECT_EQ(file.layers[0], LayerParams(4294967295u, "", 4294967295u, 95, 1e9, -2));
    ASSERT_EQ(file.cells.size(), 1u);
    // 4294967295 is accepted as a 32-bit value but comes out in MaxPolySelect as -1, so the
    // accepted range is the unsigned 32-bit one.
    EXPECT_EQ(file.cells[0].MaxPolySelect, -1);
    ASSERT_EQ(file.cells[0].tags.size(), 1u);
    // INT_MIN and INT_MAX both survive as the tag's two coordinates.
    EXPECT_EQ(file.cells[0].tags[0].position, util::Point<int>(INT_MIN, INT_MAX));
}

} // namespace
} // namespace TD::Lithoscan::test
