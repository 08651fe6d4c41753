// Whole-range access to the 64-bit file's window: `window_span` hands out
// bytes only when the window holds all of them, and `copy` gives exactly
// what byte-by-byte reads through `at` would, refills included.
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "tests/support/test_paths.h"
#include "util/file64.h"

using TD::util::File64;

namespace {

constexpr std::int64_t kWindow = File64::window_size;

std::string pattern(std::size_t size)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 13 + i / 257) & 0xff);
    return bytes;
}

std::string thrown_text(File64::File64Imp& imp, std::int64_t position, std::uint32_t n)
{
    std::vector<unsigned char> out(n);
    try {
        imp.copy(position, n, out.data());
    } catch (const TD::util::FileError& e) {
        return e.what();
    }
    return "(nothing thrown)";
}

class File64SpanTest : public ::testing::Test {
protected:
    // A file of two windows and 10 bytes more.
    File64SpanTest() : bytes_(pattern(static_cast<std::size_t>(2 * kWindow + 10))) {}

    std::string path() { return dir_.write("data.bin", bytes_).string(); }

    TD::test::TempDir dir_;
    std::string bytes_;
};

} // namespace

TEST_F(File64SpanTest, SpanIsGivenOnlyWhenTheWindowHoldsEveryByte)
{
    File64 file(path(), true);
    File64::File64Imp& imp = *file.begin().imp();
    struct Row {
        std::int64_t position;
        std::uint32_t n;
        bool inside;
    };
    const Row rows[] = {
        {0, 4, true},
        {100, 60, true},
        {kWindow - 4, 4, true},      // ends on the window's last byte
        {kWindow - 4, 5, false},     // one byte past it
        {kWindow, 0, true},          // nothing at the very end
        {kWindow, 1, false},
        {kWindow + 1, 0, false},     // past the window, even when empty
        {-1, 1, false},              // before the window start
        {0, 0xffffffffu, false},     // a count that wraps no offset
    };
    for (const Row& row : rows) {
        const unsigned char* span = imp.window_span(row.position, row.n);
        EXPECT_EQ(span != nullptr, row.inside) << "position " << row.position << ", " << row.n << " bytes";
        if (span && row.n > 0) {
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(span), row.n),
                      bytes_.substr(static_cast<std::size_t>(row.position), row.n));
        }
    }
}

TEST_F(File64SpanTest, CopyGivesTheBytesThatAtGives)
{
    File64 file(path(), true);
    File64::File64Imp& imp = *file.begin().imp();
    struct Row {
        std::int64_t position;
        std::uint32_t n;
    };
    const Row rows[] = {
        {0, 16},
        {kWindow - 3, 8},          // crosses into the second window
        {10, 4},                   // back into the first window
        {kWindow - 100, 2 * 100},  // crosses again after the step back
        {2 * kWindow, 10},         // the file's last bytes
        {5, 0},
    };
    for (const Row& row : rows) {
        std::vector<unsigned char> out(row.n + 1, 0xAB);
        imp.copy(row.position, row.n, out.data());
        EXPECT_EQ(std::string(out.begin(), out.begin() + row.n),
                  bytes_.substr(static_cast<std::size_t>(row.position), row.n))
            << "position " << row.position;
        EXPECT_EQ(out[row.n], 0xAB) << "nothing is written past n bytes";
    }
}

TEST_F(File64SpanTest, CopyAcrossTheWindowEndRefillsWhereAtWould)
{
    File64 file(path(), true);
    File64::File64Imp& imp = *file.begin().imp();
    unsigned char out[8];
    imp.copy(kWindow - 3, 8, out);
    // `at` refills at the first byte the window lacks, so the new window
    // starts exactly at the old window's end.
    EXPECT_EQ(imp.window_span(kWindow - 1, 1), nullptr);
    EXPECT_NE(imp.window_span(kWindow, static_cast<std::uint32_t>(kWindow)), nullptr);
    EXPECT_EQ(file.progress(), static_cast<long double>(kWindow) / static_cast<long double>(file.size()));
}

TEST_F(File64SpanTest, CopyPastTheEndFailsAsAtDoes)
{
    File64 file(path(), true);
    File64::File64Imp& imp = *file.begin().imp();
    EXPECT_EQ(thrown_text(imp, file.size() - 2, 3), "file seek error");
    EXPECT_EQ(thrown_text(imp, file.size() - 2, 2), "(nothing thrown)");
}

TEST(File64Span, EmptyFileGivesOnlyTheEmptySpan)
{
    TD::test::TempDir dir;
    File64 file(dir.write("empty.bin", "").string(), true);
    File64::File64Imp& imp = *file.begin().imp();
    EXPECT_NE(imp.window_span(0, 0), nullptr);
    EXPECT_EQ(imp.window_span(0, 1), nullptr);
    EXPECT_EQ(thrown_text(imp, 0, 1), "file seek error");
}
