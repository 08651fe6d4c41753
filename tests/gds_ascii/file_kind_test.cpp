/*
 * Writes byte strings to a temporary file and checks that is_binary_gds and is_ascii_gds classify
 * each one from its leading bytes. A parameterised table pairs each content with its expected pair
 * of verdicts, and no case expects both to be true. One further test covers a path that does not
 * exist and a folder.
 */
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "gds_ascii/file_kind.h"
#include "tests/support/ascii_writer.h"
#include "tests/support/test_paths.h"

namespace TD::Lithoscan {
namespace {

struct KindCase {
    const char* name;
    std::string bytes;
    bool binary;
    bool ascii;
};

class FileKind : public ::testing::TestWithParam<KindCase> {};

TEST_P(FileKind, ToldFromTheFirstBytes)
{
    test::TempDir dir;
    const std::string path = dir.write("layout.gds", GetParam().bytes).string();
    EXPECT_EQ(is_binary_gds(path), GetParam().binary);
    EXPECT_EQ(is_ascii_gds(path), GetParam().ascii);
}

// Building from raw byte values keeps embedded zero bytes, which a string literal read as const
// char* would cut at the first zero.
std::string bytes(std::initializer_list<unsigned char> list)
{
    return std::string(list.begin(), list.end());
}

// Ten leading bytes of a stream file. The shorter cases below keep or alter its first four, and
// the expectations show that four bytes are enough for a binary verdict while three are not.
const std::string kStreamStart = bytes({0x00, 0x06, 0x00, 0x02, 0x02, 0x58, 0x00, 0x1C, 0x01, 0x02});

// A header whose REFLIBS list pushes the UNITS record past byte 1024.
std::string long_header()
{
    std::string text = "VERSION 600\nLIBRARY [2011/8/3 9:05:07, 2011/8/3 9:05:07] L\nREFLIBS";
    // The loop stops at the first size of 1030 or more, so the REFLIBS line can overrun by part of
    // one appended word. Each word carries the current length, which keeps the names distinct.
    while (text.size() < 1030)
        text += " library_" + std::to_string(text.size());
    return text + "\nUNITS 0.001 1e-09\nENDLIB\n";
}

// Exactly a header, padded with blank lines to 300 bytes.
std::string header_of_300_bytes()
{
    std::string text = "VERSION 600\nLIBRARY [2011/8/3 9:05:07, 2011/8/3 9:05:07] L\nUNITS 0.001 1e-09";
    // Holds only while the text stays under 300 bytes, because a longer text would make the
    // unsigned subtraction wrap.
    return text + std::string(300 - text.size(), '\n');
}

// The name field becomes the test name, so every name must be unique and use only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(
    Files, FileKind,
    ::testing::Values(KindCase{"StreamFile", kStreamStart, true, false},
                      KindCase{"ExactlyTheStreamHeader", bytes({0x00, 0x06, 0x00, 0x02}), true, false},
                      KindCase{"OtherDataType", bytes({0x00, 0x06, 0x00, 0x03, 0x02, 0x58}), false, false},
                      KindCase{"OtherLength", bytes({0x00, 0x04, 0x00, 0x02, 0x02, 0x58}), false, false},
                      KindCase{"ThreeBytes", bytes({0x00, 0x06, 0x00}), false, false},
                      KindCase{"Empty", "", false, false},
                      KindCase{"ExportedAscii", test::AsciiWriter().header("MYLIB").begin_structure("TOP")
                                                    .boundary_rect(5, 0, {0, 0, 1000, 2000})
                                                    .end_structure().end_library().str(),
                               false, true},
                      KindCase{"HeaderOnly300Bytes", header_of_300_bytes(), false, true},
                      KindCase{"HeaderEndingPastTheWindow", long_header(), false, false},
                      KindCase{"PlainText", "Hello, world.\n", false, false},
                      KindCase{"Gzip", bytes({0x1f, 0x8b, 0x08, 0x00, 0x00, 0x00}), false, false}),
    [](const ::testing::TestParamInfo<KindCase>& case_info) { return std::string(case_info.param.name); });

TEST(FileKind, MissingPathAndFolderAreNeither)
{
    test::TempDir dir;
    const std::string missing = (dir.path() / "no such file.gds").string();
    EXPECT_FALSE(is_binary_gds(missing));
    EXPECT_FALSE(is_ascii_gds(missing));
    EXPECT_FALSE(is_binary_gds(dir.path().string()));
    EXPECT_FALSE(is_ascii_gds(dir.path().string()));
}

} // namespace
} // namespace TD::Lithoscan
