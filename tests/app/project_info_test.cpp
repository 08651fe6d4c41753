// The project manager's information panel: file facts, load results and
// warnings, progress lines, cell facts, and the project view.
#include <QTreeWidget>
#include <filesystem>
#include <stdexcept>

#include "app/project_frame.h"
#include "app/project_info.h"
#include "model/cellview.h"
#include "platform/color.h"
#include "platform/gui/canvas.h"
#include "project/file_params.h"
#include "tests/app/app_fixture.h"
#include "util/file_helpers.h"
#include "util/float_text.h"

namespace TD::Lithoscan {
namespace {

using PageTest = TD::test::AppTest;
using TD::test::texts_of;
using Line = TProjectInfo::InfoLine;

// TOP with a rectangle, a placement and a path of zero length.
std::string layout_with_zero_length_path()
{
    // Writes a LIB library with PLACED and TOP, where TOP also places PLACED. The path on the next
    // line has two identical points, so it has zero length; that is what should raise warning code
    // 1 once the file is loaded.
    gds::Writer w;
    w.begin_library("LIB");
    w.begin_structure("PLACED").rectangle(1, 0, 0, 0, 100, 50).endstr();
    w.begin_structure("TOP").rectangle(2, 0, 0, 0, 400, 300).sref("PLACED", {10, 10});
    // Both points are (5, 5). Giving the second point a different value would drop the warning
    // line that LoadedFileShowsItsFactsLibraryDataAndWarnings expects as its ninth line.
    w.path(3, 0, 0, 10, {{5, 5}, {5, 5}});
    w.endstr().endlib();
    return w.bytes();
}

// The three colours the panel's lines are checked against. Black is used for the path and file
// facts, maroon for the library data, and red for warnings, errors and missing files.
constexpr platform::TColor black = platform::clBlack;
constexpr platform::TColor maroon = platform::RGB(128, 0, 0);
constexpr platform::TColor red = platform::RGB(255, 0, 0);

TEST(InfoTexts, ProgressLinesTruncateAndWaitForFivePercent)
{
    // The percentage is truncated, not rounded, so 0.999 gives 99. The trailing spaces belong to
    // the expected text, so any change in padding breaks these comparisons and the find_line
    // lookups below.
    EXPECT_EQ(progress_text(0.03), "Loading: 3 %        ");
    EXPECT_EQ(progress_text(0.04), "Loading: 4 %        ");
    EXPECT_EQ(progress_text(0.5), "Loading: 50 %        ");
    EXPECT_EQ(progress_text(0.999), "Loading: 99 %        ");
    // At 3 % and at exactly 5 % the estimate is still "evaluating", so a figure appears only above
    // 5 %.
    EXPECT_EQ(time_left_text(0.03, 0, 10000), "Time left: evaluating");
    EXPECT_EQ(time_left_text(0.05, 0, 10000), "Time left: evaluating");
    // At 0.5 with 12000 − 2000 = 10000 ms gone, the half left takes 10000 ms, which is 10 sec. At
    // 0.25 with 1000 ms gone, 3000 ms remain, which is 3 sec.
    EXPECT_EQ(time_left_text(0.5, 2000, 12000), "Time left: 10 sec           ");
    EXPECT_EQ(time_left_text(0.25, 0, 1000), "Time left: 3 sec           ");
}

TEST(InfoTexts, SizesInWholeKilobytesAndWarningsByCode)
{
    // Sizes are whole kilobytes rounded down: 1023 bytes gives 0 KB, and 2048 bytes gives 2 KB.
    EXPECT_EQ(file_size_text(1023), "File Size: 0 KB");
    EXPECT_EQ(file_size_text(2048), "File Size: 2 KB");
    EXPECT_EQ(warning_text(1), "Warning: gds file contains zero-length paths.");
    EXPECT_EQ(warning_text(2), "Warning: gds file contains invalid TEXT records.");
    // Codes 1 and 2 have their own texts; code 5 gets the general error text.
    EXPECT_EQ(warning_text(5), "Warning: gds file contains error(s)");
    // The first flag gives "gds" and the second gives "gds ascii". With neither set the type is
    // "other".
    EXPECT_EQ(file_type_text(true, false), "gds");
    EXPECT_EQ(file_type_text(false, true), "gds ascii");
    EXPECT_EQ(file_type_text(false, false), "other");
}

// The panel in a window of its own, with a project tree to select from.
class InfoPanel : public PageTest {
protected:
    // Wires the panel to this fixture. The log button is a plain widget whose hidden state is
    // checked. Log text handed over is captured in log_text. The selected node and file path come
    // from the tree's current item.
    InfoPanel()
    {
        info.resize(600, 700);
        info.ParsingLogBtn = &log_button;
        info.SetLogText = [this](const std::string& text) { log_text = text; };
        info.SelectedNode = [this] { return tree.currentItem(); };
        // Returns nullopt for no selection or the root. For a file node, whose parent is the root
        // without a parent, it returns the node's own text. For a cell node it returns its parent
        // file node's text.
        info.DrawGrid1->SelectedFilePath = [this]() -> std::optional<std::string> {
            QTreeWidgetItem* node = tree.currentItem();
            if (!node || !node->parent())
                return std::nullopt;
            return (node->parent()->parent() ? node->parent() : node)->text(0).toStdString();
        };
        info.show();
        // The root item belongs to the tree; every node added by node() hangs below it.
        root = new QTreeWidgetItem(&tree, QStringList("project"));
    }

