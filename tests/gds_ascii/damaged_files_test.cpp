// Damaged ASCII layout files: the real transcriptions and our own samples,
// cut short at every line start and at random offsets and with single
// bytes changed, load to the end with their failures in the log.
#include <algorithm>
#include <gtest/gtest.h>
#include <string>

#include "tests/fuzz/damaged_load_check.h"
#include "tests/fuzz/sample_layouts.h"
#include "tests/support/shared_files.h"
#include "tests/support/test_paths.h"

namespace TD::GdsAsc {
namespace {

using TD::test::IntactFacts;

// The line from `start` without its leading blanks and its line end.
std::string trimmed_line(const std::string& bytes, std::size_t start, std::size_t& text_start)
{
    text_start = bytes.find_first_not_of(" \t", start);
    if (text_start == std::string::npos)
        text_start = bytes.size();
    const std::size_t end = std::min(bytes.find_first_of("\r\n", text_start), bytes.size());
    return bytes.substr(text_start, end - text_start);
}

// Reads the intact file once, and finds where its structures and the
// library end: the lines that begin with ENDSTR and ENDLIB.
IntactFacts facts_of(const std::string& bytes)
{
    IntactFacts facts;
    facts.read_ok = TD::test::reads_intact(bytes);
    std::string name;
    for (std::size_t start : TD::test::line_starts(bytes)) {
        std::size_t text = 0;
        const std::string line = trimmed_line(bytes, start, text);
        if (line.rfind("STRUCT", 0) == 0 && line.find(']') != std::string::npos)
            name = line.substr(line.find_first_not_of(' ', line.find(']') + 1));
        else if (line.rfind("ENDSTR", 0) == 0)
            facts.structure_ends.emplace_back(name, text + 6);
        else if (line.rfind("ENDLIB", 0) == 0)
            facts.library_end = text + 6;
    }
    return facts;
}

void expect_damaged_text_copies_load(const std::string& bytes, const IntactFacts& facts)
{
    TD::test::expect_damaged_copies_load(bytes, TD::test::line_starts(bytes), facts);
}

// ---- our own samples ----------------------------------------------------

using Sample = TD::test::DamagedSample;

class DamagedTextSamples : public ::testing::TestWithParam<Sample> {};

TEST_P(DamagedTextSamples, EveryDamagedCopyLoadsWithItsLog)
{
    const std::string& bytes = GetParam().bytes;
    const IntactFacts facts = facts_of(bytes);
    ASSERT_TRUE(facts.read_ok) << "the intact sample must read";
    expect_damaged_text_copies_load(bytes, facts);
}

INSTANTIATE_TEST_SUITE_P(Samples, DamagedTextSamples,
                         ::testing::Values(Sample{"EveryForm", TD::test::samples::ascii_every_form()},
                                           Sample{"Written", TD::test::samples::ascii_written()},
                                           Sample{"WrittenCrLf", TD::test::samples::with_crlf(TD::test::samples::ascii_written())},
                                           Sample{"Boundaries", TD::test::ascii_boundary_library(40)}),
                         TD::test::damaged_sample_name);

// What the cut copies are checked against comes from the lines.
TEST(DamagedTextCheck, FactsNameEveryStructureEndAndTheLibraryEnd)
{
    const std::string bytes = TD::test::samples::ascii_every_form();
    const IntactFacts facts = facts_of(bytes);
    EXPECT_TRUE(facts.read_ok);
    EXPECT_EQ(facts.library_end, bytes.size() - 1);  // the file ends "ENDLIB\n"
    ASSERT_EQ(facts.structure_ends.size(), 3u);
    EXPECT_EQ(facts.structure_ends[0].first, "TOP");
    EXPECT_EQ(facts.structure_ends[1].first, "LEAF");
    EXPECT_EQ(facts.structure_ends[2].first, "EMPTY");
    EXPECT_EQ(bytes.substr(facts.structure_ends[2].second - 6, 6), "ENDSTR");
}

// ---- the real transcriptions --------------------------------------------

class RealFilesDamagedText : public ::testing::TestWithParam<std::string> {};

TEST_P(RealFilesDamagedText, EveryDamagedCopyLoadsWithItsLog)
{
    if (!TD::test::has_shared_data() || GetParam().empty())
        GTEST_SKIP() << "no shared layout files";
    const std::string bytes = TD::test::read_file_bytes(TD::test::shared_data_dir() / "ascii" / GetParam());
    expect_damaged_text_copies_load(bytes, facts_of(bytes));
}

INSTANTIATE_TEST_SUITE_P(SmallTextFiles, RealFilesDamagedText,
                         ::testing::ValuesIn(TD::test::small_shared_files("ascii", TD::test::damaged_file_limit)),
                         TD::test::file_test_name);

} // namespace
} // namespace TD::GdsAsc
