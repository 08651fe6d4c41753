#pragma once
// The XY record (code 0x1003) that every element kind reads its
// coordinates with: n points of two 4-byte big-endian signed integers.
#include <cstddef>

#include "gds_binary/record_rules.h"
#include "model/element_records.h"

namespace TD::Lithoscan {

// Fills its target, when it has one, by the data length n:
// - 8: the point;
// - 40 with the fifth point equal to the first: the box of the first four;
// - otherwise: a polygon of every point in file order (a closing repeat
//   kept, no points giving an empty polygon); a length that is not a
//   multiple of 8 throws "Array::at" and stores nothing.
// Without a target (NODE, BOX) the record is only matched, any length.
class XyRule {
public:
    XyRule(XyShape* target_, RecordBuffer* data) : record(RecordCode::xy, data), target(target_) {}
    GdsMatch parse(GdsIterator first, GdsIterator last) const;

    VariableRecordRule record;
    XyShape* target;
};

// The n data bytes of an XY record as a box: true, with the first four
// points in `box`, for 40 bytes whose fifth point repeats the first.
bool closed_box(const unsigned char* bytes, std::uint32_t n, util::Polygon<int, 4>& box);

// The filling above, from the n data bytes of an XY record; shared with
// the direct element readers.
void fill_xy(const unsigned char* bytes, std::uint32_t n, XyShape& target);

// How many points an XY record held: 1 for a point, 5 for a box (the
// closing repeat counted), the vertex count of a polygon, 0 when empty.
std::size_t point_count(const XyShape& xy);


} // namespace TD::Lithoscan