    QTreeWidgetItem* node(QTreeWidgetItem* parent, const std::string& text)
    {
        return new QTreeWidgetItem(parent, QStringList(QString::fromStdString(text)));
    }

    // Adds the file to the project, loads it and shows its node.
    QTreeWidgetItem* show_loaded(const std::string& path)
    {
        // add_file gives the index of the new entry in current_project.files. WaitFor blocks until
        // the loader ends, so ShowNodeInfo sees a finished load, whether it succeeded or failed.
        FileParams& file = current_project.files[add_file(path)];
        file.load();
        file.loader->WaitFor();
        QTreeWidgetItem* file_node = node(root, path);
        // The node becomes current before ShowNodeInfo, so the SelectedNode and SelectedFilePath
        // callbacks report this file.
        tree.setCurrentItem(file_node);
        info.ShowNodeInfo(file_node);
        return file_node;
    }

    std::vector<std::string> texts() const
    {
        std::vector<std::string> out;
        for (const Line& line : info.Lines())
            out.push_back(line.text);
        return out;
    }

    // Returns the first line whose text matches exactly, or nullptr. Tests use nullptr to show
    // that a progress line has been overwritten.
    const Line* find_line(const std::string& text) const
    {
        for (const Line& line : info.Lines())
            if (line.text == text)
                return &line;
        return nullptr;
    }

