/*
 * Exercises CellView, which pairs a Cell with a pointer to the file it belongs to. Placements made
 * by cell name are resolved through the file's find_cell, and an unknown name registers one empty
 * placeholder view in the file that later placements reuse. The file also holds the path reported
 * by file_name and the set of warning codes that views add.
 */
#include <gtest/gtest.h>
#include <memory>

#include "model/cellview.h"
#include "model/gds_file.h"

namespace TD::Lithoscan {
namespace {

TEST(CellView, NewViewIsAnEmptyCellOfItsFile)
{
    GdsFile file("dir/layout.gds");
    CellView view("TOP", &file);
    EXPECT_EQ(view.cell.name, "TOP");
    EXPECT_EQ(view.file, &file);
    EXPECT_TRUE(view.cell.layer_map.empty());
    EXPECT_TRUE(view.cell.instances.empty());
    EXPECT_TRUE(view.cell.transformed_instances.empty());
    EXPECT_EQ(view.cell.placement_count, 0);
    EXPECT_TRUE(view.cell.prefer_speed);
    EXPECT_FALSE(view.cell.bbox_valid);
}

TEST(CellView, FileNameIsTheOwningFilesPath)
{
    GdsFile file("dir/layout.gds");
    CellView a("A", &file), b("B", &file);
    EXPECT_EQ(a.file_name(), "dir/layout.gds");
    // file_name returns a reference to the owning file's path, so every view of one file yields
    // the same object.
    EXPECT_EQ(&a.file_name(), &b.file_name());
}

TEST(CellView, PlacementOfAnUnknownNameRegistersOnePlaceholder)
{
    GdsFile file("f.gds");
    CellView top("TOP", &file);
    // The first placement of an unknown name registers an empty placeholder. The second finds it
    // instead of adding another, so placement_count reaches 2.
    top.add_instance(Point(1, 2), "LATER");
    top.add_instance(Point(3, 4), "LATER");
    ASSERT_EQ(file.cells.size(), 1u);
    CellView* placeholder = file.find_cell("LATER");
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->file, &file);
    EXPECT_EQ(placeholder->cell.placement_count, 2);
    EXPECT_TRUE(placeholder->cell.layer_map.empty());
    ASSERT_EQ(top.cell.instances.size(), 2u);
    EXPECT_EQ(top.cell.instances[0].cell, &placeholder->cell);
    EXPECT_EQ(top.cell.instances[1].offset, Point(3, 4));
}

TEST(CellView, PlacementOfARegisteredNameUsesIt)
{
    GdsFile file("f.gds");
    file.add_cell(std::make_unique<CellView>("LEAF", &file));
    CellView* leaf = file.find_cell("LEAF");
    CellView top("TOP", &file);
    top.add_instance(Point(0, 0), "LEAF");
    // A name already in the file adds no cell.
    EXPECT_EQ(file.cells.size(), 1u);
    EXPECT_EQ(top.cell.instances.at(0).cell, &leaf->cell);
    EXPECT_EQ(leaf->cell.placement_count, 1);
}

TEST(CellView, TransformedPlacementWithTheIdentityIsPlain)
{
    struct Case {
        Transform m;
        bool plain;
    } cases[] = {
        {{1, 0, 0, 1}, true},
        {{1, 0, 0, 1.0000001}, false},
        {{0, -1, 1, 0}, false},
        {{1, 0, 0, -1}, false},
    };
    for (const Case& c : cases) {
        GdsFile file("f.gds");
        CellView top("TOP", &file);
        // The unknown name is registered for a transformed placement too. Only the exact identity
        // matrix is stored as a plain placement.
        top.add_instance(Point(5, 6), "LEAF", c.m);
        EXPECT_EQ(top.cell.instances.size(), c.plain ? 1u : 0u);
        EXPECT_EQ(top.cell.transformed_instances.size(), c.plain ? 0u : 1u);
        if (!c.plain) {
            EXPECT_EQ(top.cell.transformed_instances[0].matrix, c.m);
            EXPECT_EQ(top.cell.transformed_instances[0].offset, Point(5, 6));
        }
        EXPECT_EQ(file.find_cell("LEAF")->cell.placement_count, 1);
    }
}

TEST(CellView, WarningCodesAreHeldOnceOnTheFile)
{
    GdsFile file("f.gds");
    CellView a("A", &file), b("B", &file);
    a.add_warning(1);
    b.add_warning(1);
    a.add_warning(2);
    // Codes go into the file's set, so code 1 from two views is held once.
    EXPECT_EQ(file.warnings, (std::set<unsigned>{1, 2}));
}

TEST(CellView, DestroyingAViewLeavesItsPlacementsCounted)
{
    GdsFile file("f.gds");
    {
        CellView discarded("BROKEN", &file);
        // The placeholder belongs to the file and outlives the view that placed it, keeping its
        // count. The view itself is never added to the file.
        discarded.add_instance(Point(0, 0), "LEAF");
    }
    ASSERT_NE(file.find_cell("LEAF"), nullptr);
    EXPECT_EQ(file.find_cell("LEAF")->cell.placement_count, 1);
    EXPECT_EQ(file.find_cell("BROKEN"), nullptr);
}

} // namespace
} // namespace TD::Lithoscan
