// Damaged stream files: every small real layout file and our own samples,
// cut short at every record boundary and at random offsets and with single
// bytes changed, load to the end with their failures in the log.
#include <algorithm>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "bench/record_writer.h"
#include "tests/fuzz/damaged_load_check.h"
#include "tests/fuzz/sample_layouts.h"
#include "tests/support/shared_files.h"
#include "tests/support/test_paths.h"

namespace TD::Lithoscan {
namespace {

namespace gds = TD::Lithoscan::gds;
using TD::test::IntactFacts;

// The text of a string record's data: up to the first NUL.
std::string record_text(const std::string& bytes, std::size_t start)
{
    std::string text = bytes.substr(start + 4, TD::test::stream_record_length(bytes, start) - 4);
    return text.substr(0, text.find('\0'));
}

// Reads the intact file once, and finds its structures' ends and the
// library's end by following the record lengths.
IntactFacts facts_of(const std::string& bytes)
{
    IntactFacts facts;
    facts.read_ok = TD::test::reads_intact(bytes);
    facts.library_end = TD::test::stream_library_end(bytes);
    std::string name;
    for (std::size_t start : TD::test::stream_record_starts(bytes)) {
        const std::uint16_t code = TD::test::stream_record_code(bytes, start);
        if (code == gds::STRNAME)
            name = record_text(bytes, start);
        else if (code == gds::ENDSTR)
            facts.structure_ends.emplace_back(name, start + 4);
    }
    return facts;
}

void expect_damaged_stream_copies_load(const std::string& bytes, const IntactFacts& facts)
{
    TD::test::expect_damaged_copies_load(bytes, TD::test::stream_record_starts(bytes), facts);
}

// ---- our own samples ----------------------------------------------------

using Sample = TD::test::DamagedSample;

class DamagedStreamSamples : public ::testing::TestWithParam<Sample> {};

TEST_P(DamagedStreamSamples, EveryDamagedCopyLoadsWithItsLog)
{
    const std::string& bytes = GetParam().bytes;
    const IntactFacts facts = facts_of(bytes);
    ASSERT_TRUE(facts.read_ok) << "the intact sample must read";
    expect_damaged_stream_copies_load(bytes, facts);
}

INSTANTIATE_TEST_SUITE_P(Samples, DamagedStreamSamples,
                         ::testing::Values(Sample{"HeaderRecords", TD::test::samples::binary_header_records()},
                                           Sample{"Elements", TD::test::samples::binary_elements()},
                                           Sample{"Irregular", TD::test::samples::binary_irregular()}),
                         TD::test::damaged_sample_name);

// What the cut copies are checked against comes from the record chain.
TEST(DamagedStreamCheck, FactsNameEveryStructureEndAndTheLibraryEnd)
{
    const std::string bytes = TD::test::samples::binary_elements();
    const IntactFacts facts = facts_of(bytes);
    EXPECT_TRUE(facts.read_ok);
    EXPECT_EQ(facts.library_end, bytes.size());
    ASSERT_EQ(facts.structure_ends.size(), 2u);
    EXPECT_EQ(facts.structure_ends[0].first, "LEAF");
    EXPECT_EQ(facts.structure_ends[1].first, "TOP");
    EXPECT_EQ(facts.structure_ends[1].second, bytes.size() - 4);
}

// The damage covers what it promises: a cut at every record boundary and
// the random cuts as prefixes of the file, and flips that change exactly
// one byte each.
TEST(DamagedStreamCheck, DamageCutsAtEveryBoundaryAndFlipsSingleBytes)
{
    const std::string bytes = TD::test::samples::binary_elements();
    const auto boundaries = TD::test::stream_record_starts(bytes);
    ASSERT_EQ(boundaries.front(), 0u);
    ASSERT_EQ(boundaries.back(), bytes.size() - 4);  // ENDLIB
    std::vector<std::size_t> cuts;
    int flips = 0;
    TD::test::for_each_damage(bytes, boundaries, {}, [&](const TD::test::Damage& damage) {
        if (damage.cut) {
            EXPECT_EQ(bytes.compare(0, damage.bytes.size(), damage.bytes), 0) << damage.what;
            EXPECT_LT(damage.bytes.size(), bytes.size()) << damage.what;
            cuts.push_back(damage.bytes.size());
            return;
        }
        ++flips;
        ASSERT_EQ(damage.bytes.size(), bytes.size());
        int changed = 0;
        for (std::size_t i = 0; i < bytes.size(); ++i)
            changed += bytes[i] != damage.bytes[i];
        EXPECT_EQ(changed, 1) << damage.what;
    });
    ASSERT_EQ(cuts.size(), boundaries.size() + 64);
    EXPECT_TRUE(std::equal(boundaries.begin(), boundaries.end(), cuts.begin()));
    EXPECT_EQ(flips, 64);
}

// The check reports a cut copy that reads as complete and a structure lost
// before the cut. Each case damages the file once: cut at its full length.
TEST(DamagedStreamCheck, ReportsWhatTheIntactFileRulesOut)
{
    const std::string bytes = TD::test::samples::binary_elements();
    const TD::test::DamagePlan once{0, 0, 1};
    const std::vector<std::size_t> whole{bytes.size()};

    IntactFacts longer = facts_of(bytes);
    ++longer.library_end;
    EXPECT_NONFATAL_FAILURE(TD::test::expect_damaged_copies_load(bytes, whole, longer, once),
                            "a file cut before its end read as complete");

    IntactFacts ghost = facts_of(bytes);
    ghost.structure_ends.emplace_back("GHOST", 0);
    EXPECT_NONFATAL_FAILURE(TD::test::expect_damaged_copies_load(bytes, whole, ghost, once),
                            "structure GHOST ended before the cut but was lost");
}

// ---- the small real files -----------------------------------------------

class RealFilesDamaged : public ::testing::TestWithParam<std::string> {};

TEST_P(RealFilesDamaged, EveryDamagedCopyLoadsWithItsLog)
{
    if (!TD::test::has_shared_data() || GetParam().empty())
        GTEST_SKIP() << "no shared layout files";
    const std::string bytes = TD::test::read_file_bytes(TD::test::shared_data_dir() / "gds" / GetParam());
    expect_damaged_stream_copies_load(bytes, facts_of(bytes));
}

INSTANTIATE_TEST_SUITE_P(SmallStreamFiles, RealFilesDamaged,
                         ::testing::ValuesIn(TD::test::small_shared_files("gds", TD::test::damaged_file_limit)),
                         TD::test::file_test_name);

} // namespace
} // namespace TD::Lithoscan
