/*
 * Tests FileAccessLibrary, which loads a shared library by name and exposes its entry points as
 * member pointers such as td_open, td_seek, td_read, td_write and td_close that work on integer
 * handles. The fixture loads the default library and requires every entry point before each test.
 * A library that cannot be found leaves the module and all pointers null.
 */
#include <gtest/gtest.h>
#include <string>

#include "platform/file_access_library.h"
#include "tests/support/test_paths.h"

using TD::platform::FileAccessLibrary;

namespace {

// The library found by its bare name, and a folder for the files it opens.
class LoadedFileAccessLibrary : public ::testing::Test {
protected:
    // Failing here skips the test body, so no null entry point is called.
    void SetUp() override { ASSERT_TRUE(lib.complete()); }

    FileAccessLibrary lib;
    TD::test::TempDir dir;
};

} // namespace

TEST_F(LoadedFileAccessLibrary, LoadsByBareNameAndReadsAFile)
{
    auto path = dir.write("data.bin", "hello, layout");
    int h = lib.td_open(path.c_str(), 0x8000, 0);
    ASSERT_GT(h, 0);
    // Origin 2 with offset 0 returns 13, the file's length; origin 0 seeks from the start.
    EXPECT_EQ(lib.td_seek(h, 0, 2), 13);
    EXPECT_EQ(lib.td_seek(h, 7, 0), 7);
    char buf[64] = {};
    // Only the 6 bytes after offset 7 remain, fewer than the buffer.
    EXPECT_EQ(lib.td_read(h, buf, sizeof buf), 6);
    EXPECT_EQ(std::string(buf), "layout");
    // Zero and negative results both count as failure at end of file.
    EXPECT_LE(lib.td_read(h, buf, sizeof buf), 0) << "reading at the end is a failure";
    lib.td_close(h);
}

TEST_F(LoadedFileAccessLibrary, ReadWriteOpenWritesThrough)
{
    auto path = dir.write("data.bin", "abcdef");
    int h = lib.td_open(path.c_str(), 0x8002, 0);
    ASSERT_GT(h, 0);
    EXPECT_EQ(lib.td_seek(h, 2, 0), 2);
    EXPECT_EQ(lib.td_write(h, "XY", 2), 2);
    EXPECT_EQ(lib.td_seek(h, 0, 0), 0);
    char buf[7] = {};
    EXPECT_EQ(lib.td_read(h, buf, 6), 6);
    EXPECT_EQ(std::string(buf), "abXYef");
    lib.td_close(h);
}

TEST_F(LoadedFileAccessLibrary, OpenFailuresAreNonPositive)
{
    EXPECT_LE(lib.td_open("/nonexistent/dir/file.gds", 0x8000, 0), 0);
    auto path = dir.write("x", "x");
    // The path exists, so the refusal comes from the flags alone.
    EXPECT_LE(lib.td_open(path.c_str(), 0x1234, 0), 0) << "unknown flags are refused";
}

TEST(FileAccessLibrary, HiddenLibraryLeavesNullEntryPoints)
{
    // A name that resolves to no library.
    FileAccessLibrary lib("libtdru100-not-installed.so");
    EXPECT_FALSE(lib.complete());
    EXPECT_EQ(lib.module, nullptr);
    EXPECT_EQ(lib.td_open, nullptr);
    EXPECT_EQ(lib.td_commit, nullptr);
}
