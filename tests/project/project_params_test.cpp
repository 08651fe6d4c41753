/*
 * Tests the project model's free functions on the global current_project. It covers which
 * operations set the modified flag, which look-ups throw and with what text, the shared default
 * layer, first-match look-ups, push and pop of saved projects, file kinds and sync_layers after a
 * layout load. Most tests start from fill_project, a known unmodified project. ProjectFixture
 * resets the current project and empties the saved stack before and after each test.
 */
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "project/project_params.h"
#include "tests/project/project_fixture.h"
#include "tests/support/ascii_writer.h"
#include "util/file_helpers.h"

namespace TD::Lithoscan::test {
namespace {

// One listed file "a.gds" with layers 5 and 7 and a cell "TOP", a memo and
// the system's temporary folder; not modified.
void fill_project()
{
    FileParams file("a.gds");
    file.layers = {LayerParams(5, "m1"), LayerParams(7, "m2")};
    file.cell_params("TOP");
    current_project.files.push_back(file);
    current_project.memo = "notes";
    current_project.temporary_dir = util::temp_path();
    current_project.modified = false;
}

// change runs against the filled project, and sets_modified is the flag value expected afterwards,
// starting from false.
struct ModifiedCase {
    const char* name;
    std::function<void()> change;
    bool sets_modified;
};

class ModifiedFlag : public ProjectFixture, public ::testing::WithParamInterface<ModifiedCase> {};

TEST_P(ModifiedFlag, IsSetExactlyByChanges)
{
    fill_project();
    GetParam().change();
    EXPECT_EQ(current_project.modified, GetParam().sets_modified);
}

// Adding a listed name again and replacing a layer with equal values still set the flag. Removing
// an unlisted file, setting the same memo or folder, and creating a cell through cell_params leave
// it clear.
INSTANTIATE_TEST_SUITE_P(
    Operations, ModifiedFlag,
    ::testing::Values(
        ModifiedCase{"AddFile", [] { add_file("b.gds"); }, true},
        ModifiedCase{"AddListedFileAgain", [] { add_file("a.gds"); }, true},
        ModifiedCase{"AddFileParams", [] { add_file_params(FileParams("b.gds")); }, true},
        ModifiedCase{"RemoveListedFile", [] { remove_file("a.gds"); }, true},
        ModifiedCase{"RemoveUnlistedFile", [] { remove_file("b.gds"); }, false},
        ModifiedCase{"ReplaceLayerWithOtherValues", [] { replace_layer("a.gds", LayerParams(9, "x"), 0); }, true},
        ModifiedCase{"ReplaceLayerWithEqualValues", [] { replace_layer("a.gds", LayerParams(5, "m1"), 0); }, true},
        ModifiedCase{"SetOtherMemo", [] { set_memo("other"); }, true},
        ModifiedCase{"SetSameMemo", [] { set_memo("notes"); }, false},
        ModifiedCase{"SetEmptyTemporaryDirAlreadyStored", [] { set_temporary_dir(""); }, true},
        ModifiedCase{"SetNoTemporaryDir", [] { set_temporary_dir(); }, true},
        ModifiedCase{"SetSameTemporaryDir", [] { set_temporary_dir(util::temp_path()); }, false},
        ModifiedCase{"SetOtherTemporaryDir", [] { set_temporary_dir("/var/cache/x/"); }, true},
        ModifiedCase{"ClearProject", [] { clear_project(); }, true},
        ModifiedCase{"AppendCellParams", [] { find_file_params("a.gds").cell_params("NEW"); }, false},
        ModifiedCase{"FindCellParams", [] { find_file_params("a.gds").cell_params("TOP"); }, false},
        ModifiedCase{"LookUps",
                     [] {
                         // None of these look-ups, including one for an unlisted key, marks the
                         // project modified.
                         has_file("a.gds");
                         file_layer_count("a.gds");
                         layer_at("a.gds", 1);
                         layer_name("a.gds", 5);
                         layer_params("a.gds", 99);
                         project_busy();
                     },
                     false}),
    [](const ::testing::TestParamInfo<ModifiedCase>& case_info) { return std::string(case_info.param.name); });

struct FailureCase {
    const char* name;
    std::function<void()> action;
    const char* text;
};

class Failures : public ProjectFixture, public ::testing::WithParamInterface<FailureCase> {};

// After each failure, the flag is still false, and the file list and first file's layers match the
// copy taken before.
TEST_P(Failures, ThrowTheirTextAndChangeNothing)
{
    fill_project();
    const std::vector<FileParams> files = current_project.files;
    EXPECT_EQ(thrown_text(GetParam().action), GetParam().text);
    EXPECT_FALSE(current_project.modified);
    ASSERT_EQ(current_project.files.size(), files.size());
    EXPECT_EQ(current_project.files[0].layers, files[0].layers);
}

// A missing file gets two message texts: find_file_params says "file doesn't exist", while the
// other look-ups say "requested file doesn't exist". replace_layer reports an unlisted file as a
// missing layer, and an index equal to the layer count is already past the end.
INSTANTIATE_TEST_SUITE_P(
    Operations, Failures,
    ::testing::Values(
        FailureCase{"FindFileParams", [] { find_file_params("b.gds"); }, "file doesn't exist"},
        FailureCase{"FindFileParamsIsCaseSensitive", [] { find_file_params("A.gds"); }, "file doesn't exist"},
        FailureCase{"FindFileLayers", [] { find_file_layers("b.gds"); }, "requested file doesn't exist"},
        FailureCase{"FileLayerCount", [] { file_layer_count("b.gds"); }, "requested file doesn't exist"},
        FailureCase{"LayerAtUnlistedFile", [] { layer_at("b.gds", 0); }, "requested file doesn't exist"},
        FailureCase{"LayerAtIndexPastEnd", [] { layer_at("a.gds", 2); }, "requested layer doesn't exist"},
        FailureCase{"LayerName", [] { layer_name("b.gds", 5); }, "requested file doesn't exist"},
        FailureCase{"LayerParams", [] { layer_params("b.gds", 5); }, "requested file doesn't exist"},
        FailureCase{"ReplaceLayerUnlistedFile", [] { replace_layer("b.gds", LayerParams(1, ""), 0); },
                    "requested layer doesn't exist"},
        FailureCase{"ReplaceLayerIndexEqualToCount", [] { replace_layer("a.gds", LayerParams(1, ""), 2); },
                    "requested layer doesn't exist"}),
    [](const ::testing::TestParamInfo<FailureCase>& case_info) { return std::string(case_info.param.name); });

using ProjectModel = ProjectFixture;

TEST_F(ProjectModel, StartsAsAnEmptyVersionTwoOneProject)
{
    const ProjectParams fresh(ProjectParams::current_version);
    EXPECT_EQ(fresh.version, "2.1");
    EXPECT_TRUE(fresh.memo.empty());
    EXPECT_TRUE(fresh.temporary_dir.empty());
    EXPECT_TRUE(fresh.files.empty());
    EXPECT_FALSE(fresh.modified);
}

// Every unlisted key, in any listed file, returns one and the same object. Its values equal the
// defaults for key 65535: name layer_65535, style 63 and colour bytes 85, 116, 16. layer_name
// still gives an empty text for such a key.
TEST_F(ProjectModel, UnlistedKeyGivesTheOneSharedDefaultLayer)
{
    fill_project();
    add_file("b.gds");
    const LayerParams& first = layer_params("a.gds", 99);
    EXPECT_EQ(&first, &layer_params("a.gds", 12345));
    EXPECT_EQ(&first, &layer_params("b.gds", 99));
    EXPECT_EQ(&first, &shared_default_layer());
    EXPECT_EQ(first.name, "layer_65535");
    EXPECT_EQ(first.colour, (85u << 16) | (116u << 8) | 16u);
    EXPECT_EQ(first.style, 63u);
    EXPECT_EQ(first.z0, 0.0);
    EXPECT_EQ(first.z1, 0.0);
    EXPECT_EQ(layer_name("a.gds", 99), "");
}

// Duplicates are allowed and look-ups take the earliest. A second key 5 is ignored, and add_file
// on a listed name appends a second entry and returns its index 1, while find_file_params still
// finds the first.
TEST_F(ProjectModel, LookUpsTakeTheFirstMatch)
{
    fill_project();
    find_file_layers("a.gds").push_back(LayerParams(5, "second five"));
    EXPECT_EQ(layer_name("a.gds", 5), "m1");
    EXPECT_EQ(&layer_params("a.gds", 5), &layer_at("a.gds", 0));
    EXPECT_EQ(file_layer_count("a.gds"), 3u);

    EXPECT_EQ(add_file("a.gds"), 1u);
    EXPECT_EQ(&find_file_params("a.gds"), &current_project.files[0]);
    // remove_file drops only the first matching entry, so the later empty duplicate takes index 0.
    EXPECT_TRUE(remove_file("a.gds"));
    ASSERT_EQ(current_project.files.size(), 1u);
    EXPECT_TRUE(current_project.files[0].layers.empty()); // the later entry moved up
}

TEST_F(ProjectModel, ReplaceLayerOverwritesEveryField)
{
    fill_project();
    const LayerParams replacement(65536, "via", 0xABCDEF, 12, 1.0, 2.5);
    replace_layer("a.gds", replacement, 1);
    EXPECT_EQ(layer_at("a.gds", 1), replacement);
    EXPECT_EQ(layer_at("a.gds", 0), LayerParams(5, "m1"));
}

// cell_params returns an existing cell by name, so the edit to MaxPolySelect is seen through the
// second call. A new name appends a cell with MaxPolySelect 100, ShowInstBox on, the other flags
// off, default fonts and no tags.
TEST_F(ProjectModel, CellParamsFindsOrAppendsWithDefaults)
{
    fill_project();
    FileParams& file = find_file_params("a.gds");
    CellParams& top = file.cell_params("TOP");
    top.MaxPolySelect = 7;
    EXPECT_EQ(&file.cell_params("TOP"), &file.cells[0]);
    EXPECT_EQ(file.cells.size(), 1u);

    const CellParams& added = file.cell_params("SUB");
    EXPECT_EQ(file.cells.size(), 2u);
    EXPECT_EQ(added.name, "SUB");
    EXPECT_EQ(added.MaxPolySelect, 100);
    EXPECT_FALSE(added.ShowInstName);
    EXPECT_TRUE(added.ShowInstBox);
    EXPECT_FALSE(added.ShowTexts);
    EXPECT_EQ(added.CellFont, FontSet());
    EXPECT_EQ(added.TextFont, FontSet());
    EXPECT_EQ(added.PrintFont, FontSet());
    EXPECT_TRUE(added.tags.empty());
    EXPECT_EQ(file.cell_params("top").name, "top"); // names are case-sensitive
}

// clear_project keeps the version, resets the temporary folder to the system one rather than to
// empty, and marks the project modified.
TEST_F(ProjectModel, ClearProjectEmptiesAllButTheVersion)
{
    fill_project();
    current_project.version = "1.0";
    current_project.temporary_dir = "/somewhere/";
    clear_project();
    EXPECT_TRUE(current_project.files.empty());
    EXPECT_TRUE(current_project.memo.empty());
    EXPECT_EQ(current_project.temporary_dir, util::temp_path());
    EXPECT_EQ(current_project.version, "1.0");
    EXPECT_TRUE(current_project.modified);
}

// pop_project brings back every field of the pushed project, including its modified flag, whatever
// was placed in the current slot meanwhile.
TEST_F(ProjectModel, PopRestoresThePushedProjectWholly)
{
    fill_project();
    current_project.modified = true;
    push_project();
    // What a preview does: another project read into the current slot.
    current_project.files.clear();
    current_project.memo = "preview";
    current_project.version = "1.0";
    current_project.temporary_dir = "/preview/";
    current_project.modified = false;
    pop_project();
    EXPECT_TRUE(saved_projects.empty());
    EXPECT_EQ(current_project.version, "2.1");
    EXPECT_EQ(current_project.memo, "notes");
    EXPECT_EQ(current_project.temporary_dir, util::temp_path());
    ASSERT_EQ(current_project.files.size(), 1u);
    EXPECT_EQ(current_project.files[0].path, "a.gds");
    EXPECT_TRUE(current_project.modified);
}

// Each pop returns the most recently pushed memo, and a third pop with nothing saved leaves "one"
// in place.
TEST_F(ProjectModel, PushesNestAndPopOnAnEmptyStackChangesNothing)
{
    set_memo("one");
    push_project();
    set_memo("two");
    push_project();
    set_memo("three");
    pop_project();
    EXPECT_EQ(current_project.memo, "two");
    pop_project();
    EXPECT_EQ(current_project.memo, "one");
    pop_project();
    EXPECT_EQ(current_project.memo, "one");
}

// The kind is read from the file's bytes, not its extension. Binary content named .txt is
// binary_gds, ASCII layout text is ascii_gds, and plain notes or a missing file are
// other_document. A new FileParams has no layers, cells or loader.
TEST_F(ProjectModel, FileKindComesFromTheContent)
{
    const std::string binary = layout("named.txt", {{1, 0}});
    const std::string ascii =
        dir.write("named.gds", TD::test::AsciiWriter().header().begin_structure("TOP").end_structure().end_library().str())
            .string();
    const std::string other = dir.write("notes.gds", "just some notes\n").string();
    EXPECT_EQ(FileParams(binary).kind, FileParams::binary_gds);
    EXPECT_EQ(FileParams(ascii).kind, FileParams::ascii_gds);
    EXPECT_EQ(FileParams(other).kind, FileParams::other_document);
    EXPECT_EQ(FileParams((dir.path() / "missing.gds").string()).kind, FileParams::other_document);

    const FileParams file(binary);
    EXPECT_EQ(file.path, binary);
    EXPECT_TRUE(file.layers.empty());
    EXPECT_TRUE(file.cells.empty());
    EXPECT_FALSE(file.loader);
}

class SyncLayers : public ProjectFixture {
protected:
    // A listed file with layers of the given keys, loaded from a layout
    // with rectangles on the given layer numbers (datatype 0).
    FileParams& loaded_file(const std::vector<unsigned>& listed, const std::vector<std::pair<int, int>>& drawn)
    {
        // Layers are attached after add_file and before loading. Listed entries get colour 1000 +
        // key, so survivors can be told apart from fresh defaults. The flag is cleared at the end
        // so tests see only what sync_layers does.
        add_file(layout("sync.gds", drawn));
        FileParams& file = current_project.files.back();
        for (unsigned key : listed)
            file.layers.emplace_back(key, "listed_" + std::to_string(key), 1000 + key, 3, 0.5, 1.5);
        load_and_wait(file);
        EXPECT_TRUE(file.load_succeeded());
        current_project.modified = false;
        return file;
    }