    QTreeWidget tree;
    QTreeWidgetItem* root;
    QWidget log_button;
    std::string log_text;
    // Declared last, so it is built after the tree and button that its callbacks use, and
    // destroyed before them.
    TProjectInfo info;
};

TEST_F(InfoPanel, LoadedFileShowsItsFactsLibraryDataAndWarnings)
{
    const std::string path = write("warn.gds", layout_with_zero_length_path());
    show_loaded(path);

    const std::vector<std::string> lines = texts();
    // Asserted first so the indexed checks below never read past the end.
    ASSERT_GE(lines.size(), 9u);
    EXPECT_EQ(lines[0], path);
    EXPECT_EQ(lines[1], "File Type: gds");
    EXPECT_EQ(lines[2].rfind("File Date: ", 0), 0u);
    // The small layout is under 1024 bytes, so it rounds down to 0 KB.
    EXPECT_EQ(lines[3], "File Size: 0 KB");
    EXPECT_EQ(lines[4], "Library name: LIB");
    EXPECT_EQ(lines[5], "Version: 600");
    EXPECT_EQ(lines[6], "Units: 0.001, 1E-9");
    // The loader's seconds as they are (the loader's own tests check the unit).
    EXPECT_EQ(lines[7], "Load time: " + util::float_to_str(find_file_params(path).load_time()) + " sec");
    EXPECT_EQ(lines[8], "Warning: gds file contains zero-length paths.");
    // Exactly nine lines: one warning line and nothing after it.
    EXPECT_EQ(lines.size(), 9u);
    // The empty line: the library data starts 40 px below the size line.
    EXPECT_EQ(info.Lines()[4].top, info.Lines()[3].top + 40);
    EXPECT_EQ(info.Lines()[0].colour, black);
    EXPECT_EQ(info.Lines()[4].colour, maroon);
    EXPECT_EQ(info.Lines()[8].colour, red);
    EXPECT_TRUE(info.DrawGrid1->isVisible());
}

TEST_F(InfoPanel, FileWithoutWarningsKeepsMaroon)
{
    show_loaded(write("clean.gds", TD::test::sample_layout()));
    // Eight lines: the file facts, the library data and the load time, with no warning. The last
    // line keeps the library data's maroon.
    EXPECT_EQ(texts().size(), 8u);
    EXPECT_EQ(info.Lines().back().colour, maroon);
}

TEST_F(InfoPanel, ParsingLogButtonShowsOnlyWithALoadedFilesLog)
{
    const std::string path = write("logged.gds", TD::test::sample_layout());
    info.ShowNodeInfo(node(root, path));
    // A file that was never loaded has no log, so the button stays hidden.
    EXPECT_TRUE(log_button.isHidden()); // not loaded yet

    show_loaded(path);
    EXPECT_FALSE(log_button.isHidden());
    EXPECT_EQ(log_text, find_file_params(path).gds_file()->log.str());
}

TEST_F(InfoPanel, FailedParseShowsParsingFailedAndHandsOverTheLog)
{
    std::string bytes = TD::test::sample_layout();
    // Cutting the last 4 bytes makes the load fail. The test then asserts that a gds_file and its
    // log still exist to hand over.
    bytes.resize(bytes.size() - 4); // no ENDLIB
    const std::string path = write("cut.gds", bytes);
    show_loaded(path);

    const FileParams& file = find_file_params(path);
    ASSERT_FALSE(file.load_succeeded());
    ASSERT_NE(file.gds_file(), nullptr);
    const Line* failed = find_line("Parsing failed!");
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->colour, red);
    EXPECT_EQ(info.Lines().back().text, "Parsing failed!");
    EXPECT_FALSE(log_text.empty());
    EXPECT_EQ(log_text, file.gds_file()->log.str());
    EXPECT_FALSE(log_button.isHidden());

    // Any other view hides the button again.
    tree.setCurrentItem(root);
    info.ShowNodeInfo(root);
    EXPECT_TRUE(log_button.isHidden());
}

// A failure inside the library part ends it with the error's text in red in
// the pane (no box); what was drawn before stays.
TEST_F(InfoPanel, LibraryPartFailureIsItsLastLineInRed)
{
    const std::string path = write("logged_failing.gds", TD::test::sample_layout());
    // The exception thrown while handing over the log ends the library part. Its message becomes
    // the last line, right after the load time line.
    info.SetLogText = [](const std::string&) { throw std::runtime_error("the log pane is gone"); };
    show_loaded(path);
    const std::vector<std::string> lines = texts();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], path);
    EXPECT_EQ(lines[lines.size() - 2].rfind("Load time: ", 0), 0u);
    EXPECT_EQ(lines.back(), "Error: the log pane is gone");
    EXPECT_EQ(info.Lines().back().colour, red);
}

