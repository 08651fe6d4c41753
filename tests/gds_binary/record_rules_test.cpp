/*
 * Tests the binary record rules on small files: the big-endian and excess-64 decoders on raw byte
 * arrays, then the fixed, empty, variable, string and value record rules. Each case writes bytes
 * with gds::Writer or bytes_of, opens them through the fixture, parses from first to last and
 * checks the matched flag, the stop offset and what reached the payload, the shared RecordBuffer
 * or a target. The last test chains rules, starting each parse at the previous stop.
 */
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "bench/record_writer.h"
#include "gds_binary/record_rules.h"
#include "tests/support/test_paths.h"
#include "util/file64.h"

namespace TD::Lithoscan {
namespace {

namespace gds = TD::Lithoscan::gds;

// Each test gets a fresh temporary directory, and its file opens as one iterator range.
class RecordRules : public ::testing::Test {
protected:
    // Opens `bytes` as a file; `first` and `last` span all of it.
    void open(const std::string& bytes)
    {
        // Each call rewrites the same file name and replaces file_, so iterators from an earlier
        // call must not be reused. The loops below call open() once per case.
        auto path = dir_.write("records.bin", bytes);
        file_ = std::make_unique<util::File64>(path.string(), true);
        first = file_->begin();
        last = file_->end();
    }
    // Gives the byte distance from the start of the file, so stops compare as plain numbers. A
    // rule that fails without moving reports 0.
    std::int64_t offset(const GdsIterator& it) const { return it - first; }

