// The export rectangle on grid lines and the checks an export request
// passes before anything is written.
#include <climits>
#include <gtest/gtest.h>

#include "layout_window/export_tab_rules.h"

using namespace TD;
using namespace TD::Lithoscan;
using Rect = util::Rect<int>;

// Rounds to the nearest multiple of the step, with a tie going up toward positive infinity: -1500
// goes to -1000, 500 to 1000, -250 with step 100 to -200, and -7 with step 5 to -5, the nearer
// line. A step of 0 leaves the value as it is.
TEST(ExportGrid, CoordinatesGoToTheNearestLineHalfwayUpward)
{
    const struct {
        int v, g, line;
    } cases[] = {
        {-1500, 1000, -1000}, {-1499, 1000, -1000}, {499, 1000, 0},   {500, 1000, 1000},  {1500, 1000, 2000},
        {-501, 1000, -1000},  {0, 1000, 0},         {7, 1, 7},        {-7, 5, -5},        {12, 5, 10},
        {13, 5, 15},          {250, 100, 300},      {-250, 100, -200}, {123, 0, 123},
    };
    for (const auto& c : cases)
        EXPECT_EQ(snap_to_grid_line(c.v, c.g), c.line) << c.v << " step " << c.g;
}

TEST(ExportGrid, LinesBeyondTheIntegerRangeBecomeTheLastLineInside)
{
    EXPECT_EQ(snap_to_grid_line(INT_MAX, 1000), 2147483000);
    EXPECT_EQ(snap_to_grid_line(INT_MIN, 1000), -2147483000);
    EXPECT_EQ(snap_to_grid_line(INT_MAX, 1), INT_MAX);
    EXPECT_EQ(snap_to_grid_line(INT_MIN, 1), INT_MIN);
}

TEST(ExportGrid, RectangleIsSnappedAndNormalised)
{
    // Every corner of (100, 100, 400, 400) rounds to 0, giving a point; in the next case only y1 =
    // 900 rounds up to 1000, giving a line.
    EXPECT_EQ(snap_export_rect(Rect(100, 100, 400, 400), 1000), Rect(0, 0, 0, 0));
    EXPECT_EQ(snap_export_rect(Rect(100, 100, 400, 900), 1000), Rect(0, 0, 0, 1000));
    EXPECT_EQ(snap_export_rect(Rect(-1500, -1499, 499, 500), 1000), Rect(-1000, -1000, 0, 1000));
    // A step of 0 leaves the rectangle as it was.
    EXPECT_EQ(snap_export_rect(Rect(3, 4, 5, 6), 0), Rect(3, 4, 5, 6));
}

TEST(ExportGrid, OnlyARectangleWithoutAnyExtentIsEmpty)
{
    // A rectangle is empty only when both its width and its height are zero; a line is not empty,
    // and neither is the whole int range.
    EXPECT_TRUE(export_rect_empty(Rect(0, 0, 0, 0)));
    EXPECT_TRUE(export_rect_empty(Rect(5, 5, 5, 5)));
    EXPECT_FALSE(export_rect_empty(Rect(0, 0, 0, 1000)));
    EXPECT_FALSE(export_rect_empty(Rect(0, 0, 1000, 0)));
    EXPECT_FALSE(export_rect_empty(Rect(INT_MIN, INT_MIN, INT_MAX, INT_MAX)));
}

namespace {

// One request and the refusal text expected for it; an empty refusal means the request is
// accepted, and name becomes the test's name.
struct RefusalCase {
    const char* name;
    GdsExportRequest request;
    const char* refusal;
};

// A request that passes every check: the names, the file and a 10 by 10 rectangle are set, and
// every other field keeps its default.
GdsExportRequest complete()
{
    GdsExportRequest r;
    r.cell_name = "TOP";
    r.library_name = "LIB";
    r.file_name = "/tmp/out.gds";
    r.export_rect = Rect(0, 0, 10, 10);
    return r;
}

// A copy of complete() with one change, so each case differs from an accepted request only in the
// fields its lambda sets.
template <class Change>
GdsExportRequest with(Change change)
{
    GdsExportRequest r = complete();
    change(r);
    return r;
}

class ExportRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(ExportRefusal, FirstFailingCheckIsReported)
{
    EXPECT_EQ(gds_export_refusal(GetParam().request), GetParam().refusal);
}

// The cases fix the order of the checks: cell name before library name before file name before the
// selection, and the selection before an empty rectangle. The cases that break several checks at
// once show that only the first failing check is reported.
INSTANTIATE_TEST_SUITE_P(
    Order, ExportRefusal,
    ::testing::Values(
        RefusalCase{"Complete", complete(), ""},
        RefusalCase{"NothingFilledIn", GdsExportRequest{}, "ERROR: Cell name is empty."},
        RefusalCase{"CellBeforeLibraryAndFile", with([](auto& r) {
                        r.cell_name.clear();
                        r.library_name.clear();
                        r.file_name.clear();
                        r.selection = true;
                    }),
                    "ERROR: Cell name is empty."},
        RefusalCase{"LibraryBeforeFile", with([](auto& r) {
                        r.library_name.clear();
                        r.file_name.clear();
                    }),
                    "ERROR: Library name is empty."},
        RefusalCase{"FileBeforeSelection", with([](auto& r) {
                        r.file_name.clear();
                        r.selection = true;
                    }),
                    "ERROR: File name is empty."},
        RefusalCase{"SelectionBeforeEmptyRectangle", with([](auto& r) {
                        // selection is set but selection_valid is not, so the selection check
                        // fails before the empty rectangle is reached.
                        r.selection = true;
                        r.export_rect = Rect();
                    }),
                    "ERROR: No valid selection."},
        RefusalCase{"ValidSelection", with([](auto& r) {
                        r.selection = true;
                        r.selection_valid = true;
                    }),
                    ""},
        RefusalCase{"BlanksAreANameInBinary", with([](auto& r) {
                        // In binary a blank is an ordinary name character; only the ASCII cases
                        // refuse blanks and quotes.
                        r.cell_name = " ";
                        r.library_name = "my lib";
                    }),
                    ""},
        RefusalCase{"AsciiCellNameWithABlank", with([](auto& r) {
                        r.binary = false;
                        r.cell_name = "my cell";
                    }),
                    "ERROR: An ASCII cell name cannot hold a blank or a double quote."},
        RefusalCase{"AsciiLibraryNameWithAQuote", with([](auto& r) {
                        r.binary = false;
                        r.library_name = "LIB\"";
                    }),
                    "ERROR: An ASCII library name cannot hold a blank or a double quote."},
        RefusalCase{"PointRectangle", with([](auto& r) { r.export_rect = Rect(0, 0, 0, 0); }),
                    "ERROR: Nothing to export."},
        RefusalCase{"LineRectangle", with([](auto& r) { r.export_rect = Rect(0, 0, 0, 1000); }), ""}),
    [](const ::testing::TestParamInfo<RefusalCase>& case_info) { return std::string(case_info.param.name); });

} // namespace
