/*
 * Checks the low-level GDSII record writers. It covers the eight-byte real encoding, both against
 * fixed byte patterns and through a random round-trip sweep. It also covers variable and fixed
 * records with their length headers and pad bytes, empty and 16-bit records, and the padding of a
 * stream to 2048-byte blocks. Records are written to a string stream and compared byte for byte,
 * so each expected string spells the whole record, header included.
 */
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <string>

#include "export/gds_records.h"

namespace TD::Lithoscan {
namespace {

// Copies the payload into a std::array so that EXPECT_EQ compares all eight bytes in one step and
// prints both sides on failure.
std::array<unsigned char, 8> bytes_of(const FixedPayload<8>& p)
{
    std::array<unsigned char, 8> out{};
    for (std::size_t i = 0; i < 8; ++i)
        out[i] = p[i];
    return out;
}

struct RealCase {
    const char* name;
    double value;
    std::array<unsigned char, 8> bytes;
};

class EncodeReal : public ::testing::TestWithParam<RealCase> {};

TEST_P(EncodeReal, GivesTheStreamBytesAndDecodesBack)
{
    const RealCase& c = GetParam();
    const FixedPayload<8> encoded = encode_real(c.value);
    EXPECT_EQ(bytes_of(encoded), c.bytes);
    EXPECT_EQ(decode_real(encoded.bytes), c.value);
}

INSTANTIATE_TEST_SUITE_P(
    Values, EncodeReal,
    ::testing::Values(RealCase{"Zero", 0.0, {0x40, 0, 0, 0, 0, 0, 0, 0}},
                      RealCase{"Millimetre", 0.001, {0x3E, 0x41, 0x89, 0x37, 0x4B, 0xC6, 0xA7, 0xF0}},
                      RealCase{"Nanometre", 1e-9, {0x39, 0x44, 0xB8, 0x2F, 0xA0, 0x9B, 0x5A, 0x54}},
                      RealCase{"One", 1.0, {0x41, 0x10, 0, 0, 0, 0, 0, 0}},
                      RealCase{"MinusTwoAndAHalf", -2.5, {0xC1, 0x28, 0, 0, 0, 0, 0, 0}},
                      // 16^-29: a logarithm rounded just below -29 would give
                      // exponent -29 and a fraction of exactly 1.
                      RealCase{"SixteenToMinus29", std::ldexp(1.0, -116), {0x24, 0x10, 0, 0, 0, 0, 0, 0}},
                      RealCase{"Sixteen", 16.0, {0x42, 0x10, 0, 0, 0, 0, 0, 0}}),
    [](const ::testing::TestParamInfo<RealCase>& case_info) { return std::string(case_info.param.name); });

TEST(EncodeRealSweep, EveryDoubleInTheUnitRangeReadsBackExactly)
{
    // A fixed seed keeps the 20000 values the same on every run, so a failure can be replayed.
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> exponent(-200.0, 200.0);
    std::uniform_real_distribution<double> fraction(1.0, 2.0);
    for (int i = 0; i < 20000; ++i) {
        // Each value is a fraction in [1, 2) times a whole power of two from 2^-200 to 2^199,
        // negative on odd i, which covers both signs and a wide spread of exponents.
        const double v = (i % 2 ? -1.0 : 1.0) * fraction(random) * std::pow(2.0, std::floor(exponent(random)));
        const FixedPayload<8> e = encode_real(v);
        ASSERT_EQ(decode_real(e.bytes), v) << v;
        // The fraction stays normalised: the first mantissa byte is at
        // least 0x10.
        ASSERT_GE(e[1], 0x10) << v;
    }
    // Powers of 16 from 16^-60 to 16^60 are where the base-16 exponent steps; each is tried
    // together with its nearest doubles below and above, where an exponent off by one would show.
    for (int k = -60; k <= 60; ++k) {
        const double p = std::ldexp(1.0, 4 * k);
        for (double v : {p, std::nextafter(p, 0.0), std::nextafter(p, 1e300)})
            ASSERT_EQ(decode_real(encode_real(v).bytes), v) << v;
    }
}

std::string written(const auto& record)
{
    std::ostringstream out;
    record.write(out);
    return out.str();
}

TEST(VariableRecord, PadsAnOddStringAndCountsThePad)
{
    VariableRecord name(RecordCode::strname);
    name.append("TOP");
    // Three characters take one zero pad byte, and the length in the first two bytes, 8, counts
    // the 4-byte header, the 3 characters and the pad; the even string AB gets no pad and length
    // 6.
    EXPECT_EQ(written(name), std::string("\x00\x08\x06\x06TOP\x00", 8));

    VariableRecord even(RecordCode::libname);
    even.append("AB");
    EXPECT_EQ(written(even), std::string("\x00\x06\x02\x06" "AB", 6));
}

TEST(VariableRecord, KeepsEmbeddedZeroBytes)
{
    VariableRecord r(RecordCode::string);
    r.append(std::string("a\0b", 3));
    EXPECT_EQ(written(r), std::string("\x00\x08\x19\x06" "a\0b\0", 8));
}

TEST(VariableRecord, HoldsAFullXyRecordAndThrowsPastIt)
{
    VariableRecord xy(RecordCode::xy);
    for (std::uint32_t i = 0; i < max_xy_points; ++i) {
        xy.push_int32(-1);
        xy.push_int32(static_cast<std::int32_t>(i));
    }
    const std::string bytes = written(xy);
    ASSERT_EQ(bytes.size(), 4 + 8 * std::size_t{max_xy_points});
    // The big-endian length must read 65532, the header's 4 bytes plus 8 per point, which puts
    // max_xy_points at 8191.
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]) * 256 + static_cast<unsigned char>(bytes[1]), 65532);
    // Three more push_back calls still fit, and the fourth must throw the capacity error raised by
    // StaticVector::push_back.
    xy.push_back(0);
    xy.push_back(0);
    xy.push_back(0);
    try {
        xy.push_back(0);
        FAIL() << "no throw";
    } catch (const util::CapacityError& e) {
        EXPECT_STREQ(e.what(), "StaticVector::push_back");
    }
}