TEST_F(InfoPanel, MissingFileIsShownInRedAndLeavesTheGridAlone)
{
    info.DrawGrid1->show();
    const std::string path = (dir.path() / "gone.gds").string();
    info.ShowNodeInfo(node(root, path));
    // Each Line compares as top, text and colour. Only two lines are shown, and the grid shown
    // before stays visible.
    EXPECT_EQ(info.Lines(), (std::vector<Line>{{20, path, black}, {40, "File doesn't exist", red}}));
    EXPECT_TRUE(info.DrawGrid1->isVisible());
}

TEST_F(InfoPanel, FolderIsCalledAFolderInRed)
{
    info.DrawGrid1->show();
    const std::string path = (dir.path() / "layouts.gds").string();
    // The folder's name ends in .gds, yet it is still reported as a folder.
    std::filesystem::create_directories(path);
    info.ShowNodeInfo(node(root, path));
    EXPECT_EQ(info.Lines(), (std::vector<Line>{{20, path, black}, {40, "This is a folder, not a file", red}}));
    EXPECT_TRUE(info.DrawGrid1->isVisible());
}

TEST_F(InfoPanel, OtherFileShowsItsTypeAndNoGrid)
{
    info.DrawGrid1->show();
    // 2048 bytes with no layout extension give four lines: path, type, date and size. The size is
    // 2 KB.
    const std::string path = write("notes.txt", std::string(2048, 'x'));
    info.ShowNodeInfo(node(root, path));
    const std::vector<std::string> lines = texts();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1], "File Type: other");
    EXPECT_EQ(lines[3], "File Size: 2 KB");
    EXPECT_FALSE(info.DrawGrid1->isVisible());
}

TEST_F(InfoPanel, LayoutFileGetsATitleRowItsLayerRowsAndAnEmptyRow)
{
    const std::string path = write("three.gds", TD::test::sample_layout());
    FileParams& file = current_project.files[add_file(path)];
    // Three layers are added without any load, so the grid's rows come from the project's layer
    // list.
    for (unsigned key : {1u, 2u, 3u})
        file.layers.emplace_back(key, "");
    info.ShowNodeInfo(node(root, path));
    // One title row, three layer rows and one empty row give 5. The file outside the project has
    // no layers, which gives 2.
    EXPECT_EQ(info.DrawGrid1->RowCount(), 5);
    EXPECT_EQ(texts().size(), 4u); // not loaded: no library lines

    const std::string outside = write("outside.gds", TD::test::sample_layout());
    info.ShowNodeInfo(node(root, outside));
    EXPECT_EQ(info.DrawGrid1->RowCount(), 2);
}

TEST_F(InfoPanel, ProgressLinesUseTheClockAndOverwriteEachOther)
{
    std::int64_t now = 0;
    // The clock is the test's own variable, so elapsed times are exact.
    info.Clock = [&now] { return now; };
    const std::string path = write("slow.gds", TD::test::sample_layout());
    info.ShowNodeInfo(node(root, path));

    now = 4000;
    // The four file-fact lines sit at 20 to 80 and the empty line at 100. The progress lines
    // therefore land at 120 and 140.
    info.ShowProgress(0.04, 1000);
    EXPECT_EQ(find_line("Loading: 4 %        ")->top, 120);
    EXPECT_EQ(find_line("Time left: evaluating")->top, 140);

    now = 11000;
    // Clock 11000 and start 1000 give the same 10000 ms for half the load as time_left_text(0.5,
    // 2000, 12000), so 10 sec. The new lines replace the old ones: the count is still 4 + 2.
    info.ShowProgress(0.5, 1000);
    EXPECT_EQ(find_line("Loading: 50 %        ")->top, 120);
    EXPECT_EQ(find_line("Time left: 10 sec           ")->top, 140);
    EXPECT_EQ(find_line("Time left: evaluating"), nullptr);
    EXPECT_EQ(texts().size(), 6u);
}

