#pragma once
// The records of a written GDSII stream: the record frame, strings padded to
// an even length, the 8-byte real, the date block and the 2048-byte block
// padding of a finished file.
//
// A record is a 2-byte big-endian length (header included), the record
// type, the data type, then the data. FixedRecord<N> carries exactly N data
// bytes (N = 2: HEADER, LAYER, DATATYPE, TEXTTYPE; N = 24: BGNLIB, BGNSTR);
// VariableRecord up to `max_record_data` bytes in an inline buffer, so a
// record costs no allocation and an XY record holds up to 8,191 points.
// Appending past that throws the C string "StaticVector::push_back". The
// code table and the payload type are the binary reader's own.
//
// Writers make no test of the stream: the exporter tests it once at the end.
#include <cstdint>
#include <ostream>
#include <string>

#include "gds_binary/fixed_payload.h"
#include "gds_binary/record_code.h"
#include "util/static_vector.h"

namespace TD::Lithoscan {

// The 8 bytes of v as an excess-64 base-16 real. The exponent is the
// smallest e with |v| < 16^e, so the fraction |v| / 16^e lies in
// [1/16, 1); the mantissa bytes are the fraction's binary digits,
// truncated. 0.0 gives 40 00 00 00 00 00 00 00.
FixedPayload<8> encode_real(double v);

// A local date and time: year (full), month 1-12, day, hour 0-23, minute,
// second.
struct ExportTime {
    int year = 1900;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// The current local date and time.
ExportTime local_time_now();

// Where an export takes its date from; tests pass a fixed one.
using ExportClock = ExportTime (*)();

// The 24-byte BGNLIB/BGNSTR data: year - 1900, month, day, hour, minute,
// second, twice (last modification, last access).
FixedPayload<24> date_block(const ExportTime& t);

template <std::size_t N>
class FixedRecord {
public:
    explicit FixedRecord(RecordCode code_) : code(code_) {}

    // A 2-byte big-endian value (the low 16 bits of v).
    void set_uint16(unsigned v)
        requires(N == 2)
    {
        payload[0] = static_cast<unsigned char>((v >> 8) & 0xFF);
        payload[1] = static_cast<unsigned char>(v & 0xFF);
    }

    void write(std::ostream& out) const
    {
        const unsigned length = static_cast<unsigned>(N) + 4;
        out.put(static_cast<char>(length >> 8));
        out.put(static_cast<char>(length & 0xFF));
        out.put(static_cast<char>(static_cast<unsigned>(code) >> 8));
        out.put(static_cast<char>(static_cast<unsigned>(code) & 0xFF));
        for (std::size_t i = 0; i < N; ++i)
            out.put(static_cast<char>(payload[i]));
    }

    RecordCode code;
    FixedPayload<N> payload;
};

class VariableRecord {
public:
    explicit VariableRecord(RecordCode code_) : code(code_) {}

    // All bytes of s (embedded NULs too), then one 0 when the count is odd.
    void append(const std::string& s);
    void push_back(unsigned char byte) { payload.push_back(static_cast<char>(byte)); }
    // A 4-byte big-endian signed value (XY coordinates).
    void push_int32(std::int32_t v);
    template <std::size_t N>
    void push_bytes(const FixedPayload<N>& bytes)
    {
        for (std::size_t i = 0; i < N; ++i)
            push_back(bytes[i]);
    }

    std::uint32_t size() const { return payload.size(); }
    void write(std::ostream& out) const;

    RecordCode code;
    util::StaticVector<char, max_record_data> payload;
};

// A record without data (ENDEL, ENDSTR, ENDLIB, BOUNDARY, TEXT).
void write_empty_record(std::ostream& out, RecordCode code);
// A 2-byte integer record (HEADER, LAYER, DATATYPE, TEXTTYPE).
void write_uint16_record(std::ostream& out, RecordCode code, unsigned v);

// The block size of a written stream file.
inline constexpr std::uint64_t gds_block_size = 2048;

// How many zero bytes bring a file of `size` bytes to a whole number of
// blocks (0 when it already is one).
inline std::uint64_t block_padding(std::uint64_t size)
{
    const std::uint64_t rest = size % gds_block_size;
    return rest == 0 ? 0 : gds_block_size - rest;
}

// Appends the padding to the closed file `path`. False when the file's size
// cannot be read or the zeros cannot be written; a file that does not exist
// is never created here.
bool pad_to_block(const std::string& path);

} // namespace TD::Lithoscan
