// Real files written by other tools: ASCII transcriptions in other dialects
// and binary stream files, none of which the ASCII reader may take.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

#include "gds_ascii/file_kind.h"
#include "model/gds_file.h"
#include "tests/support/test_paths.h"

namespace TD::GdsAsc {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> files_in(const char* folder)
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(test::shared_data_dir() / folder))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    return files;
}

std::string first_line(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string line;
    for (char c; line.size() < 800 && in.get(c) && c != '\n';)
        line.push_back(c);
    return line;
}

// The other dialects begin with HEADER, a comment or gzip bytes: not an
// ASCII GDS header, and the reader reports the failure at the first byte.
TEST(RealFilesAscii, OtherDialectsAreNotAsciiGdsAndFailWithAReport)
{
    if (!test::has_shared_data())
        GTEST_SKIP() << "no shared data folder";
    std::vector<fs::path> files = files_in("ascii");
    files.push_back(test::shared_data_dir() / "gds" / "klayout_gzip_named_gds.gds");
    ASSERT_GE(files.size(), 5u);
    for (const fs::path& path : files) {
        SCOPED_TRACE(path.string());
        EXPECT_FALSE(Lithoscan::is_ascii_gds(path.string()));
        EXPECT_FALSE(Lithoscan::is_binary_gds(path.string()));
        Lithoscan::GdsFile file(path.string());
        file.read();
        EXPECT_FALSE(file.read_ok);
        EXPECT_TRUE(file.cells.empty());
        EXPECT_EQ(file.log.str(), "parsing error, starting at position 0 from the beginning of the file.\nBuffer:\n" +
                                      first_line(path));
    }
}

TEST(RealFilesAscii, EveryStreamFileIsBinaryAndNotAscii)
{
    if (!test::has_shared_data())
        GTEST_SKIP() << "no shared data folder";
    std::vector<fs::path> files = files_in("gds");
    for (const fs::path& path : files_in("big"))
        files.push_back(path);
    int checked = 0;
    for (const fs::path& path : files) {
        if (path.filename() == "klayout_gzip_named_gds.gds")
            continue;
        SCOPED_TRACE(path.string());
        EXPECT_TRUE(Lithoscan::is_binary_gds(path.string()));
        EXPECT_FALSE(Lithoscan::is_ascii_gds(path.string()));
        ++checked;
    }
    EXPECT_GE(checked, 30);
}

} // namespace
} // namespace TD::GdsAsc
