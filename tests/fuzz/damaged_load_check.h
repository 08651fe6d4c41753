#pragma once
// The check every damaged-file test makes: each damaged copy of a layout
// loads to the end through GdsFile::read, whatever the damage. A load may
// fail, but then it says so in its log; a copy cut short before the
// library's end never reads as complete; and the structures that ended
// before the cut are still there. A load that crashes or hangs fails the
// test run itself (and any sanitizer report with it).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "model/gds_file.h"
#include "tests/fuzz/damaged_inputs.h"
#include "tests/support/test_paths.h"

namespace TD::test {

// What the intact file lets a test expect of its cut copies. With
// `read_ok` false nothing is expected beyond a report of the failure.
struct IntactFacts {
    bool read_ok = false;
    // Bytes up to the end of the library's closing record.
    std::size_t library_end = 0;
    // Each structure's name and the offset just past its closing record.
    std::vector<std::pair<std::string, std::size_t>> structure_ends;
};

// Real files up to this size are damaged in every way; larger ones would
// make the suite slow without reaching code the small ones do not.
inline constexpr std::uintmax_t damaged_file_limit = 200 * 1024;

// One of our own sample layouts, named for the test.
struct DamagedSample {
    const char* name;
    std::string bytes;
};

inline void PrintTo(const DamagedSample& sample, std::ostream* out)
{
    *out << sample.name;
}

inline std::string damaged_sample_name(const ::testing::TestParamInfo<DamagedSample>& info)
{
    return info.param.name;
}

// Whether the intact file reads without a failure.
inline bool reads_intact(const std::string& bytes)
{
    TempDir dir;
    Lithoscan::GdsFile file(dir.write("intact.gds", bytes).string());
    file.read();
    return file.read_ok;
}

// Writes a copy that failed to the test output folder, to be opened later.
inline void keep_failed_copy(const Damage& damage)
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name() + "." + damage.what + ".gds";
    std::replace_if(name.begin(), name.end(), [](char c) { return c == '/' || c == ' '; }, '_');
    const auto out = std::filesystem::path(::testing::TempDir()) / name;
    std::ofstream(out, std::ios::binary) << damage.bytes;
    std::cerr << "damaged copy that failed: " << out << "\n";
}

// Loads every damaged copy of `bytes` (see for_each_damage) and checks it.
// Stops reporting after a few failures so that one fault does not bury the
// output.
inline void expect_damaged_copies_load(const std::string& bytes, const std::vector<std::size_t>& boundaries,
                                       const IntactFacts& facts, const DamagePlan& plan = {})
{
    TempDir dir;
    int failures = 0;
    for_each_damage(bytes, boundaries, plan, [&](const Damage& damage) {
        if (failures >= 5)
            return;
        const int failed_before = ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
        Lithoscan::GdsFile file(dir.write("damaged.gds", damage.bytes).string());
        try {
            file.read();
        } catch (const std::exception& e) {
            ADD_FAILURE() << damage.what << ": the load threw \"" << e.what() << "\"";
        } catch (...) {
            ADD_FAILURE() << damage.what << ": the load threw";
        }
        const std::string log = file.log.str();
        if (!file.read_ok) {
            EXPECT_NE(log, "") << damage.what << ": a failed load must say why";
        }
        if (damage.cut && facts.read_ok) {
            if (damage.bytes.size() < facts.library_end) {
                EXPECT_FALSE(file.read_ok) << damage.what << ": a file cut before its end read as complete";
            }
            for (const auto& [name, end] : facts.structure_ends) {
                if (end <= damage.bytes.size()) {
                    EXPECT_NE(file.find_cell(name), nullptr)
                        << damage.what << ": structure " << name << " ended before the cut but was lost";
                }
            }
        }
        if (::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count() != failed_before &&
            ++failures == 1)
            keep_failed_copy(damage);
    });
}

} // namespace TD::test
