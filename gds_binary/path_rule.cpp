/*
 * Parses a PATH element and turns its centre line into a stored outline. PathRule::parse checks
 * the head code, resets the shared working values, runs the record sequence that writes into those
 * values and, when a cell view is open, hands them to store_path. store_path sets the end
 * extensions from the path type, then takes one of three routes: a direct outline for two distinct
 * points, a rectangle plus warning for a line that collapses to one point, or the general outline
 * built in the values' scratch polygons.
 */
#include "gds_binary/path_rule.h"

#include <cstdint>

#include "model/cellview.h"
#include "model/path_outline.h"
#include "util/rounding.h"

namespace TD::Lithoscan {

using namespace binary_grammar;

namespace {

// Passed to add_warning when every point of the centre line is the same; for path type 0 the
// warning is all that is stored.
constexpr unsigned zero_length_path_warning = 1;

// Every point of the record in file order, a box with its closing repeat.
void centre_line(const XyShape& xy, util::Polygon<double>& centre)
{
    // Cleared first because centre is scratch reused from path to path, so stale points would
    // otherwise lead this line.
    centre.clear();
    switch (xy.kind) {
    case XyShape::kind_point:
        centre.emplace_back(xy.point());
        break;
    case XyShape::kind_box:
        for (int i = 0; i < 4; ++i)
            centre.emplace_back(xy.box()[i]);
        // Repeating the first corner closes the box, so the outline runs along all four sides.
        centre.emplace_back(xy.box()[0]);
        break;
    case XyShape::kind_polygon:
        centre.reserve(xy.polygon().size());
        for (const util::Point<int>& p : xy.polygon())
            centre.emplace_back(p);
        break;
    // Any other kind leaves centre empty, and store_path then stores nothing.
    default:
        break;
    }
}

// Runs of exactly equal consecutive points become one point.
void drop_repeats(util::Polygon<double>& centre)
{
    // Compacts in place: kept counts the points written so far, and each point is compared only
    // with the last kept one, so A A B A becomes A B A, not A B.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < centre.size(); ++i)
        if (kept == 0 || !(centre[i] == centre[kept - 1]))
            centre[kept++] = centre[i];
    centre.resize(kept);
}

} // namespace

// The rules write straight into state_->values, the same fields that parse resets and store_path
// reads; an absent optional record leaves its field at the reset 0.
PathRule::PathRule(ReadState* state_)
    : state(state_),
      records(sequence(element_head(RecordCode::path),
                       ShortRecordRule(RecordCode::layer, &state_->values.layer),
                       ShortRecordRule(RecordCode::datatype, &state_->values.datatype),
                       optional(ShortRecordRule(RecordCode::pathtype, &state_->values.pathtype)),
                       optional(IntRecordRule(RecordCode::width, &state_->values.width)),
                       optional(IntRecordRule(RecordCode::bgnextn, &state_->values.bgnextn)),
                       optional(IntRecordRule(RecordCode::endextn, &state_->values.endextn)),
                       XyRule(&state_->values.xy, &state_->buffer)))
{
}

GdsMatch PathRule::parse(GdsIterator first, GdsIterator last) const
{
    // A cheap code check refuses a non-PATH element before the working values are overwritten.
    if (certainly_not_record(RecordCode::path, first, last))
        return {false, first};
    // Reset before parsing so that an absent optional record reads as 0, not as the previous
    // element's value.
    state->values.reset();
    GdsMatch r = records.parse(first, last);
    if (r.matched && state->cell_view)
        store_path(*state->cell_view, state->values);
    return r;
}

void store_path(CellView& view, ElementValues& v)
{
    // Negated in 64 bits, so even the most negative int has a magnitude that fits.
    const std::int64_t width = v.width < 0 ? -static_cast<std::int64_t>(v.width) : v.width;
    // Integer division rounds toward zero: a width of 5 gives half 2, so type 1 and 2 ends reach 2
    // units past each end point.
    const std::int64_t half = width / 2;
    std::int64_t begin = 0, end = 0;
    switch (v.pathtype) {
    case 0:
        break;
    case 1:  // round ends get the square ends of type 2
    case 2:
        begin = end = half;
        break;
    case 4:
        begin = v.bgnextn;
        end = v.endextn;
        break;
    default:
        return;
    }

    const unsigned key = layer_key(v.layer, v.datatype);
    // Only a polygon XY of exactly two points takes this route; two equal points fall through to
    // the zero-length case below.
    if (v.xy.kind == XyShape::kind_polygon && v.xy.polygon().size() == 2 &&
        !(v.xy.polygon()[0] == v.xy.polygon()[1])) {
        // Two distinct points, the common wire: the outline straight from
        // them, without the working polygons of the general case.
        util::Point<int> outline[4];
        // n is the corner count two_point_outline reports, and only that many corners are added.
        const std::size_t n = two_point_outline(v.xy.polygon()[0], v.xy.polygon()[1], static_cast<double>(width),
                                                static_cast<double>(begin), static_cast<double>(end), outline);
        view.cell.add_polygon(PolygonRef(outline, n), key);
        return;
    }

    centre_line(v.xy, v.centre);
    drop_repeats(v.centre);
    // Empty when the XY record held no point or was of a kind centre_line ignores.
    if (v.centre.empty())
        return;

    // One point left after dropping repeats means zero length, e.g. XY (3,3) (3,3) (3,3).
    if (v.centre.size() == 1) {
        view.add_warning(zero_length_path_warning);
        // Flush ends enclose no area, so type 0 stores only the warning.
        if (v.pathtype == 0)
            return;
        util::Point<int> p;
        first_point(v.xy, p);  // every point of the line is this one
        // The rectangle spans x - begin to x + end and y - half to y + half: point (10,0), width
        // 4, type 2 gives begin = end = 2 and corners (8,-2) and (12,2). The sums are formed in 64
        // bits before saturate_to_int.
        view.cell.add_rect(Rect(util::saturate_to_int(p.x - begin), util::saturate_to_int(p.y - half),
                                util::saturate_to_int(p.x + end), util::saturate_to_int(p.y + half), true),
                           key);
        return;
    }
    path_outline(v.centre, static_cast<double>(width), static_cast<double>(begin), static_cast<double>(end), v.outline,
                 v.left_side);
    // Each coordinate is integral already; converted as Poly(outline) would.
    v.rounded_outline.clear();
    // Point by point into the int polygon that the cell takes.
    for (const auto& q : v.outline)
        v.rounded_outline.emplace_back(q);
    view.cell.add_polygon(v.rounded_outline, key);
}

} // namespace TD::Lithoscan