    // Layer keys in list order, so whole orderings can be compared at once.
    static std::vector<unsigned> keys(const FileParams& file)
    {
        std::vector<unsigned> out;
        for (const LayerParams& layer : file.layers)
            out.push_back(layer.key);
        return out;
    }
};

// The drawn keys are 5, 11, 7 and 3. Listed 5 and 7 keep their place and values, and listed 9 is
// dropped. The new keys 3 and 11 follow in ascending order with default values, and the call
// returns true and marks the project modified.
TEST_F(SyncLayers, KeepsSurvivorsInOrderThenAppendsNewKeysAscending)
{
    FileParams& file = loaded_file({5, 7, 9}, {{5, 0}, {11, 0}, {7, 0}, {3, 0}});
    EXPECT_TRUE(file.sync_layers());
    EXPECT_EQ(keys(file), (std::vector<unsigned>{5, 7, 3, 11}));
    EXPECT_EQ(file.layers[0], LayerParams(5, "listed_5", 1005, 3, 0.5, 1.5));
    EXPECT_EQ(file.layers[1], LayerParams(7, "listed_7", 1007, 3, 0.5, 1.5));
    EXPECT_EQ(file.layers[3], LayerParams(11, ""));
    EXPECT_TRUE(current_project.modified);
}

TEST_F(SyncLayers, DropsKeysTheLayoutLacks)
{
    FileParams& file = loaded_file({9}, {{5, 0}});
    EXPECT_TRUE(file.sync_layers());
    EXPECT_EQ(keys(file), (std::vector<unsigned>{5}));
    EXPECT_EQ(file.layers[0], LayerParams(5, ""));
}

// With entries 5, 7, 5, the first 5 goes and the appended "later five" stays, after 7.
TEST_F(SyncLayers, KeepsTheLaterOfTwoEntriesForOneKey)
{
    FileParams& file = loaded_file({5, 7}, {{5, 0}, {7, 0}});
    file.layers.emplace_back(5, "later five");
    EXPECT_TRUE(file.sync_layers());
    EXPECT_EQ(keys(file), (std::vector<unsigned>{7, 5}));
    EXPECT_EQ(file.layers[1].name, "later five");
}

// Key 65541 is 65536 + 5, layer 5 with datatype 1, matching the rectangle drawn on (5, 1). With
// nothing to change, the call returns false and leaves the flag clear.
TEST_F(SyncLayers, MatchingListChangesNothing)
{
    FileParams& file = loaded_file({7, 65541}, {{5, 1}, {7, 0}});
    const LayerList before = file.layers;
    EXPECT_FALSE(file.sync_layers());
    EXPECT_EQ(file.layers, before);
    EXPECT_FALSE(current_project.modified);
}

// Before any load, sync_layers returns false and leaves both the list and the flag alone.
TEST_F(SyncLayers, WithoutALoadedLayoutDoesNothing)
{
    add_file("never-loaded.gds");
    FileParams& file = current_project.files.back();
    file.layers.emplace_back(5, "");
    current_project.modified = false;
    EXPECT_FALSE(file.sync_layers());
    EXPECT_EQ(file.layers.size(), 1u);
    EXPECT_FALSE(current_project.modified);
}

} // namespace
} // namespace TD::Lithoscan::test
