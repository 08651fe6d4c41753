#pragma once
// The leaves of the binary GDSII grammar: rules that each match exactly one
// whole record at the current position, or fail and leave the position
// where it was (stop = first).
//
// A record is a 2-byte big-endian total length (header included), a record
// type and a data type, then the data. Every rule holds a RecordCode
// (record type << 8 | data type) and compares both bytes. Every rule checks
// how many bytes are left before `last` first, so no byte at or past `last`
// is ever read. Rules are small values holding pointers to their targets;
// variable-length records go into one RecordBuffer per parse, which the
// rules share by pointer, so copying a rule never copies a buffer.
#include <cstdint>
#include <cstring>
#include <string>

#include "gds_binary/fixed_payload.h"
#include "gds_binary/record_code.h"
#include "grammar/match.h"
#include "model/element_records.h"
#include "util/file64.h"
#include "util/static_vector.h"

namespace TD::Lithoscan {

using GdsIterator = util::File64::iterator;
using GdsMatch = util::Match<GdsIterator>;

// The data of the variable-length record read last. Appending past the
// capacity throws "StaticVector::push_back": only a record whose length
// field is below 4 (its data count wraps) can get there.
using RecordBuffer = util::StaticVector<unsigned char, max_record_data>;

// Decoding of record data (big-endian).
inline int decode_int16(const unsigned char* p)
{
    return static_cast<std::int16_t>(static_cast<std::uint16_t>((p[0] << 8) | p[1]));
}
inline unsigned decode_uint16(const unsigned char* p)
{
    return (static_cast<unsigned>(p[0]) << 8) | p[1];
}
inline std::int32_t decode_int32(const unsigned char* p)
{
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(p[0]) << 24) |
                                     (static_cast<std::uint32_t>(p[1]) << 16) |
                                     (static_cast<std::uint32_t>(p[2]) << 8) | p[3]);
}

// The text of a string record, its bytes up to the first NUL or all,
// assigned to `target` in place: a target reused for every element keeps
// its room instead of taking a new string each time.
void assign_record_text(std::string& target, const RecordBuffer& data);
// The same from n data bytes read in place.
void assign_record_text(std::string& target, const unsigned char* data, std::uint32_t n);

namespace record_detail {

// The 4-byte record header: the length field and the code.
inline unsigned length_field(const unsigned char* head)
{
    return (static_cast<unsigned>(head[0]) << 8) | head[1];
}

inline bool code_matches(RecordCode code, const unsigned char* head)
{
    return ((static_cast<unsigned>(head[2]) << 8) | head[3]) == static_cast<std::uint16_t>(code);
}

// parse_fixed_record for a record that the file's window does not hold
// whole: the same result, byte by byte through the window.
GdsMatch parse_fixed_record_across(RecordCode code, std::uint32_t size, unsigned char* out, GdsIterator first);

} // namespace record_detail

// Copies exactly `size` data bytes of a record of that code and length
// size + 4 into `out`; the shared step of every fixed-length rule. Inline,
// since every record of an element passes here: a record inside the
// window is tested and copied in place.
inline GdsMatch parse_fixed_record(RecordCode code, std::uint32_t size, unsigned char* out, GdsIterator first,
                                   GdsIterator last)
{
    const std::uint32_t length = size + 4;
    if (last - first < static_cast<std::int64_t>(length))
        return {false, first};
    const unsigned char* record = first.imp()->window_span(first.position(), length);
    if (!record)
        return record_detail::parse_fixed_record_across(code, size, out, first);
    if (!record_detail::code_matches(code, record) || record_detail::length_field(record) != length)
        return {false, first};
    if (size != 0)
        std::memcpy(out, record + 4, size);
    return {true, first + length};
}

// True when the record at `first` certainly is no `code` record: fewer than
// 4 bytes remain, or the window holds its head and that names another
// record. An element kind asks first and fails as its head would, at
// `first`, without resetting the values its records fill: every element
// is offered to the kinds in turn, and all but one fail at the head.
inline bool certainly_not_record(RecordCode code, GdsIterator first, GdsIterator last)
{
    if (last - first < 4)
        return true;
    const unsigned char* head = first.imp()->window_span(first.position(), 4);
    return head && !record_detail::code_matches(code, head);
}

