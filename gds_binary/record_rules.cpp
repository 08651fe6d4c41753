#include "gds_binary/record_rules.h"

#include <cmath>

namespace TD::Lithoscan {

namespace {

unsigned char type_byte(RecordCode code) { return static_cast<unsigned char>(static_cast<std::uint16_t>(code) >> 8); }
unsigned char data_type_byte(RecordCode code) { return static_cast<unsigned char>(static_cast<std::uint16_t>(code)); }

// Both code bytes; the caller has made sure four bytes are there.
bool code_matches(RecordCode code, const GdsIterator& first)
{
    return first[2] == type_byte(code) && first[3] == data_type_byte(code);
}

unsigned length_field(const GdsIterator& first)
{
    return (static_cast<unsigned>(first[0]) << 8) | first[1];
}

} // namespace

double decode_real8(const unsigned char* p)
{
    std::uint64_t mantissa = 0;
    for (int i = 1; i < 8; ++i)
        mantissa = (mantissa << 8) | p[i];
    if (mantissa == 0)
        return 0.0;
    int exponent = (p[0] & 0x7F) - 64;
    long double value = std::ldexp(static_cast<long double>(mantissa), 4 * exponent - 56);
    return static_cast<double>((p[0] & 0x80) ? -value : value);
}

std::string record_text(const RecordBuffer& data)
{
    const unsigned char* begin = data.begin();
    const unsigned char* end = begin;
    while (end != data.end() && *end != 0)
        ++end;
    return std::string(begin, end);
}

GdsMatch EmptyRecordRule::parse(GdsIterator first, GdsIterator last) const
{
    return parse_fixed_record(code, 0, nullptr, first, last);
}

GdsMatch parse_fixed_record(RecordCode code, std::uint32_t size, unsigned char* out, GdsIterator first,
                            GdsIterator last)
{
    const std::uint32_t length = size + 4;
    if (last - first < static_cast<std::int64_t>(length))
        return {false, first};
    if (!code_matches(code, first) || length_field(first) != length)
        return {false, first};
    for (std::uint32_t i = 0; i < size; ++i)
        out[i] = first[4 + i];
    return {true, first + length};
}

GdsMatch VariableRecordRule::parse(GdsIterator first, GdsIterator last) const
{
    data->clear();
    if (last - first < 4 || !code_matches(code, first))
        return {false, first};
    count = length_field(first) - 4u;  // wraps below 4 on purpose
    GdsIterator pos = first + 4;
    while (data->size() < count && !(pos == last)) {
        data->push_back(*pos);
        ++pos;
    }
    return {data->size() == count, pos};
}

GdsMatch TextRecordRule::parse(GdsIterator first, GdsIterator last) const
{
    GdsMatch r = record.parse(first, last);
    if (r.matched)
        *target = record_text(*record.data);
    return r;
}

GdsMatch HeaderRule::parse(GdsIterator first, GdsIterator last) const
{
    GdsMatch r = record.parse(first, last);
    if (r.matched)
        *version = static_cast<int>(decode_uint16(record.payload.bytes));
    return r;
}

GdsMatch UnitsRule::parse(GdsIterator first, GdsIterator last) const
{
    GdsMatch r = record.parse(first, last);
    if (r.matched) {
        *user = decode_real8(record.payload.bytes);
        *meters = decode_real8(record.payload.bytes + 8);
    }
    return r;
}

GdsMatch ShortRecordRule::parse(GdsIterator first, GdsIterator last) const
{
    GdsMatch r = record.parse(first, last);
    if (r.matched)
        *target = decode_int16(record.payload.bytes);
    return r;
}

GdsMatch IntRecordRule::parse(GdsIterator first, GdsIterator last) const
{
    GdsMatch r = record.parse(first, last);
    if (r.matched)
        *target = decode_int32(record.payload.bytes);
    return r;
}

GdsMatch RealRecordRule::parse(GdsIterator first, GdsIterator last) const
{
    GdsMatch r = record.parse(first, last);
    if (r.matched)
        *target = decode_real8(record.payload.bytes);
    return r;
}

GdsMatch ColrowRule::parse(GdsIterator first, GdsIterator last) const
{
    GdsMatch r = record.parse(first, last);
    if (r.matched) {
        target->columns = static_cast<std::uint32_t>(decode_int16(record.payload.bytes));
        target->rows = static_cast<std::uint32_t>(decode_int16(record.payload.bytes + 2));
    }
    return r;
}

} // namespace TD::Lithoscan
