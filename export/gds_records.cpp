/*
 * Builds the pieces of a binary stream file: the 8-byte base-16 real, the date block, and the
 * framing of fixed-size, variable-size and empty records. Each writer puts bytes to an ostream
 * without testing it. pad_to_block works separately, on the closed file, to bring its size to a
 * whole number of blocks.
 */
#include "export/gds_records.h"

#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace TD::Lithoscan {

// Worked example, v = 1.0: frexp gives k = 1, so e = 1, f = 1/16, and the mantissa is 2^52. Byte 0
// is 65 and byte 1 is 0x10. A NaN or infinity is written the same as zero.
FixedPayload<8> encode_real(double v)
{
    FixedPayload<8> out;
    for (std::size_t i = 0; i < 8; ++i)
        out[i] = 0;
    if (v == 0.0 || !std::isfinite(v)) {
        out[0] = 0x40;
        return out;
    }
    const unsigned char sign = v < 0 ? 0x80 : 0x00;
    const double a = std::fabs(v);
    // a = m * 2^k with m in [0.5, 1), so 2^(k-1) <= a < 2^k, and 16^e > a
    // exactly when 4e >= k. Working on the binary exponent keeps values
    // next to a power of 16 (and 16^-29) from a rounded logarithm.
    int k = 0;
    std::frexp(a, &k);
    // For negative k, division rounds toward zero, so k = -3 (v = 0.0625) gives e = 0 and f =
    // 1/16, which is still in range.
    const int e = k >= 0 ? (k + 3) / 4 : -((-k) / 4);
    // f in [1/16, 1) holds at most 53 significant bits, all at or above
    // 2^-56: the 56-bit mantissa is exact, and equals the digits a
    // byte-by-byte truncation yields.
    const double f = std::ldexp(a, -4 * e);
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(f, 56));
    out[0] = static_cast<unsigned char>(((e + 64) & 0xFF) | sign);
    // The bytes are big-endian: byte 1 takes the mantissa's top 8 bits and byte 7 its lowest.
    for (int i = 7; i >= 1; --i)
        out[static_cast<std::size_t>(i)] = static_cast<unsigned char>((mantissa >> (8 * (7 - i))) & 0xFF);
    return out;
}

ExportTime local_time_now()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    ExportTime t;
    t.year = local.tm_year + 1900;
    t.month = local.tm_mon + 1;
    t.day = local.tm_mday;
    t.hour = local.tm_hour;
    t.minute = local.tm_min;
    t.second = local.tm_sec;
    return t;
}

FixedPayload<24> date_block(const ExportTime& t)
{
    // Each field goes out as a 2-byte big-endian value. The second copy starts at byte 12, and
    // both copies carry the same time.
    const int fields[6] = {t.year - 1900, t.month, t.day, t.hour, t.minute, t.second};
    FixedPayload<24> out;
    for (int copy = 0; copy < 2; ++copy)
        for (int i = 0; i < 6; ++i) {
            const auto v = static_cast<unsigned>(fields[i]);
            out[static_cast<std::size_t>(copy * 12 + i * 2)] = static_cast<unsigned char>((v >> 8) & 0xFF);
            out[static_cast<std::size_t>(copy * 12 + i * 2 + 1)] = static_cast<unsigned char>(v & 0xFF);
        }
    return out;
}

void VariableRecord::append(const std::string& s)
{
    for (char c : s)
        payload.push_back(c);
    // A string of odd length gets one padding zero, so "ABC" takes 4 payload bytes.
    if (s.size() % 2 != 0)
        payload.push_back('\0');
}

void VariableRecord::push_int32(std::int32_t v)
{
    const auto u = static_cast<std::uint32_t>(v);
    push_back(static_cast<unsigned char>(u >> 24));
    push_back(static_cast<unsigned char>((u >> 16) & 0xFF));
    push_back(static_cast<unsigned char>((u >> 8) & 0xFF));
    push_back(static_cast<unsigned char>(u & 0xFF));
}

void VariableRecord::write(std::ostream& out) const
{
    // The 16-bit length includes the 4 header bytes: a 6-byte payload gives a length of 10.
    const std::uint32_t length = payload.size() + 4;
    out.put(static_cast<char>((length >> 8) & 0xFF));
    out.put(static_cast<char>(length & 0xFF));
    out.put(static_cast<char>(static_cast<unsigned>(code) >> 8));
    out.put(static_cast<char>(static_cast<unsigned>(code) & 0xFF));
    out.write(payload.data(), static_cast<std::streamsize>(payload.size()));
}

void write_empty_record(std::ostream& out, RecordCode code)
{
    out.put('\0');
    out.put(4);
    out.put(static_cast<char>(static_cast<unsigned>(code) >> 8));
    out.put(static_cast<char>(static_cast<unsigned>(code) & 0xFF));
}

void write_uint16_record(std::ostream& out, RecordCode code, unsigned v)
{
    FixedRecord<2> r(code);
    r.set_uint16(v);
    r.write(out);
}

bool pad_to_block(const std::string& path)
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error)
        return false;
    // Worked example, a 5000-byte file: 5000 % 2048 = 904, so 1144 zeros bring it to 6144.
    const std::uint64_t zeros = block_padding(size);
    if (zeros == 0)
        return true;
    // Appending never creates: the file was measured just now.
    std::ofstream out(path, std::ios::binary | std::ios::app);
    if (!out)
        return false;
    for (std::uint64_t i = 0; i < zeros; ++i)
        out.put('\0');
    out.close();
    return !out.fail();
}

} // namespace TD::Lithoscan
