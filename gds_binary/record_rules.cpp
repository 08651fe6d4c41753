/*
 * Reads single records of a known code from the file and decodes their payloads. Text payloads are
 * cut at their first zero byte; fixed-size payloads are checked for exact length and copied
 * through the file; variable payloads are copied into the shared record buffer up to its capacity.
 * The decoding rules for text, units and column and row counts wrap an inner record rule and write
 * their targets only when it matched.
 */
#include "gds_binary/record_rules.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace TD::Lithoscan {

using record_detail::code_matches;
using record_detail::length_field;

void assign_record_text(std::string& target, const unsigned char* data, std::uint32_t n)
{
    // Stops at the first zero byte, which drops the NUL that pads an odd-length string; with none,
    // all n bytes are kept.
    const unsigned char* end = std::find(data, data + n, static_cast<unsigned char>(0));
    target.assign(reinterpret_cast<const char*>(data), static_cast<std::size_t>(end - data));
}

void assign_record_text(std::string& target, const RecordBuffer& data)
{
    assign_record_text(target, data.data(), data.size());
}

GdsMatch record_detail::parse_fixed_record_across(RecordCode code, std::uint32_t size, unsigned char* out,
                                                 GdsIterator first)
{
    util::File64::File64Imp& file = *first.imp();
    unsigned char head[4];
    file.copy(first.position(), 4, head);
    // Both code and exact length are checked on the copied header before any data byte is copied.
    if (!code_matches(code, head) || length_field(head) != size + 4)
        return {false, first};
    file.copy(first.position() + 4, size, out);
    return {true, first + (size + 4)};
}

GdsMatch VariableRecordRule::parse(GdsIterator first, GdsIterator last) const
{
    // Cleared first, so a failed match leaves an empty buffer rather than the previous record's
    // data.
    data->clear();
    if (last - first < 4)
        return {false, first};
    util::File64::File64Imp& file = *first.imp();
    unsigned char head[4];
    file.copy(first.position(), 4, head);
    if (!code_matches(code, head))
        return {false, first};
    // A length field below 4 wraps to a count near 2^32 that taken can never equal, so such a
    // record fails to match.
    count = length_field(head) - 4u;  // wraps below 4 on purpose
    // Data are taken up to the count, the end of the range or the buffer's
    // capacity, whichever comes first; a count past the capacity with the
    // bytes there fails as appending one byte too many does.
    const GdsIterator data_first = first + 4;
    const auto available = static_cast<std::uint64_t>(last - data_first);
    // E.g. count 100 with 60 bytes left before last: wanted and taken are 60, and the result is no
    // match with the stop after those 60 bytes.
    const std::uint64_t wanted = std::min<std::uint64_t>(count, available);
    const auto room = static_cast<std::uint32_t>(RecordBuffer::capacity());
    const auto taken = static_cast<std::uint32_t>(std::min<std::uint64_t>(wanted, room));
    file.copy(data_first.position(), taken, data->extend(taken));
    if (wanted > room) {
        (void)file.at(data_first.position() + taken);
        throw util::CapacityError();
    }
    return {taken == count, data_first + taken};
}

GdsMatch TextRecordRule::parse(GdsIterator first, GdsIterator last) const
{
    GdsMatch r = record.parse(first, last);
    if (r.matched)
        assign_record_text(*target, *record.data);
    return r;
}

GdsMatch UnitsRule::parse(GdsIterator first, GdsIterator last) const
{
    GdsMatch r = record.parse(first, last);
    if (r.matched) {
        *user = decode_real(record.payload.bytes);
        *meters = decode_real(record.payload.bytes + 8);
    }
    return r;
}

GdsMatch ColrowRule::parse(GdsIterator first, GdsIterator last) const
{
    GdsMatch r = record.parse(first, last);
    if (r.matched) {
        // A negative 16-bit value casts to a huge unsigned count, which the AREF checks refuse.
        target->columns = static_cast<std::uint32_t>(decode_int16(record.payload.bytes));
        target->rows = static_cast<std::uint32_t>(decode_int16(record.payload.bytes + 2));
    }
    return r;
}

} // namespace TD::Lithoscan
