// The project manager's and the window list's rules that need no widget.
#include <gtest/gtest.h>

#include "app/project_tree_rules.h"
#include "app/window_list_rules.h"
#include "model/cell.h"
#include "tests/support/case_names.h"

namespace TD::Lithoscan {
namespace {

struct ExtensionCase {
    const char* path;
    const char* extension;
    bool layout;
};

class FileExtension : public ::testing::TestWithParam<ExtensionCase> {};

TEST_P(FileExtension, IsTheTailFromTheLastDotOfTheFileName)
{
    // The extension runs from the last dot of the last path part. A dot in a folder name, as in
    // /a.gds/readme, does not count, and neither does the drive part in c:readme. The layout check
    // is case-sensitive: .GDS and .Gds are not layout extensions, while a bare .gds file name is.
    EXPECT_EQ(file_extension(GetParam().path), GetParam().extension);
    EXPECT_EQ(has_layout_extension(GetParam().path), GetParam().layout);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, FileExtension,
    ::testing::Values(ExtensionCase{"/d/chip.gds", ".gds", true}, ExtensionCase{"chip.gds2", ".gds2", true},
                      ExtensionCase{"chip.gdsii", ".gdsii", true}, ExtensionCase{"chip.gdsasc", ".gdsasc", true},
                      ExtensionCase{"chip.strm", ".strm", true}, ExtensionCase{"chip.agf", ".agf", true},
                      ExtensionCase{"CHIP.GDS", ".GDS", false}, ExtensionCase{"chip.Gds", ".Gds", false},
                      ExtensionCase{"chip.gds.txt", ".txt", false}, ExtensionCase{"/a.gds/readme", "", false},
                      ExtensionCase{"c:readme", "", false}, ExtensionCase{"c:x.gds", ".gds", true},
                      ExtensionCase{"noext", "", false}, ExtensionCase{"dir/.gds", ".gds", true}),
    [](const ::testing::TestParamInfo<ExtensionCase>& case_info) {
        // The index is appended so that paths turned into identical identifiers still give
        // distinct test names.
        return test::identifier(case_info.param.path) + "_" + std::to_string(case_info.index);
    });

TEST(CellNodeImage, TopCellsAlwaysPlacedAndEmptyCellsOnlyWithShowAll)
{
    Cell top("TOP");
    // A layer makes the cell non-empty. A placement_count of 0 makes it a top cell.
    top.layer(1);
    Cell placed("PLACED");
    placed.layer(1);
    placed.placement_count = 2;
    Cell empty_top("EMPTY");
    Cell empty_placed("BLANK");
    empty_placed.placement_count = 1;

    // Without show-all only top cells get an image, and that holds even when they are empty.
    // Placed cells get -1. With show-all, empty cells get the empty image before the top or placed
    // one.
    EXPECT_EQ(cell_node_image(top, false), image_top_cell);
    EXPECT_EQ(cell_node_image(top, true), image_top_cell);
    EXPECT_EQ(cell_node_image(placed, false), -1);
    EXPECT_EQ(cell_node_image(placed, true), image_placed_cell);
    EXPECT_EQ(cell_node_image(empty_top, false), image_top_cell);
    EXPECT_EQ(cell_node_image(empty_top, true), image_empty_cell);
    EXPECT_EQ(cell_node_image(empty_placed, false), -1);
    EXPECT_EQ(cell_node_image(empty_placed, true), image_empty_cell);
}

struct BoxCase {
    const char* name;
    Rect box;
    bool empty;
};

class EmptyForOpening : public ::testing::TestWithParam<BoxCase> {};

TEST_P(EmptyForOpening, NeedsNeitherAPositiveWidthNorAPositiveHeight)
{
    Cell cell("C");
    cell.bbox = GetParam().box;
    // The box is marked valid so that empty_for_opening reads the box set above.
    cell.bbox_valid.store(true);
    EXPECT_EQ(empty_for_opening(cell), GetParam().empty);
}

INSTANTIATE_TEST_SUITE_P(Boxes, EmptyForOpening,
                         ::testing::Values(BoxCase{"Point", Rect(0, 0, 0, 0), true},
                                           BoxCase{"WidthOnly", Rect(0, 0, 10, 0), false},
                                           BoxCase{"HeightOnly", Rect(0, 0, 0, 10), false},
                                           BoxCase{"Inverted", Rect(5, 5, 1, 1), true},
                                           BoxCase{"FullWidth", Rect(-2147483647 - 1, 0, 2147483647, 0), false}),
                         test::CaseName());

TEST(BlinkImage, AlternatesBetweenTheTwoChips)
{
    // Loaded and unloaded swap. A failed file blinks to the loaded image.
    EXPECT_EQ(blink_image(image_layout_loaded), image_layout_unloaded);
    EXPECT_EQ(blink_image(image_layout_unloaded), image_layout_loaded);
    EXPECT_EQ(blink_image(image_layout_failed), image_layout_loaded);
}

TEST(WindowListButtons, FollowTheNumbersOfEntriesAndSelections)
{
    struct Case {
        int entries, selected;
        bool select_all, toggle, with_selection;
    };
    // Four cases: no entries turns everything off. No selection enables select-all and toggle
    // only. Some selected enables all three. All selected drops select-all.
    for (const Case& c : {Case{0, 0, false, false, false}, Case{3, 0, true, true, false},
                          Case{3, 1, true, true, true}, Case{3, 3, false, true, true}}) {
        const WindowListButtons b = window_list_buttons(c.entries, c.selected);
        EXPECT_EQ(b.select_all, c.select_all) << c.entries << "/" << c.selected;
        EXPECT_EQ(b.toggle, c.toggle) << c.entries << "/" << c.selected;
        EXPECT_EQ(b.with_selection, c.with_selection) << c.entries << "/" << c.selected;
    }
}

TEST(CascadePosition, StepsFromTheLastWindowAndStartsOverAtTheAreasEdge)
{
    // Each step moves 30 right and 30 down. Starting over means returning to the area's top-left
    // corner (0, 24).
    const Rect area(0, 24, 1280, 1024);
    const struct {
        const char* what;
        Point last, size, expected;
    } cases[] = {
        {"room to step", {100, 124}, {901, 811}, {130, 154}},
        {"right edge reached", {360, 24}, {901, 811}, {0, 24}},
        {"right edge exactly", {349, 24}, {901, 811}, {379, 54}},
        {"bottom edge reached", {100, 190}, {901, 811}, {0, 24}},
        {"left of the area", {-40, 100}, {901, 811}, {0, 24}},
        {"larger than the area, first steps", {0, 24}, {1500, 1200}, {30, 54}},
        {"larger than the area, steps used up", {240, 264}, {1500, 1200}, {0, 24}},
        {"far corner", {2147483647, 2147483647}, {10, 10}, {0, 24}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cascade_position(c.last, c.size, area), c.expected) << c.what;
}

TEST(WindowListTicks, RecheckEveryTenthTick)
{
    int ticks = 0;
    int rechecks = 0;
    // Thirty ticks give three rechecks and end back at 0, so the counter comes round every ten
    // ticks.
    for (int i = 0; i < 30; ++i) {
        ticks = next_window_list_tick(ticks);
        rechecks += window_list_recheck(ticks) ? 1 : 0;
    }
    EXPECT_EQ(rechecks, 3);
    EXPECT_EQ(ticks, 0);
}

} // namespace
} // namespace TD::Lithoscan
