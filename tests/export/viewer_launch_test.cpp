/*
 * Checks the helpers behind opening a layout in a 3D viewer. The command builders turn a ParaView
 * path or a typed viewer text into an argument list ending in the model path, and command_text
 * renders such a list for log lines and message boxes. Other helpers name the model file inside a
 * per-user private temporary folder and search install places, then the PATH, for a ParaView
 * executable. launch_viewer starts a built command and reports the outcome, and a last group
 * covers the 3D tab's button rules. Tests run in temporary folders, and launches use scripts that
 * record their arguments.
 */
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "export/viewer_launch.h"
#include "export/vtk.h"
#include "tests/support/scripts.h"
#include "tests/support/test_paths.h"

using namespace TD::Lithoscan;
using TD::test::TempDir;
using Args = std::vector<std::string>;
namespace fs = std::filesystem;

namespace {

// Ends with a slash, because the tests form names by appending lithoscan-<uid> straight to the
// base.
std::string base_of(const TempDir& dir)
{
    return dir.path().string() + "/";
}

// Uses lstat so that a link reports its own mode, and keeps only the permission and special bits;
// a failed call leaves the zeroed struct and gives 0.
unsigned mode_of(const std::string& path)
{
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return st.st_mode & 07777;
}

// An installation folder under `place`, with or without its executable.
void install(const fs::path& place, const std::string& folder, bool with_executable)
{
    fs::create_directories(place / folder / "bin");
    // The executable, when asked for, is a runnable script that only exits with status 0.
    if (with_executable)
        TD::test::write_script(place / folder / "bin" / "paraview", "exit 0\n");
}

} // namespace

TEST(ViewerCommand, ParaViewGetsTheModelAsItsOnlyArgument)
{
    TempDir dir;
    const std::string folder = private_temp_folder(base_of(dir));
    ASSERT_FALSE(folder.empty());
    const std::string file = viewer_model_path(folder, "TOP");
    // The model path is the folder plus the cell name and .vtk, passed as a single --data=
    // argument.
    EXPECT_EQ(paraview_command("/opt/ParaView-5.11/bin/paraview", file),
              (Args{"/opt/ParaView-5.11/bin/paraview", "--data=" + folder + "TOP.vtk"}));
    // No blank after "=", no quotes, whatever the path holds.
    EXPECT_EQ(paraview_command("/opt/P V/bin/paraview", "/tmp/a b.vtk"),
              (Args{"/opt/P V/bin/paraview", "--data=/tmp/a b.vtk"}));
}

