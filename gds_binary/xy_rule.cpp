/*
 * Decodes XY record data into an XyShape as a point, a box or a polygon, chosen by the byte count.
 * XyRule::parse first matches the record into the shared buffer and then fills its target. fill_xy
 * and closed_box also serve readers that hold the bytes directly. point_count gives back the
 * number of points for each kind.
 */
#include "gds_binary/xy_rule.h"

#include <utility>

namespace TD::Lithoscan {

namespace {

util::Point<int> point_at(const unsigned char* p)
{
    return {decode_int32(p), decode_int32(p + 4)};
}

} // namespace

GdsMatch XyRule::parse(GdsIterator first, GdsIterator last) const
{
    GdsMatch r = record.parse(first, last);
    // With no target the record is only matched and nothing is decoded.
    if (!r.matched || !target)
        return r;
    fill_xy(record.data->data(), record.data->size(), *target);
    return r;
}

bool closed_box(const unsigned char* bytes, std::uint32_t n, util::Polygon<int, 4>& box)
{
    // 40 bytes hold 5 points; the fifth is at offsets 32 (x) and 36 (y) and is compared with the
    // first at 0 and 4.
    if (n != 40 || decode_int32(bytes + 32) != decode_int32(bytes) || decode_int32(bytes + 36) != decode_int32(bytes + 4))
        return false;
    for (int i = 0; i < 4; ++i)
        box[i] = point_at(bytes + 8 * i);
    return true;
}

void fill_xy(const unsigned char* bytes, std::uint32_t n, XyShape& target)
{
    // For example n = 12 throws before anything is stored.
    if (n % 8 != 0)
        throw util::IndexError();  // the last point is incomplete
    util::Polygon<int, 4> box;
    if (n == 8) {
        target.set_point(point_at(bytes));
    } else if (closed_box(bytes, n, box)) {
        target.set_box(box);
    } else {
        util::Polygon<int>& polygon = target.fill_polygon(n / 8);
        for (std::uint32_t i = 0; i < n / 8; ++i)
            polygon[i] = point_at(bytes + 8 * i);
    }
}

std::size_t point_count(const XyShape& xy)
{
    switch (xy.kind) {
    case XyShape::kind_point:
        return 1;
    case XyShape::kind_box:
        // A box counts its closing repeat, so it reports the 5 points it was read from.
        return 5;
    case XyShape::kind_polygon:
        return xy.polygon().size();
    default:
        return 0;
    }
}


} // namespace TD::Lithoscan