// A record without data (length 4).
class EmptyRecordRule {
public:
    explicit EmptyRecordRule(RecordCode code_) : code(code_) {}
    GdsMatch parse(GdsIterator first, GdsIterator last) const
    {
        return parse_fixed_record(code, 0, nullptr, first, last);
    }

    RecordCode code;
};

// A record of exactly N data bytes, copied undecoded into `payload` (the
// caller decodes them after a match; after a failure they are undefined).
template <std::size_t N>
class FixedRecordRule {
public:
    explicit FixedRecordRule(RecordCode code_) : code(code_) {}
    GdsMatch parse(GdsIterator first, GdsIterator last) const
    {
        return parse_fixed_record(code, N, payload.bytes, first, last);
    }

    RecordCode code;
    mutable FixedPayload<N> payload;
};

// A record of any length whose data are present. `count` is the length
// field less 4 in unsigned 32-bit arithmetic (a length below 4 wraps, and
// such a record reads on until `last` or until the buffer is full). The
// stop is after the last byte read, also when the record does not match.
class VariableRecordRule {
public:
    VariableRecordRule(RecordCode code_, RecordBuffer* data_) : code(code_), data(data_) {}
    GdsMatch parse(GdsIterator first, GdsIterator last) const;

    mutable std::uint32_t count = 0;
    RecordCode code;
    RecordBuffer* data;
};

// A string record whose text (up to the first NUL) is assigned to the
// target when the record matched; otherwise the target keeps its value.
class TextRecordRule {
public:
    TextRecordRule(RecordCode code, std::string* target_, RecordBuffer* data) : record(code, data), target(target_)
    {
    }
    GdsMatch parse(GdsIterator first, GdsIterator last) const;

    VariableRecordRule record;
    std::string* target;
};

struct LibnameRule : TextRecordRule {
    LibnameRule(std::string* text, RecordBuffer* data) : TextRecordRule(RecordCode::libname, text, data) {}
};
struct StrnameRule : TextRecordRule {
    StrnameRule(std::string* text, RecordBuffer* data) : TextRecordRule(RecordCode::strname, text, data) {}
};
struct SnameRule : TextRecordRule {
    SnameRule(std::string* text, RecordBuffer* data) : TextRecordRule(RecordCode::sname, text, data) {}
};
struct StringRule : TextRecordRule {
    StringRule(std::string* text, RecordBuffer* data) : TextRecordRule(RecordCode::string, text, data) {}
};

// UNITS: the size of a database unit in user units, then in metres.
class UnitsRule {
public:
    UnitsRule(double* user_, double* meters_) : user(user_), meters(meters_) {}
    GdsMatch parse(GdsIterator first, GdsIterator last) const;

    FixedRecordRule<16> record{RecordCode::units};
    double* user;
    double* meters;
};

// A fixed record of N data bytes holding one value: after a match the
// value is decoded with `Decode` and stored into the target.
template <std::size_t N, class T, auto Decode>
class ValueRecordRule {
public:
    ValueRecordRule(RecordCode code, T* target_) : record(code), target(target_) {}
    GdsMatch parse(GdsIterator first, GdsIterator last) const
    {
        GdsMatch r = record.parse(first, last);
        if (r.matched)
            *target = static_cast<T>(Decode(record.payload.bytes));
        return r;
    }

    FixedRecordRule<N> record;
    T* target;
};

// A 2-byte signed value widened with its sign (LAYER, DATATYPE, PATHTYPE).
using ShortRecordRule = ValueRecordRule<2, int, decode_int16>;
// A 4-byte signed value (WIDTH, BGNEXTN, ENDEXTN).
using IntRecordRule = ValueRecordRule<4, int, decode_int32>;
// An 8-byte real (MAG, ANGLE).
using RealRecordRule = ValueRecordRule<8, double, decode_real>;

// HEADER: the version, unsigned 0..65535.
struct HeaderRule : ValueRecordRule<2, int, decode_uint16> {
    explicit HeaderRule(int* version) : ValueRecordRule(RecordCode::header, version) {}
};

// COLROW: two signed 16-bit counts, columns then rows, each widened with
// its sign and held unsigned (a negative count becomes a value near 2^32).
class ColrowRule {
public:
    explicit ColrowRule(ColRow* target_) : target(target_) {}
    GdsMatch parse(GdsIterator first, GdsIterator last) const;

    FixedRecordRule<4> record{RecordCode::colrow};
    ColRow* target;
};

} // namespace TD::Lithoscan
