// Records that the 64-bit file's window does not hold whole. The record
// rules test and copy a record in place when it lies inside the window and
// fall back to reading through it otherwise; both paths must give the same
// matches, stops and data, at every offset of a record against the window
// end, and a whole stream of many windows must load the same either way.
#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "bench/record_writer.h"
#include "gds_binary/record_rules.h"
#include "model/cellview.h"
#include "model/gds_file.h"
#include "tests/support/test_paths.h"
#include "util/file64.h"

namespace TD::Lithoscan {
namespace {

namespace gds = TD::Lithoscan::gds;

constexpr std::int64_t kWindow = util::File64::window_size;

class RecordAcrossWindow : public ::testing::Test {
protected:
    // `bytes` placed at `position` of a file of zeros, which is opened with
    // its first window at 0; `at` is the iterator at `position`.
    void open_at(std::int64_t position, const std::string& bytes)
    {
        const std::string content = std::string(static_cast<std::size_t>(position), '\0') + bytes;
        file_ = std::make_unique<util::File64>(dir_.write("records.bin", content).string(), true);
        at = file_->begin() + position;
        last = file_->end();
    }

    TD::test::TempDir dir_;
    std::unique_ptr<util::File64> file_;
    GdsIterator at, last;
    RecordBuffer buffer;
};

TEST_F(RecordAcrossWindow, FixedRecordMatchesAtEveryOffsetAgainstTheWindowEnd)
{
    const std::string layer = gds::Writer().i16(gds::LAYER, -2).bytes();  // 6 bytes
    // From wholly inside the window to wholly past it.
    for (std::int64_t before_end = 8; before_end >= -1; --before_end) {
        open_at(kWindow - before_end, layer);
        int value = 0;
        const GdsMatch r = ShortRecordRule(RecordCode::layer, &value).parse(at, last);
        EXPECT_TRUE(r.matched) << before_end << " bytes before the window end";
        EXPECT_EQ(r.stop - at, 6) << before_end;
        EXPECT_EQ(value, -2) << before_end;
    }
}

TEST_F(RecordAcrossWindow, FixedRecordFailsAcrossTheWindowEndWithItsStart)
{
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"other code", gds::Writer().i16(gds::DATATYPE, 1).bytes()},
        {"other length", gds::Writer().record(gds::LAYER, std::string(4, '\0')).bytes()},
        {"cut by the end", gds::Writer().i16(gds::LAYER, 1).bytes().substr(0, 5)},
    };
    for (const Case& c : cases) {
        for (std::int64_t before_end : {1, 2, 3, 5}) {
            open_at(kWindow - before_end, c.bytes);
            int value = 7;
            const GdsMatch r = ShortRecordRule(RecordCode::layer, &value).parse(at, last);
            EXPECT_FALSE(r.matched) << c.what << ", " << before_end;
            EXPECT_TRUE(r.stop == at) << c.what << ", " << before_end;
            EXPECT_EQ(value, 7) << c.what << ", " << before_end;
        }
    }
}

TEST_F(RecordAcrossWindow, VariableRecordCopiesEveryByteAcrossTheWindowEnd)
{
    const std::string xy = gds::Writer().xy({{1, 2}, {-3, 4}, {5, -6}, {7, 8}, {1, 2}}).bytes();  // 44 bytes
    for (std::int64_t before_end : {44, 43, 40, 20, 4, 3, 1, 0}) {
        open_at(kWindow - before_end, xy);
        const GdsMatch r = VariableRecordRule(RecordCode::xy, &buffer).parse(at, last);
        ASSERT_TRUE(r.matched) << before_end;
        EXPECT_EQ(r.stop - at, 44) << before_end;
        ASSERT_EQ(buffer.size(), 40u) << before_end;
        EXPECT_EQ(std::string(buffer.begin(), buffer.end()), xy.substr(4)) << before_end;
    }
}

