/*
 * Tests the file helpers: detecting an XML document by its exact leading declaration and a root
 * name within the first kilobyte, bounded and whole-file reads, file size, the temporary folder,
 * splitting off a path's folder, the running program's folder and its version text. Each reading
 * helper is tried on a regular file, a missing path, a folder and a named pipe, and only the
 * regular file succeeds. A helper that opened the pipe and waited for a writer would hang the
 * test.
 */
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "tests/support/test_paths.h"
#include "util/file_helpers.h"

using namespace TD::util;

namespace {

// This declaration is 39 bytes long, the figure the kilobyte cases below subtract. A byte-order
// mark before it, or another spelling, is rejected.
const std::string declaration = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>";

// Resolves the running test program's path through the /proc/self/exe link.
std::string program_path()
{
    return std::filesystem::read_symlink("/proc/self/exe").string();
}

} // namespace

// The root name is matched as plain bytes: it counts inside a comment or a longer name, but text
// inside the declaration does not. Only bytes 0 to 1023 are searched. In the ending case, 39 + 968
// padding puts the 16-byte name at 1007 to 1022, inside; in the cut case, 39 + 975 starts it at
// 1014, so it would run to 1029 and is missed.
TEST(IsXmlDocument, DeclarationThenRootWithinTheFirstKilobyte)
{
    TD::test::TempDir dir;
    struct Case {
        const char* what;
        std::string bytes;
        bool expected;
    };
    const Case cases[] = {
        {"project file", declaration + "\n<LithoscanProject>\n</LithoscanProject>\n", true},
        {"root only inside a comment", declaration + "\n<!-- LithoscanProject -->\n<Other/>", true},
        {"root inside a longer name", declaration + "<LithoscanProjectX/>", true},
        {"byte-order mark first", "\xEF\xBB\xBF" + declaration + "<LithoscanProject/>", false},
        {"other declaration", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><LithoscanProject/>", false},
        {"no root", declaration + "<Layers/>", false},
        {"root only inside the declaration's bytes", declaration, false},
        {"shorter than the declaration", declaration.substr(0, 20), false},
        {"empty file", "", false},
        {"root after byte 1024", declaration + std::string(1024, ' ') + "<LithoscanProject/>", false},
        {"root ending at byte 1024",
         declaration + std::string(1024 - 39 - 17, ' ') + "LithoscanProject>\n</LithoscanProject>\n", true},
        {"root cut by byte 1024", declaration + std::string(1024 - 39 - 10, ' ') + "LithoscanProject", false},
    };
    // Gives each case its own file, so no case reads another's bytes.
    int n = 0;
    for (const auto& c : cases) {
        const auto path = dir.write("f" + std::to_string(n++) + ".xml", c.bytes);
        EXPECT_EQ(is_xml_document(path.string(), "LithoscanProject"), c.expected) << c.what;
    }
}

TEST(IsXmlDocument, MissingFileOrFolderIsNotOne)
{
    TD::test::TempDir dir;
    EXPECT_FALSE(is_xml_document((dir.path() / "missing.xml").string(), "LithoscanProject"));
    EXPECT_FALSE(is_xml_document(dir.path().string(), "LithoscanProject"));
}

// The pipe is refused without being read; file_size also gives -1 for it, as for anything that is
// not a regular file.
TEST(IsXmlDocument, NamedPipeIsNotOneAndDoesNotBlock)
{
    TD::test::TempDir dir;
    const auto pipe = dir.path() / "pipe.xml";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_FALSE(is_xml_document(pipe.string(), "LithoscanProject"));
    EXPECT_EQ(file_size(pipe.string()), -1);
}

// The result is the count read, at most the size given: 4 of 10 bytes, both bytes of a two-byte
// file, and 0 for a missing path, a folder or a pipe.
TEST(ReadFileStart, FirstBytesOfARegularFileOnly)
{
    TD::test::TempDir dir;
    char buffer[8] = {};
    const auto file = dir.write("data", "0123456789");
    EXPECT_EQ(read_file_start(file.string(), buffer, 4), 4u);
    EXPECT_EQ(std::string(buffer, 4), "0123");
    EXPECT_EQ(read_file_start(dir.write("short", "ab").string(), buffer, sizeof buffer), 2u);
    EXPECT_EQ(read_file_start((dir.path() / "missing").string(), buffer, sizeof buffer), 0u);
    EXPECT_EQ(read_file_start(dir.path().string(), buffer, sizeof buffer), 0u);
    const auto pipe = dir.path() / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_EQ(read_file_start(pipe.string(), buffer, sizeof buffer), 0u);
}

// Starting with one byte in the vector shows that a successful empty read and a failed read both
// leave it empty. The content holds \r\n and a zero byte to show that nothing is translated and
// reading does not stop at zero.
TEST(ReadWholeFile, EveryByteOfARegularFileOnly)
{
    TD::test::TempDir dir;
    std::vector<char> bytes{'x'};
    const std::string content("a\r\n\0b", 5);
    ASSERT_TRUE(read_whole_file(dir.write("data", content).string(), bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), content);
    ASSERT_TRUE(read_whole_file(dir.write("empty", "").string(), bytes));
    EXPECT_TRUE(bytes.empty());
    // Larger than one block, so the read runs on past its first request.
    const std::string large(200000, 'q');
    ASSERT_TRUE(read_whole_file(dir.write("large", large).string(), bytes));
    EXPECT_EQ(bytes.size(), large.size());

    bytes = {'x'};
    EXPECT_FALSE(read_whole_file((dir.path() / "missing").string(), bytes));
    EXPECT_TRUE(bytes.empty());
    EXPECT_FALSE(read_whole_file(dir.path().string(), bytes));
    const auto pipe = dir.path() / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_FALSE(read_whole_file(pipe.string(), bytes));
}

// The buffer of the file's size holds what the vector holds, for every
// file the vector reading takes or refuses.
TEST(ReadWholeFile, IntoABufferOfTheFilesSize)
{
    // Each path is read both ways. The buffer form must give the same result and set size to the
    // vector's length, and its buffer must be null exactly when the read fails. The one-byte
    // buffer and size 7 start with values that must both be replaced.
    TD::test::TempDir dir;
    const auto pipe = dir.path() / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string paths[] = {
        dir.write("data", std::string("a\r\n\0b", 5)).string(),
        dir.write("empty", "").string(),
        dir.write("large", std::string(3u << 20, 'q') + "end").string(),
        (dir.path() / "missing").string(),
        dir.path().string(),
        pipe.string(),
    };
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        std::vector<char> expected;
        const bool read = read_whole_file(path, expected);
        std::unique_ptr<char[]> bytes = std::make_unique<char[]>(1);
        std::size_t size = 7;
        EXPECT_EQ(read_whole_file(path, bytes, size), read);
        ASSERT_EQ(size, expected.size());
        EXPECT_EQ(bytes != nullptr, read);
        if (size != 0) {
            EXPECT_EQ(std::string(bytes.get(), size), std::string(expected.begin(), expected.end()));
        }
    }
}