    TD::test::TempDir dir_;
    std::unique_ptr<util::File64> file_;
    GdsIterator first, last;
    // One buffer is shared by all the buffer-taking rules in a test. Its size after parse shows
    // how many data bytes were copied, even when the record fails.
    RecordBuffer buffer;
};

// Each int is cast to char, so values from 0x80 to 0xFF keep their bit pattern in the string.
std::string bytes_of(std::initializer_list<int> values)
{
    std::string s;
    for (int v : values)
        s += static_cast<char>(v);
    return s;
}

// Each case pairs eight bytes with the double they must give, compared with EXPECT_EQ, so any
// rounding in decode_real would fail the test.
TEST(Real8, DecodesExcess64Values)
{
    struct Case {
        std::string bytes;
        double value;
    } cases[] = {
        {bytes_of({0x3E, 0x41, 0x89, 0x37, 0x4B, 0xC6, 0xA7, 0xEF}), 0.001},
        {bytes_of({0x39, 0x44, 0xB8, 0x2F, 0xA0, 0x9B, 0x5A, 0x54}), 1e-9},
        {bytes_of({0x41, 0x10, 0, 0, 0, 0, 0, 0}), 1.0},
        {bytes_of({0xC1, 0x10, 0, 0, 0, 0, 0, 0}), -1.0},
        {bytes_of({0xBE, 0x41, 0x89, 0x37, 0x4B, 0xC6, 0xA7, 0xEF}), -0.001},
        {bytes_of({0x42, 0x5A, 0, 0, 0, 0, 0, 0}), 90.0},
        // A zero mantissa is 0.0 whatever the sign and exponent say.
        {bytes_of({0x7F, 0, 0, 0, 0, 0, 0, 0}), 0.0},
        {bytes_of({0xFF, 0, 0, 0, 0, 0, 0, 0}), 0.0},
    };
    // decode_real takes raw unsigned bytes, so each case's string is copied into an array first.
    // Streaming the value names the failing case.
    for (const Case& c : cases) {
        unsigned char raw[8];
        std::memcpy(raw, c.bytes.data(), 8);
        EXPECT_EQ(decode_real(raw), c.value) << c.value;
    }
}

// Encodes with the writer's real8 and decodes again. EXPECT_DOUBLE_EQ allows a difference of a few
// units in the last place, unlike the exact check above.
TEST(Real8, WriterEncodingReadsBackExactly)
{
    for (double v : {0.001, 1e-9, 5e-10, 1e-12, 0.00025, 2.0, 0.5, -270.0, 33.3, 1e-6}) {
        std::string b = gds::real8(v);
        unsigned char raw[8];
        std::memcpy(raw, b.data(), 8);
        EXPECT_DOUBLE_EQ(decode_real(raw), v);
    }
}

// The same two bytes 0xFF 0xFF give -1 signed and 65535 unsigned. The four bytes 0xFFFFFFF6 equal
// 2^32 - 10, which is -10 as a signed 32-bit value.
TEST(Integers, DecodeBigEndianWithSign)
{
    const unsigned char minus_one[] = {0xFF, 0xFF};
    const unsigned char seven[] = {0x00, 0x07};
    const unsigned char minus_ten[] = {0xFF, 0xFF, 0xFF, 0xF6};
    EXPECT_EQ(decode_int16(minus_one), -1);
    EXPECT_EQ(decode_uint16(minus_one), 65535u);
    EXPECT_EQ(decode_int16(seven), 7);
    EXPECT_EQ(decode_int32(minus_ten), -10);
}

// The case names show the layout: the first two bytes are the length, and the next two are the
// record type and data type. Only length 6 matches: 4 header bytes plus the 2 payload bytes of
// FixedRecordRule<2>.
TEST_F(RecordRules, FixedRecordsNeedCodeAndExactLength)
{
    struct Case {
        const char* what;
        std::string bytes;
        bool matched;
        std::int64_t stop;
    } cases[] = {
        {"HEADER", bytes_of({0, 6, 0, 2, 2, 0x58}), true, 6},
        {"length 8", bytes_of({0, 8, 0, 2, 0, 0, 0, 0}), false, 0},
        {"length 4", bytes_of({0, 4, 0, 2, 0, 0}), false, 0},
        {"other data type", bytes_of({0, 6, 0, 3, 2, 0x58}), false, 0},
        {"other record type", bytes_of({0, 6, 1, 2, 2, 0x58}), false, 0},
        {"cut by the end", bytes_of({0, 6, 0, 2, 2}), false, 0},
        {"empty input", "", false, 0},
    };
    for (const Case& c : cases) {
        open(c.bytes);
        FixedRecordRule<2> rule(RecordCode::header);
        GdsMatch r;
        ASSERT_NO_THROW(r = rule.parse(first, last)) << c.what;  // never reads past the end
        EXPECT_EQ(r.matched, c.matched) << c.what;
        // Every failure, including one cut short by the end, reports stop 0, which is the start of
        // the record.
        EXPECT_EQ(offset(r.stop), c.stop) << c.what;
        if (c.matched) {
            // On a match, the payload holds the two bytes that follow the four-byte header.
            EXPECT_EQ(rule.payload[0], 0x02);
            EXPECT_EQ(rule.payload[1], 0x58);
        }
    }
}

// Three 16-bit values make six data bytes, so the length is 10 rather than the 6 that a two-byte
// fixed rule accepts.
TEST_F(RecordRules, LibsecurWithOneGroupOfThreeDoesNotMatch)
{
    open(gds::Writer().record(gds::LIBSECUR, gds::int16({1, 2, 3})).bytes());
    EXPECT_FALSE(FixedRecordRule<2>(RecordCode::libsecur).parse(first, last).matched);
}

// An empty record is the 4-byte header alone. Adding two zero data bytes makes the length 6, and
// the rule rejects it.
TEST_F(RecordRules, EmptyRecordMatchesOnlyLengthFour)
{
    open(gds::Writer().endlib().bytes());
    GdsMatch r = EmptyRecordRule(RecordCode::endlib).parse(first, last);
    EXPECT_TRUE(r.matched);
    EXPECT_EQ(offset(r.stop), 4);

    open(gds::Writer().record(gds::ENDLIB, std::string(2, '\0')).bytes());
    EXPECT_FALSE(EmptyRecordRule(RecordCode::endlib).parse(first, last).matched);
}

// The stop is 4 plus the data length, with no padding: five bytes of odd data stop at 9. A record
// cut by the end copies the 3 bytes that are there and stops at 7, without matching.
TEST_F(RecordRules, VariableRecordReadsEveryAnnouncedByte)
{
    struct Case {
        const char* what;
        std::string bytes;
        bool matched;
        std::int64_t stop;
        std::uint32_t size;
    } cases[] = {
        {"odd length", gds::Writer().record(gds::STRNAME, "ABCDE").bytes(), true, 9, 5},
        {"no data", gds::Writer().record(gds::STRNAME).bytes(), true, 4, 0},
        {"cut by the end", gds::Writer().record_with_length(20, gds::STRNAME, "ABC").bytes(), false, 7, 3},
        {"other data type", gds::Writer().record(0x0605, "AB").bytes(), false, 0, 0},
        {"three bytes left", std::string("\0\6\6", 3), false, 0, 0},
        // A length below 4 wraps the count: the record reads on to the end.
        {"length 2", gds::Writer().record_with_length(2, gds::STRNAME, "ABCDEF").bytes(), false, 10, 6},
    };
    for (const Case& c : cases) {
        open(c.bytes);
        // The buffer still holds an earlier case's data, yet failing cases expect size 0, so parse
        // must empty it before copying.
        VariableRecordRule rule(RecordCode::strname, &buffer);
        GdsMatch r;
        ASSERT_NO_THROW(r = rule.parse(first, last)) << c.what;
        EXPECT_EQ(r.matched, c.matched) << c.what;
        EXPECT_EQ(offset(r.stop), c.stop) << c.what;
        EXPECT_EQ(buffer.size(), c.size) << c.what;
    }
}

// A stop of 65535, the largest 16-bit length, means the data is max_record_data bytes after the
// 4-byte header, that is 65531.
TEST_F(RecordRules, VariableRecordOfTheLargestLengthMatches)
{
    std::string data(max_record_data, 'x');
    open(gds::Writer().record(gds::XY, data).bytes());
    GdsMatch r = VariableRecordRule(RecordCode::xy, &buffer).parse(first, last);
    EXPECT_TRUE(r.matched);
    EXPECT_EQ(offset(r.stop), 65535);
    EXPECT_EQ(buffer.size(), max_record_data);
}

// A length of 3 wraps the count, so the rule copies on to the end of the range. That is
// max_record_data + 10 bytes, more than the buffer holds, so the buffer's push_back throws.
TEST_F(RecordRules, WrappedLengthThrowsWhenTheBufferIsFull)
{
    open(gds::Writer().record_with_length(3, gds::XY, std::string(max_record_data + 10, 'x')).bytes());
    VariableRecordRule rule(RecordCode::xy, &buffer);
    try {
        rule.parse(first, last);
        // This line runs only if parse returns normally. FAIL() then ends the test.
        FAIL() << "no exception";
    } catch (const util::CapacityError& e) {
        EXPECT_STREQ(e.what(), "StaticVector::push_back");
    }
}

// The target starts as "old" to show that a match replaces it outright. A leading NUL gives an
// empty string.
TEST_F(RecordRules, StringRecordsStopAtTheFirstNul)
{
    struct Case {
        std::string data;
        std::string text;
    } cases[] = {
        {std::string("ABC\0", 4), "ABC"},
        {std::string("AB\0C", 4), "AB"},
        {"ABC", "ABC"},
        {std::string("\0AB", 3), ""},
    };
    for (const Case& c : cases) {
        open(gds::Writer().record(gds::LIBNAME, c.data).bytes());
        std::string target = "old";
        EXPECT_TRUE(LibnameRule(&target, &buffer).parse(first, last).matched);
        EXPECT_EQ(target, c.text);
    }
}

TEST_F(RecordRules, StringRecordThatFailsKeepsTheTarget)
{
    open(gds::Writer().record(0x0205, "NAME").bytes());  // LIBNAME with data type 5
    std::string target = "old";
    EXPECT_FALSE(LibnameRule(&target, &buffer).parse(first, last).matched);
    EXPECT_EQ(target, "old");
}

// The chained records cover the edge values: version 65535, LAYER 0xFFFF read as signed, and a
// negative COLROW row count.
TEST_F(RecordRules, ValueRulesDecodeAfterAMatch)
{
    open(gds::Writer()
             .header(65535)
             .units(0.001, 1e-9)
             .i16(gds::LAYER, 0xFFFF)
             .i32(gds::WIDTH, -10)
             .real(gds::ANGLE, 270.0)
             .record(gds::COLROW, gds::int16({3, -2}))
             .bytes());
    int version = 0, layer = 0, width = 0;
    double user = 0, meters = 0, angle = 0;
    ColRow colrow;
    // Each parse starts at the previous stop. Only the last match is asserted, and stop == last
    // shows that the chain consumed every record in turn.
    GdsMatch r = HeaderRule(&version).parse(first, last);
    r = UnitsRule(&user, &meters).parse(r.stop, last);
    r = ShortRecordRule(RecordCode::layer, &layer).parse(r.stop, last);
    r = IntRecordRule(RecordCode::width, &width).parse(r.stop, last);
    r = RealRecordRule(RecordCode::angle, &angle).parse(r.stop, last);
    r = ColrowRule(&colrow).parse(r.stop, last);
    ASSERT_TRUE(r.matched);
    EXPECT_EQ(r.stop, last);
    EXPECT_EQ(version, 65535);
    EXPECT_DOUBLE_EQ(user, 0.001);
    EXPECT_DOUBLE_EQ(meters, 1e-9);
    // The 16-bit field 0xFFFF is decoded as signed, so the layer is -1, not 65535.
    EXPECT_EQ(layer, -1);
    EXPECT_EQ(width, -10);
    EXPECT_EQ(angle, 270.0);
    EXPECT_EQ(colrow.columns, 3u);
    // The row value -2 is read as a signed 16-bit value and widened, which gives 0xFFFFFFFE in the
    // unsigned rows field.
    EXPECT_EQ(colrow.rows, 0xFFFFFFFEu);
}

} // namespace
} // namespace TD::Lithoscan