TEST_F(RecordAcrossWindow, VariableRecordCutByTheEndStopsThere)
{
    // Announces 40 data bytes, holds 10; the header straddles the window end.
    const std::string cut = gds::Writer().record_with_length(44, gds::XY, std::string(10, 'x')).bytes();
    open_at(kWindow - 2, cut);
    const GdsMatch r = VariableRecordRule(RecordCode::xy, &buffer).parse(at, last);
    EXPECT_FALSE(r.matched);
    EXPECT_TRUE(r.stop == last);
    EXPECT_EQ(buffer.size(), 10u);
}

TEST_F(RecordAcrossWindow, WrappedLengthFillsTheBufferExactlyOrThrows)
{
    // A length field below 4 makes the data count wrap: the record reads on
    // to the end of the range, and one byte more than the buffer holds is
    // the capacity error.
    struct Case {
        std::uint32_t data_bytes;
        bool throws;
    } cases[] = {
        {static_cast<std::uint32_t>(max_record_data) - 1, false},
        {static_cast<std::uint32_t>(max_record_data), false},
        {static_cast<std::uint32_t>(max_record_data) + 1, true},
    };
    for (const Case& c : cases) {
        open_at(100, gds::Writer().record_with_length(1, gds::XY, std::string(c.data_bytes, 'x')).bytes());
        VariableRecordRule rule(RecordCode::xy, &buffer);
        if (c.throws) {
            try {
                rule.parse(at, last);
                ADD_FAILURE() << "no exception for " << c.data_bytes << " bytes";
            } catch (const util::CapacityError& e) {
                EXPECT_STREQ(e.what(), "StaticVector::push_back");
            }
            continue;
        }
        const GdsMatch r = rule.parse(at, last);
        EXPECT_FALSE(r.matched) << c.data_bytes;
        EXPECT_TRUE(r.stop == last) << c.data_bytes;
        EXPECT_EQ(buffer.size(), c.data_bytes);
    }
}

TEST_F(RecordAcrossWindow, StringRecordAcrossTheWindowEndKeepsItsText)
{
    const std::string name = gds::Writer().text(gds::SNAME, "bitcell_array").bytes();
    open_at(kWindow - 7, name);
    std::string target = "a much longer previous name that the new one replaces";
    EXPECT_TRUE(SnameRule(&target, &buffer).parse(at, last).matched);
    EXPECT_EQ(target, "bitcell_array");
}

// Many windows of elements whose sizes differ, so that records begin at
// every offset against the window ends, read through the whole reader.
TEST(StreamAcrossWindows, EveryElementOfAManyWindowFileIsStored)
{
    constexpr int kRects = 12000;
    gds::Writer w;
    w.begin_library("LIB").begin_structure("TOP");
    int texts = 0;
    for (int i = 0; i < kRects; ++i) {
        w.rectangle(1 + i % 3, 0, i * 10, 0, i * 10 + 5, 7);
        if (i % 7 == 0) {
            // Names of 1..9 bytes shift every later record by an odd amount.
            // On one line, the texts add nothing to the box.
            w.text_element(5, 0, {i * 10, 3}, std::string(static_cast<std::size_t>(1 + i % 9), 'n'));
            ++texts;
        }
    }
    w.endstr().endlib();
    ASSERT_GT(static_cast<std::int64_t>(w.size()), 10 * kWindow);

    TD::test::TempDir dir;
    GdsFile file(dir.write("many.gds", w.bytes()).string());
    file.read();
    ASSERT_TRUE(file.read_ok) << file.log.str();
    const CellView* top = file.find_cell("TOP");
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->cell.rect_count(), static_cast<std::uint64_t>(kRects));
    std::uint64_t stored_texts = 0;
    for (const auto& [key, layer] : top->cell.layer_map)
        stored_texts += layer.text_count();
    EXPECT_EQ(stored_texts, static_cast<std::uint64_t>(texts));
    const Rect box = top->cell.box();
    EXPECT_EQ(box.x0, 0);
    EXPECT_EQ(box.y0, 0);
    EXPECT_EQ(box.x1, (kRects - 1) * 10 + 5);
    EXPECT_EQ(box.y1, 7);
}

} // namespace
} // namespace TD::Lithoscan
