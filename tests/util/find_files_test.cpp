/*
 * Tests case-insensitive wildcard matching and the file and folder searches on a small tree built
 * afresh in a temporary folder for each test. Results come in byte order of name, so a leading dot
 * sorts before uppercase and uppercase before lowercase. A recursive search lists a folder's own
 * matches before descending into its subfolders. Links to folders are listed but not entered, a
 * link loop ends the scan, and a missing path or a file given as the folder yields an empty list.
 */
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "tests/support/test_paths.h"
#include "util/find_files.h"

using TD::util::find_directories;
using TD::util::find_files;
using TD::util::wildcard_match;
using Paths = std::vector<std::string>;

namespace fs = std::filesystem;

namespace {

// root/
//   b.lsproject  A.LSPROJECT  c.txt  .hidden.lsproject
//   x.lsproject/        (a folder whose name matches)
//   a/  a/b/  a/b/c/    with a/one.lsproject, a/b/two.lsproject, a/b/c/three.lsproject
//   link -> a           (symbolic link to a folder)
class Tree : public ::testing::Test {
protected:
    // Parent folders are created before each file so nested names such as a/b/c/three work, and
    // the link is made only after its target a exists.
    void SetUp() override
    {
        root = dir.path().string();
        for (const char* name : {"b.lsproject", "A.LSPROJECT", "c.txt", ".hidden.lsproject", "a/one.lsproject",
                                 "a/b/two.lsproject", "a/b/c/three.lsproject"}) {
            fs::create_directories((dir.path() / name).parent_path());
            dir.write(name, "x");
        }
        fs::create_directory(dir.path() / "x.lsproject");
        fs::create_directory_symlink(dir.path() / "a", dir.path() / "link");
    }

    TD::test::TempDir dir;
    std::string root;
};

} // namespace

// Case is ignored, '*' matches any run including none, '?' exactly one character, and the whole
// name must be used up, so an empty pattern matches only an empty name.
TEST(WildcardMatch, StarAndQuestionMarkWithoutRegardToCase)
{
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    };
    const Case cases[] = {
        {"*", "anything", true},       {"*", "", true},
        {"*.lsproject", "a.lsproject", true},  {"*.lsproject", "A.LSPROJECT", true},
        {"*.lsproject", "a.lsproject.bak", false}, {"*.lsproject", "lsproject", false},
        {"ParaView*", "paraview-5.11", true},  {"ParaView*", "Para", false},
        {"?.gds", "a.gds", true},      {"?.gds", "ab.gds", false},
        {"a*b*c", "aXXbYYc", true},    {"a*b*c", "aXXbYY", false},
        {"*a*a", "banana", true},      {"**", "x", true},
        {"", "", true},                {"", "x", false},
        {"abc", "ABC", true},          {"abc", "abd", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wildcard_match(c.pattern, c.name), c.matches) << c.pattern << " / " << c.name;
}

// x.lsproject is a folder whose name matches, yet it never appears among files.
TEST_F(Tree, FilesMatchingInNameOrderNeverFolders)
{
    EXPECT_EQ(find_files(root, "*.lsproject", false),
              (Paths{root + "/.hidden.lsproject", root + "/A.LSPROJECT", root + "/b.lsproject"}));
    EXPECT_EQ(find_files(root, "*.txt", false), (Paths{root + "/c.txt"}));
    EXPECT_EQ(find_files(root, "*.none", false), Paths{});
}

// A closing slash on the folder must neither change the results nor produce a doubled slash in any
// path.
TEST_F(Tree, DirectoryWithOrWithoutClosingSlashGivesTheSameEntries)
{
    EXPECT_EQ(find_files(root + "/", "*.lsproject", false), find_files(root, "*.lsproject", false));
    EXPECT_EQ(find_directories(root + "/", "*", false), find_directories(root, "*", false));
    for (const auto& path : find_files(root + "/", "*", true))
        EXPECT_EQ(path.find("//"), std::string::npos) << path;
}

// All matches in root come before those in a, then a/b, then a/b/c.
TEST_F(Tree, RecursiveFilesComeFolderByFolder)
{
    EXPECT_EQ(find_files(root, "*.lsproject", true),
              (Paths{root + "/.hidden.lsproject", root + "/A.LSPROJECT", root + "/b.lsproject",
                     root + "/a/one.lsproject", root + "/a/b/two.lsproject", root + "/a/b/c/three.lsproject"}));
}

// The pattern X.* finds x.lsproject because matching ignores case.
TEST_F(Tree, DirectoriesThenTheirSubdirectories)
{
    EXPECT_EQ(find_directories(root, "*", false), (Paths{root + "/a", root + "/link", root + "/x.lsproject"}));
    EXPECT_EQ(find_directories(root + "/a", "*", true), (Paths{root + "/a/b", root + "/a/b/c"}));
    // The linked folder is listed but not entered.
    EXPECT_EQ(find_directories(root, "*", true),
              (Paths{root + "/a", root + "/link", root + "/x.lsproject", root + "/a/b", root + "/a/b/c"}));
    EXPECT_EQ(find_directories(root, "X.*", false), (Paths{root + "/x.lsproject"}));
}

// The link up points back at root from inside a/b; it is listed as a folder but not entered, so
// three.lsproject is found once and the scan ends.
TEST_F(Tree, LinkLoopEndsTheScan)
{
    fs::create_directory_symlink(dir.path(), dir.path() / "a" / "b" / "up");
    EXPECT_EQ(find_files(root, "three.*", true), (Paths{root + "/a/b/c/three.lsproject"}));
    EXPECT_EQ(find_directories(root + "/a", "*", true),
              (Paths{root + "/a/b", root + "/a/b/c", root + "/a/b/up"}));
}

// A file given as the folder gives nothing, just as a missing path does.
TEST_F(Tree, MissingOrUnreadableFolderGivesNothing)
{
    EXPECT_EQ(find_files(root + "/missing", "*", true), Paths{});
    EXPECT_EQ(find_directories(root + "/missing", "*", true), Paths{});
    EXPECT_EQ(find_files(root + "/c.txt", "*", false), Paths{});
}

// A link whose target is gone counts as a file, not as a folder.
TEST_F(Tree, BrokenLinkListsAsAFile)
{
    fs::create_symlink(dir.path() / "gone", dir.path() / "dangling.lsproject");
    const Paths found = find_files(root, "d*", false);
    EXPECT_EQ(found, (Paths{root + "/dangling.lsproject"}));
    EXPECT_EQ(find_directories(root, "d*", false), Paths{});
}