TEST(ViewerCommand, NamedViewerTexts)
{
    TempDir dir;
    const auto spaced = TD::test::write_script(dir.file("my viewer"), "exit 0\n");
    // The cases trace these rules: the text splits on blanks and tabs, and double quotes group a
    // word, which may be empty. A last word ending in = gets the model path glued on unless that
    // word is the program; otherwise the path is a word of its own. A text naming an existing file
    // is taken whole despite its blanks, shell signs stay literal words, and a blank text gives no
    // command.
    const struct {
        const char* name;
        std::string text;
        Args command;
    } cases[] = {
        {"program only", "/usr/bin/viewer", {"/usr/bin/viewer", "/m/x.vtk"}},
        {"program and option", "viewer -v", {"viewer", "-v", "/m/x.vtk"}},
        {"option ending in =", "viewer --data=", {"viewer", "--data=/m/x.vtk"}},
        {"blanks and tabs around and between", "  viewer \t -a   -b  ", {"viewer", "-a", "-b", "/m/x.vtk"}},
        {"quoted program with a blank", "\"/opt/my tools/v\" --in=", {"/opt/my tools/v", "--in=/m/x.vtk"}},
        {"existing program whose path holds a blank", spaced.string(), {spaced.string(), "/m/x.vtk"}},
        {"shell text stays plain words", "viewer; rm -rf ~ $(x)", {"viewer;", "rm", "-rf", "~", "$(x)", "/m/x.vtk"}},
        {"program ending in = is not an option", "viewer=", {"viewer=", "/m/x.vtk"}},
        {"empty quoted word", "viewer \"\"", {"viewer", "", "/m/x.vtk"}},
        {"nothing", "", {}},
        {"only blanks", "   ", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(viewer_command(c.text, "/m/x.vtk"), c.command);
    }
}

TEST(ViewerCommand, CellNamesGiveOneFileInsideThePrivateFolder)
{
    TempDir dir;
    const std::string folder = private_temp_folder(base_of(dir));
    ASSERT_FALSE(folder.empty());
    // Every byte other than letters, digits, _, - and . becomes _, so a two-byte character gives
    // two; names that are empty, . or .. become cell.
    const struct {
        const char* name;
        std::string cell;
        std::string file;
    } cases[] = {
        {"plain", "TOP_cell-2.v1", "TOP_cell-2.v1.vtk"},
        {"blank", "my cell", "my_cell.vtk"},
        {"slash", "../../etc/passwd", ".._.._etc_passwd.vtk"},
        {"dot dot", "..", "cell.vtk"},
        {"dot", ".", "cell.vtk"},
        {"quote", "a\"b'c", "a_b_c.vtk"},
        {"empty", "", "cell.vtk"},
        {"eight-bit bytes", "z\xc3\xa4hler", "z__hler.vtk"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = viewer_model_path(folder, c.cell);
        EXPECT_EQ(path, folder + c.file);
        // The parent check shows that no name, not even ../../etc/passwd, leads out of the private
        // folder.
        EXPECT_EQ(fs::path(path).parent_path().string() + "/", folder);
        for (const auto& command : {paraview_command("/p/paraview", path), viewer_command("viewer", path),
                                    viewer_command("viewer --data=", path)}) {
            // Each command has two words, and the path appears whole in the second, alone or after
            // --data=.
            ASSERT_EQ(command.size(), 2u);
            EXPECT_NE(command[1].find(path), std::string::npos);
        }
    }
}

TEST(ViewerCommand, TextForTheLog)
{
    EXPECT_EQ(command_text({"/opt/P/bin/paraview", "--data=/tmp/x.vtk"}), "/opt/P/bin/paraview --data=/tmp/x.vtk");
    // Words that are empty or hold a blank or a quote are wrapped in double quotes, other words
    // stay bare, and an empty list gives an empty text.
    EXPECT_EQ(command_text({"/my tools/v", "", "a\"b"}), "\"/my tools/v\" \"\" \"a\"b\"");
    EXPECT_EQ(command_text({}), "");
}

TEST(PrivateFolder, MadeForThisUserOnly)
{
    TempDir dir;
    std::string error = "old";
    const std::string folder = private_temp_folder(base_of(dir), &error);
    // The folder is the base plus lithoscan- and the user id, with a trailing slash, created with
    // mode 0700; the error text that started as old is cleared on success.
    EXPECT_EQ(folder, base_of(dir) + "lithoscan-" + std::to_string(::getuid()) + "/");
    EXPECT_TRUE(error.empty());
    EXPECT_EQ(mode_of(folder), 0700u);
    // Used again as it is.
    EXPECT_EQ(private_temp_folder(base_of(dir)), folder);
}

TEST(PrivateFolder, OpenRightsOfAnOwnFolderAreTakenAway)
{
    TempDir dir;
    const std::string name = base_of(dir) + "lithoscan-" + std::to_string(::getuid());
    fs::create_directory(name);
    ::chmod(name.c_str(), 0777);
    EXPECT_EQ(private_temp_folder(base_of(dir)), name + "/");
    EXPECT_EQ(mode_of(name), 0700u);
}

TEST(PrivateFolder, LinksFilesAndMissingBasesAreRefused)
{
    TempDir dir;
    fs::create_directory(dir.file("elsewhere"));
    const std::string name = base_of(dir) + "lithoscan-" + std::to_string(::getuid());
    const struct {
        const char* case_name;
        std::function<void()> prepare;
        std::string base;
    } cases[] = {
        {"link to another folder", [&] { fs::create_directory_symlink(dir.file("elsewhere"), name); }, base_of(dir)},
        {"plain file", [&] { dir.write(fs::path(name).filename().string(), "x"); }, base_of(dir)},
        {"missing base", [] {}, base_of(dir) + "missing/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.case_name);
        // Each case starts from a fresh name; removing a link removes only the link, not the
        // folder it points to.
        fs::remove(name);
        c.prepare();
        std::string error;
        EXPECT_EQ(private_temp_folder(c.base, &error), "");
        // The error names the folder without its trailing slash, whatever the reason for refusing
        // it.
        EXPECT_EQ(error, "Cannot use temporary folder: " + c.base + "lithoscan-" + std::to_string(::getuid()));
    }
    // Nothing may be created in the folder the link pointed to.
    EXPECT_TRUE(fs::is_empty(dir.file("elsewhere")));
}

TEST(ViewerSearch, InstallationRules)
{
    // From the cases: in a place, folders whose names start with ParaView, in any case, are
    // candidates, and only the last of them counts. If that one lacks bin/paraview, nothing is
    // found and the second place is not tried; the second place is searched only when the first
    // has no matching folder.
    const struct {
        const char* name;
        std::vector<std::pair<std::string, bool>> first;  // folder, has the executable
        std::vector<std::pair<std::string, bool>> second;
        std::string found; // "" or "first/<folder>" / "second/<folder>"
    } cases[] = {
        {"nothing anywhere", {}, {}, ""},
        {"last folder of the first place", {{"ParaView-5.10", true}, {"ParaView-5.11", true}}, {}, "first/ParaView-5.11"},
        {"last folder without the executable: no candidate, no fallback",
         {{"ParaView-5.10", true}, {"ParaView-5.11", false}}, {{"ParaView-5.9", true}}, ""},
        {"second place only when the first has no match", {{"Other", true}}, {{"ParaView-5.9", true}},
         "second/ParaView-5.9"},
        {"pattern compared without case", {{"paraview-5.12", true}}, {}, "first/paraview-5.12"},
        {"name must start with the pattern", {{"MyParaView", true}}, {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        for (const auto& [folder, exe] : c.first)
            install(dir.file("first"), folder, exe);
        for (const auto& [folder, exe] : c.second)
            install(dir.file("second"), folder, exe);
        // Both places exist even when a case installs nothing, so an empty place is searched
        // rather than missing.
        fs::create_directories(dir.file("first"));
        fs::create_directories(dir.file("second"));
        const std::vector<std::string> places = {dir.file("first").string(), dir.file("second").string()};
        const std::string expected = c.found.empty() ? "" : (dir.path() / c.found / "bin" / "paraview").string();
        EXPECT_EQ(find_paraview_installation(places), expected);
        // With an empty PATH, the full search must give the same answer as the installation search
        // alone.
        EXPECT_EQ(find_paraview(places, ""), expected);
    }
}

TEST(ViewerSearch, ExecutableMustBeARunnableFile)
{
    TempDir dir;
    // A folder named paraview, a file without run rights, and a plain file whose name matches the
    // pattern are each rejected.
    fs::create_directories(dir.file("place/ParaView-5.11/bin/paraview")); // a folder
    fs::create_directories(dir.file("other/ParaView-5.11/bin"));
    dir.write("other/ParaView-5.11/bin/paraview", "not runnable");
    dir.write("place/ParaView-file", "a file, not a folder");
    EXPECT_EQ(find_paraview_installation({dir.file("place").string()}), "");
    EXPECT_EQ(find_paraview_installation({dir.file("other").string()}), "");
}

TEST(ViewerSearch, PathIsTheLastResort)
{
    TempDir dir;
    fs::create_directories(dir.file("empty place"));
    fs::create_directories(dir.file("bin1"));
    fs::create_directories(dir.file("bin2"));
    TD::test::write_script(dir.file("bin2/paraview"), "exit 0\n");
    const std::vector<std::string> no_install = {dir.file("empty place").string()};
    const std::string bin1 = dir.file("bin1").string();
    const std::string bin2 = dir.file("bin2").string();
    // PATH entries are split on colons and tried in order; a trailing slash is accepted, and the
    // result is the entry plus /paraview.
    EXPECT_EQ(find_paraview(no_install, bin1 + ":" + bin2), bin2 + "/paraview");
    EXPECT_EQ(find_paraview(no_install, bin2 + "/"), bin2 + "/paraview");
    EXPECT_EQ(find_paraview(no_install, bin1), "");
    EXPECT_EQ(find_paraview(no_install, ""), "");

    // The current folder (an empty or relative entry) is never searched.
    const auto before = fs::current_path();
    // From the temporary folder, bin2 and ./bin2 would reach the script, so an empty result shows
    // that empty and relative entries are skipped.
    fs::current_path(dir.path());
    EXPECT_EQ(find_paraview(no_install, ":bin2:./bin2"), "");
    fs::current_path(before);

    // An installation wins over the PATH.
    install(dir.file("place"), "ParaView-5.11", true);
    EXPECT_EQ(find_paraview({dir.file("place").string()}, bin2),
              (dir.path() / "place/ParaView-5.11/bin/paraview").string());
}

TEST(ViewerLaunch, StandInViewerGetsTheWrittenModel)
{
    TempDir dir;
    const std::string folder = private_temp_folder(base_of(dir));
    ASSERT_FALSE(folder.empty());
    // The quotes and blank in the cell name are replaced, so the model path holds neither.
    const std::string model = viewer_model_path(folder, "my \"top\" cell");
    {
        TD::Vtk grid(model);
        grid.addBox(TD::util::Rect<int>(0, 0, 10, 10), 0, 5);
        ASSERT_TRUE(grid.write());
    }
    const auto record = dir.file("args.txt");
    // The script records the arguments it receives in args.txt, which is read back line by line
    // below.
    const auto viewer = TD::test::write_script(dir.file("stand-in viewer"), TD::test::recording_script(record));
    const struct {
        const char* name;
        Args command;
        Args recorded;
    } cases[] = {
        {"ParaView form", paraview_command(viewer.string(), model), {"--data=" + model}},
        {"named viewer", viewer_command(viewer.string(), model), {model}},
        {"named viewer with option", viewer_command("\"" + viewer.string() + "\" -x --file=", model),
         {"-x", "--file=" + model}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(record);
        const ViewerLaunchReport report = launch_viewer(c.command);
        EXPECT_TRUE(report.started);
        EXPECT_EQ(report.log_line, "Started process: " + command_text(c.command));
        EXPECT_EQ(report.box, "");
        // The viewer runs on its own, so the test waits for its record to appear before reading
        // it.
        ASSERT_TRUE(TD::test::wait_for_file(record));
        EXPECT_EQ(TD::test::read_lines(record), c.recorded);
    }
    EXPECT_TRUE(fs::is_regular_file(model));
}

TEST(ViewerLaunch, ViewerThatCannotStartIsReported)
{
    TempDir dir;
    const Args command = viewer_command(dir.file("gone viewer").string() + " --data=", "/tmp/x.vtk");
    const ViewerLaunchReport report = launch_viewer(command);
    EXPECT_FALSE(report.started);
    // The box and log texts both end with the command as command_text renders it.
    EXPECT_EQ(report.box, "Cannot start " + command_text(command));
    EXPECT_EQ(report.log_line, "Failed to start process: " + command_text(command));

    const ViewerLaunchReport none = launch_viewer({});
    EXPECT_FALSE(none.started);
    // An empty command renders as an empty text, which leaves a trailing blank after Cannot start.
    EXPECT_EQ(none.box, "Cannot start ");
}

TEST(ThreeDTabRules, CaptionsAndEnabledButton)
{
    TempDir dir;
    EXPECT_STREQ(create_button_caption(ThreeDOutput::paraview), "Launch ParaView");
    EXPECT_STREQ(create_button_caption(ThreeDOutput::viewer), "Launch 3D Viewer");
    EXPECT_STREQ(create_button_caption(ThreeDOutput::file), "Create 3D File");
    const std::string in_dir = dir.file("model.vtk").string();
    // From the cases: ParaView is always enabled and a viewer only when one is named. A file is
    // enabled only when its path has a folder part that exists as a folder, and the viewer text
    // does not matter for a file.
    const struct {
        const char* name;
        ThreeDOutput output;
        std::string viewer;
        std::string file;
        bool enabled;
    } cases[] = {
        {"ParaView always", ThreeDOutput::paraview, "", "", true},
        {"viewer named", ThreeDOutput::viewer, "v", "", true},
        {"viewer not named", ThreeDOutput::viewer, "", in_dir, false},
        {"file in an existing folder", ThreeDOutput::file, "", in_dir, true},
        {"file in the root folder", ThreeDOutput::file, "", "/x.vtk", true},
        {"bare file name", ThreeDOutput::file, "v", "model.vtk", false},
        {"file in a missing folder", ThreeDOutput::file, "", dir.file("missing/model.vtk").string(), false},
        {"folder part is a file", ThreeDOutput::file, "", dir.write("f", "x").string() + "/model.vtk", false},
        {"no file", ThreeDOutput::file, "v", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(create_button_enabled(c.output, c.viewer, c.file), c.enabled);
    }
}

TEST(ThreeDTabRules, OutputChoiceAfterTheSearch)
{
    using O = ThreeDOutput;
    // From the cases: finding ParaView switches an unnamed viewer choice to ParaView, not finding
    // it moves a ParaView choice to the viewer, and every other choice stays as it was.
    const struct {
        const char* name;
        bool found;
        O current;
        const char* viewer;
        O after;
    } cases[] = {
        {"found, unnamed viewer: ParaView takes over", true, O::viewer, "", O::paraview},
        {"found, named viewer stays", true, O::viewer, "/usr/bin/v", O::viewer},
        {"found, file stays", true, O::file, "", O::file},
        {"found, ParaView stays", true, O::paraview, "", O::paraview},
        {"not found, ParaView falls back to the viewer", false, O::paraview, "", O::viewer},
        {"not found, viewer stays", false, O::viewer, "", O::viewer},
        {"not found, file stays", false, O::file, "v", O::file},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(output_after_search(c.found, c.current, c.viewer), c.after);
    }
}
