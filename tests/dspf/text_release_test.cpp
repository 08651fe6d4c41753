#include <algorithm>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>

#include "dspf/text_release.h"

using namespace TD::Lithoscan;

namespace {

constexpr std::size_t mb = std::size_t{1} << 20;

// Bytes of [first, last) still holding the text (given-back pages read as
// zeros).
std::size_t held(const char* first, const char* last)
{
    return static_cast<std::size_t>(std::count(first, last, 'x'));
}

// A text whose end lies `past_boundary` bytes after a 2 MB boundary, parsed
// record by record to its end: what stays of the text behind the parse
// adds to a load's peak, once its records are all made.
class TextRelease : public ::testing::TestWithParam<std::size_t> {};

TEST_P(TextRelease, LittleOfTheTextStaysBehindTheParseAtItsEndAndTheMarginAlways)
{
    const std::size_t past_boundary = GetParam();
    const std::size_t size = 9 * mb;
    const auto storage = std::make_unique<char[]>(size + 4 * mb);
    const auto base = reinterpret_cast<std::uintptr_t>(storage.get());
    const std::uintptr_t boundary = (base + size + 2 * mb - 1) / (2 * mb) * (2 * mb);
    char* const last = reinterpret_cast<char*>(boundary + past_boundary);
    char* const first = last - size;
    ASSERT_GE(first, storage.get());
    std::memset(first, 'x', size);

    DspfTextRelease release(first, last);
    constexpr std::size_t record = 85; // a one-net subcircuit's text
    constexpr std::size_t excerpt = 60;
    std::size_t records = 0;
    for (std::size_t at = 0; at < size; at += record, ++records) {
        char* const pos = first + at;
        release.passed(pos);
        const std::size_t reach = std::min(at, excerpt);
        ASSERT_EQ(held(pos - reach, pos), reach) << "at " << at;
        // Never more than one step of 2 MB and the margin behind (looked
        // at every thousand records: the count reads all the text before).
        if (records % 1000 == 0) {
            ASSERT_LE(held(first, pos), 2 * mb + 64 * 1024 + 4096) << "at " << at;
        }
    }
    release.passed(last);
    EXPECT_LT(held(first, last), mb / 2);
}

INSTANTIATE_TEST_SUITE_P(EndsOfText, TextRelease,
                         ::testing::Values(std::size_t{1}, std::size_t{60} * 1024, std::size_t{121} * 1024,
                                           std::size_t{1} * mb, 2 * mb - 4096));

} // namespace