TEST(FixedRecord, WritesItsLengthCodeAndPayload)
{
    FixedRecord<2> layer(RecordCode::layer);
    // Only the low 16 bits are written: 0x10005 gives the payload bytes 00 05 under a length of 6.
    layer.set_uint16(0x10005);
    EXPECT_EQ(written(layer), std::string("\x00\x06\x0D\x02\x00\x05", 6));

    FixedRecord<24> bgnlib(RecordCode::bgnlib);
    bgnlib.payload = date_block({2011, 1, 3, 7, 4, 9});
    const std::string b = written(bgnlib);
    ASSERT_EQ(b.size(), 28u);
    EXPECT_EQ(b.substr(0, 4), std::string("\x00\x1C\x01\x02", 4));
    const std::string half("\x00\x6F\x00\x01\x00\x03\x00\x07\x00\x04\x00\x09", 12);
    EXPECT_EQ(b.substr(4), half + half);
}

TEST(EmptyRecords, AreFourBytes)
{
    std::ostringstream out;
    write_empty_record(out, RecordCode::endlib);
    write_uint16_record(out, RecordCode::header, 600);
    // An empty record is its 4-byte header alone; the header record that follows has length 6 and
    // holds 600 as the big-endian pair 0x02 0x58.
    EXPECT_EQ(out.str(), std::string("\x00\x04\x04\x00\x00\x06\x00\x02\x02\x58", 10));
}

TEST(BlockPadding, FillsToTheNext2048Bytes)
{
    // The padding brings a size up to the next multiple of 2048 and is zero on a boundary: 4097
    // lies 1 byte past 4096, so 2047 more are needed.
    EXPECT_EQ(block_padding(0), 0u);
    EXPECT_EQ(block_padding(1), 2047u);
    EXPECT_EQ(block_padding(2047), 1u);
    EXPECT_EQ(block_padding(2048), 0u);
    EXPECT_EQ(block_padding(4097), 2047u);
}

TEST(BlockPadding, NeverCreatesAMissingFile)
{
    // The file is removed first so that the call sees a path that does not exist; it must report
    // failure and must not create the file.
    const std::string path = ::testing::TempDir() + "lithoscan_missing_export.gds";
    std::remove(path.c_str());
    EXPECT_FALSE(pad_to_block(path));
    std::ifstream in(path);
    EXPECT_FALSE(in.is_open());
}

} // namespace
} // namespace TD::Lithoscan