TEST_F(InfoPanel, CellShowsItsThumbnailBoxAndCounts)
{
    const std::string path = write("cells.gds", TD::test::sample_layout());
    QTreeWidgetItem* file_node = show_loaded(path);
    std::vector<std::string> thumbnails_of;
    // Records which cell was asked for and returns a 100×100 all-red bitmap. This makes the
    // thumbnail's placement in the paint box visible pixel by pixel.
    info.Thumbnail = [&](const CellView& view) {
        thumbnails_of.push_back(view.cell.name);
        util::Bitmap picture(100, 100);
        picture->Canvas()->Brush = {platform::clRed, platform::bsSolid, nullptr};
        picture->Canvas()->FillRect({0, 0, 100, 100});
        picture->Canvas()->EndPaint();
        return picture;
    };
    QTreeWidgetItem* cell = node(file_node, "TOP");
    tree.setCurrentItem(cell);
    info.ShowNodeInfo(cell);

    EXPECT_EQ(thumbnails_of, (std::vector<std::string>{"TOP"}));
    // The thumbnail is drawn at (20, 40), so it covers x 20 to 119 and y 40 to 139. (120, 140) is
    // the first point outside it.
    EXPECT_EQ(info.PaintBox1->Canvas()->Pixel(20, 40), platform::clRed);
    EXPECT_EQ(info.PaintBox1->Canvas()->Pixel(119, 139), platform::clRed);
    EXPECT_NE(info.PaintBox1->Canvas()->Pixel(120, 140), platform::clRed);
    EXPECT_EQ(texts(), (std::vector<std::string>{"TOP", "Bounding Box: (0 0, 400 300)", "Hierarchy depth: 1", "TOP:",
                                                 "Number of layers: 1", "Number of instances: 1",
                                                 "Number of rectangles: 1", "Number of polygons: 0", "FLATTENED:",
                                                 "Number of flattened layers: 2",
                                                 "Number of flattened rectangles: 2",
                                                 "Number of flattened polygons: 0"}));
    // The text lines start 20 px below the picture's bottom edge at 40 + 100.
    EXPECT_EQ(info.Lines()[1].top, 40 + 100 + 20);
    EXPECT_FALSE(info.DrawGrid1->isVisible());

    // A repaint builds the same view from the selected node.
    info.PaintBox1->Invalidate();
    EXPECT_EQ(thumbnails_of.size(), 2u);
}

// The flattened layers are those of the cell and of every cell below it,
// each counted once however often and however deep it is placed.
TEST_F(InfoPanel, CellCountsEachFlattenedLayerOnce)
{
    gds::Writer w;
    w.begin_library("LIB");
    // Each cell draws on its own layer: LEAF on 7, MID on 6 and TOP on 5. MID places LEAF twice,
    // and TOP places MID and LEAF again.
    w.begin_structure("LEAF").rectangle(7, 0, 0, 0, 10, 10).endstr();
    w.begin_structure("MID").rectangle(6, 0, 0, 0, 50, 50).sref("LEAF", {0, 0}).sref("LEAF", {20, 0}).endstr();
    w.begin_structure("TOP").rectangle(5, 0, 0, 0, 400, 300).sref("MID", {0, 0}).sref("LEAF", {100, 100}).endstr();
    w.endlib();
    QTreeWidgetItem* file_node = show_loaded(write("levels.gds", w.bytes()));
    // A blank thumbnail is enough here: only the count lines are checked.
    info.Thumbnail = [](const CellView&) { return util::Bitmap(100, 100); };
    const struct {
        const char* cell;
        const char* own;
        const char* flattened;
    } rows[] = {
        {"TOP", "Number of layers: 1", "Number of flattened layers: 3"},
        {"MID", "Number of layers: 1", "Number of flattened layers: 2"},
        {"LEAF", "Number of layers: 1", "Number of flattened layers: 1"},
    };
    for (const auto& row : rows) {
        QTreeWidgetItem* cell = node(file_node, row.cell);
        tree.setCurrentItem(cell);
        info.ShowNodeInfo(cell);
        EXPECT_NE(find_line(row.own), nullptr) << row.cell;
        EXPECT_NE(find_line(row.flattened), nullptr) << row.cell;
    }
}