// TMPDIR gains exactly one closing slash; an empty or unset TMPDIR falls back to /tmp/.
TEST(TempPath, FollowsTmpdirAndEndsWithSlash)
{
    {
        TD::test::ScopedEnv tmp("TMPDIR", "/var/tmp/lithoscan");
        EXPECT_EQ(temp_path(), "/var/tmp/lithoscan/");
    }
    {
        TD::test::ScopedEnv tmp("TMPDIR", "/var/tmp/");
        EXPECT_EQ(temp_path(), "/var/tmp/");
    }
    {
        TD::test::ScopedEnv tmp("TMPDIR", "");
        EXPECT_EQ(temp_path(), "/tmp/");
    }
    {
        TD::test::ScopedEnv tmp("TMPDIR", nullptr);
        EXPECT_EQ(temp_path(), "/tmp/");
    }
}

// A missing path and a folder both give -1, while an empty file gives 0.
TEST(FileSize, BytesOfARegularFile)
{
    TD::test::TempDir dir;
    EXPECT_EQ(file_size(dir.write("empty", "").string()), 0);
    EXPECT_EQ(file_size(dir.write("five", "12345").string()), 5);
    EXPECT_EQ(file_size(dir.write("big", std::string(70000, 'x')).string()), 70000);
    EXPECT_EQ(file_size((dir.path() / "missing").string()), -1);
    EXPECT_EQ(file_size(dir.path().string()), -1);
}

// With the flag the result keeps everything up to and including the last slash; without it that
// slash is dropped as well, so a path whose only slash is the first gives "/" or "". A name
// without a slash, or an empty path, gives "" both ways.
TEST(DirectoryPart, FlagAddsOrRemovesTheClosingSlash)
{
    struct Case {
        const char* path;
        const char* with;
        const char* without;
    };
    const Case cases[] = {
        {"/opt/lithoscan/bin/lithoscan", "/opt/lithoscan/bin/", "/opt/lithoscan/bin"},
        {"/lithoscan", "/", ""},
        {"lithoscan", "", ""},
        {"", "", ""},
        {"/opt/bin/", "/opt/bin/", "/opt/bin"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(directory_part(c.path, true), c.with) << c.path;
        EXPECT_EQ(directory_part(c.path, false), c.without) << c.path;
    }
}

// The expected folder is the parent of the /proc/self/exe target, without a closing slash unless
// the flag asks for one.
TEST(ProgramDirectory, FolderOfTheRunningProgram)
{
    const std::string folder = std::filesystem::path(program_path()).parent_path().string();
    EXPECT_EQ(program_directory(false), folder);
    EXPECT_EQ(program_directory(true), folder + "/");
}

// Only the running program yields version text; another file, a missing one or an empty path give
// an empty string.
TEST(FileVersion, OnlyTheProgramsOwnFileHasOne)
{
    EXPECT_EQ(file_version(program_path()), "2.1.0.0");
    TD::test::TempDir dir;
    EXPECT_EQ(file_version(dir.write("other", "x").string()), "");
    EXPECT_EQ(file_version((dir.path() / "missing").string()), "");
    EXPECT_EQ(file_version(""), "");
}
