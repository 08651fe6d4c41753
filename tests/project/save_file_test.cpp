/*
 * Checks project saving against a real temporary folder, `dir`, which the tests take from
 * ProjectFixture. save_project writes the file and clears the project's modified flag, and
 * read_project can read the result back. A write that fails or a folder that is missing throws
 * SaveFailure with a fixed message. In that case the old file, the flag and the folder's entry
 * count stay as they were. save_layer_document and save_file_replacing are checked for keeping a
 * replaced file's permissions and for writing through a symbolic link instead of over it.
 */
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/stat.h>

#include "project/project_document.h"
#include "project/save_file.h"
#include "tests/project/project_fixture.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/shared_files.h"

namespace TD::Lithoscan::test {
namespace {

namespace fs = std::filesystem;

// Runs `action` and returns the text of the SaveFailure it threw, or "".
template <class F>
std::string thrown_string(F&& action)
{
    // Only SaveFailure is caught, so any other exception still fails the test. A normal return
    // gives "", which then fails the message comparison.
    try {
        action();
    } catch (const SaveFailure& failure) {
        return failure.what();
    }
    return "";
}

using ::TD::test::entries_in;
using ::TD::test::FileSizeLimit;

class SaveFile : public ProjectFixture {
protected:
    // The project starts out marked modified and has one file with one layer. That lets each test
    // see whether a save cleared the flag and whether the layers survive a read-back.
    ProjectParams project_with_memo(const std::string& memo) const
    {
        ProjectParams project("2.1");
        project.memo = memo;
        project.files.push_back(FileParams("/x/a.gds"));
        project.files[0].layers.emplace_back(5, "m1");
        project.modified = true;
        return project;
    }
};

TEST_F(SaveFile, SavedProjectReadsBackAndIsNoLongerModified)
{
    const fs::path path = dir.file("p.lsproject");
    ProjectParams project = project_with_memo("saved\nnotes");
    save_project(path.string(), project);
    EXPECT_FALSE(project.modified);
    // A single entry shows that the save left no temporary or backup file next to the target.
    EXPECT_EQ(entries_in(dir.path()), 1u);

    std::ifstream in(path);
    ProjectParams read("x");
    read_project(in, read);
    EXPECT_EQ(read.memo, "saved\nnotes");
    ASSERT_EQ(read.files.size(), 1u);
    EXPECT_EQ(read.files[0].layers, project.files[0].layers);
}

TEST_F(SaveFile, FailedWriteLeavesTheOldFileAndReports)
{
    const std::string old_text = "old project text";
    const fs::path path = dir.write("p.lsproject", old_text);
    // The 4096-byte memo makes the written file exceed the 1024-byte limit set below, so the write
    // fails part way through.
    ProjectParams project = project_with_memo(std::string(4096, 'm'));
    std::string error;
    {
        // The limit is scoped to this block, so it has ended before the checks below read the old
        // file back.
        const FileSizeLimit limit(1024);
        error = thrown_string([&] { save_project(path.string(), project); });
    }
    EXPECT_EQ(error, "Cannot write file " + path.string());
    EXPECT_EQ(TD::test::read_file_bytes(path), old_text);
    // If the save had failed after creating a second file, the count here would be 2.
    EXPECT_EQ(entries_in(dir.path()), 1u); // no partial file left beside it
    EXPECT_TRUE(project.modified);
}

TEST_F(SaveFile, MissingFolderIsReportedAsCannotCreate)
{
    // The folder "missing" is never created, so the file cannot be opened at all. The save reports
    // this as "Cannot create", not "Cannot write".
    const std::string path = (dir.path() / "missing" / "p.lsproject").string();
    ProjectParams project = project_with_memo("m");
    EXPECT_EQ(thrown_string([&] { save_project(path, project); }), "Cannot create file " + path);
    EXPECT_TRUE(project.modified);
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(SaveFile, ReplacedFileKeepsItsPermissions)
{
    const fs::path path = dir.write("l.lslayers", "old");
    // An unusual mode, so the check below shows the replacement copied it from the old file
    // instead of taking a default.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    save_layer_document(path.string(), LayerList{LayerParams(1, "a")});
    // The mask drops any bits outside the permission set before the comparison.
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::mask,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    std::ifstream in(path);
    EXPECT_EQ(read_layer_document(in), LayerList{LayerParams(1, "a")});
}

TEST_F(SaveFile, LinkStaysALinkAndItsTargetIsReplaced)
{
    const fs::path target = dir.write("real.lsproject", "old");
    const fs::path link = dir.file("link.lsproject");
    fs::create_symlink(target, link);
    // The save must follow the link: afterwards the link is still a link, and the new text is in
    // the file it points at.
    save_file_replacing(link.string(), "new");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(TD::test::read_file_bytes(target), "new");
}

} // namespace
} // namespace TD::Lithoscan::test