TEST_F(InfoPanel, CellOfAnUnloadedFileShowsItsNameOnly)
{
    const std::string path = write("later.gds", TD::test::sample_layout());
    // The file is in the project but never loaded, so the cell has no data beyond its name.
    add_file(path);
    info.ShowNodeInfo(node(node(root, path), "TOP"));
    EXPECT_EQ(texts(), (std::vector<std::string>{"TOP"}));
}

TEST_F(InfoPanel, ProjectViewCreatesAMissingTemporaryFolder)
{
    const std::string folder = (dir.path() / "thumbs").string();
    // The folder does not exist yet; showing the project view must create it without asking
    // anything.
    set_temporary_dir(folder);
    set_memo("notes");
    info.ShowNodeInfo(root);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(info.TempDirEdit->text().toStdString(), folder);
    EXPECT_EQ(info.Memo1->toPlainText().toStdString(), "notes");
    EXPECT_TRUE(info.ProjectPanel->isVisible());
    EXPECT_FALSE(info.PaintBox1->isVisible());
    EXPECT_TRUE(boxes.asked().empty());
}

TEST_F(InfoPanel, ProjectWithoutTemporaryFolderIsLeftAlone)
{
    // Reset so the check below shows that an empty temporary folder setting does not mark the
    // project modified.
    current_project.modified = false;
    info.ShowNodeInfo(root);
    EXPECT_TRUE(boxes.asked().empty());
    EXPECT_TRUE(current_project.temporary_dir.empty());
    EXPECT_FALSE(current_project.modified);
}

TEST_F(InfoPanel, UncreatableTemporaryFolderFallsBackToTheSystemOne)
{
    // A regular file sits where a parent folder would be needed, so the folder below it cannot be
    // created.
    const std::string blocker = write("file", "x");
    const std::string folder = blocker + "/thumbs";
    set_temporary_dir(folder);
    // Reset first, so the final check shows that the fallback itself marks the project modified.
    current_project.modified = false;
    info.ShowNodeInfo(root);
    EXPECT_EQ(texts_of(boxes.asked()),
              (std::vector<std::string>{"Unable to create temporary directory: " + folder +
                                        "\nWindows temporary directory will be used"}));
    EXPECT_EQ(current_project.temporary_dir, util::temp_path());
    EXPECT_EQ(info.TempDirEdit->text().toStdString(), util::temp_path());
    EXPECT_TRUE(current_project.modified);
}

TEST_F(InfoPanel, ProjectManagerShowsTheLoadedFileWhenItsLoadEnds)
{
    TProjectFrame frame(nullptr);
    std::string log;
    frame.SetLogText = [&log](const std::string& text) { log = text; };
    const std::string path = write("managed.gds", TD::test::sample_layout());
    // The path given is a layout file. The frame selects its node and starts loading it.
    frame.OpenProject(path); // selects the file node and starts its load
    ASSERT_TRUE(TD::test::pump_until([&] { return find_file_params(path).load_done(); }));
    // Called directly, so the frame reacts to the finished load without waiting for its timer.
    frame.Timer1Timer();

    const auto& lines = frame.Info->Lines();
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0].text, path);
    EXPECT_EQ(lines[4].text, "Library name: LIB");
    EXPECT_EQ(frame.DrawGrid1->RowCount(), static_cast<int>(find_file_layers(path).size()) + 2);
    EXPECT_EQ(find_file_layers(path).size(), 3u);
    EXPECT_FALSE(log.empty());

    // The grid edits the selected file's layers.
    current_project.modified = false;
    // Row 1 is the first layer row after the title row, so the edit renames layers[0].
    frame.DrawGrid1->DrawGrid1SetEditText(1, 1, "renamed");
    EXPECT_EQ(find_file_layers(path)[0].name, "renamed");
    EXPECT_TRUE(current_project.modified);
}

} // namespace
} // namespace TD::Lithoscan
