/*
 * Reads SREF and AREF elements and the STRANS group they carry, writing every record into the
 * shared ReadState values and then placing the named structure in the open cell view. Both element
 * rules follow one order: a cheap head-code check, a reset of the values, the record sequence,
 * then a store step that can still fail the match back at the element's start. StransRule marks
 * its target present once the flag record matched, and that flag decides whether a placement
 * matrix is passed on.
 */
#include "gds_binary/placement_rules.h"

#include "model/cellview.h"
#include "model/gds_file.h"
#include "model/placement_matrix.h"

namespace TD::Lithoscan {

using namespace binary_grammar;

namespace {

// The three points of an AREF's XY record; false unless it held exactly three.
bool three_points(const XyShape& xy, util::Point<int>& p0, util::Point<int>& p1, util::Point<int>& p2)
{
    // A point, a box, or a polygon of any other count is refused; ArefRule logs the count.
    if (xy.kind != XyShape::kind_polygon || xy.polygon().size() != 3)
        return false;
    p0 = xy.polygon()[0];
    p1 = xy.polygon()[1];
    p2 = xy.polygon()[2];
    return true;
}

} // namespace

bool store_sref(CellView& view, const ElementValues& v)
{
    // The format allows one point; more are taken as a closed outline would
    // be, by the first. None leaves nothing to place.
    util::Point<int> at;
    if (!first_point(v.xy, at))
        return false;
    if (v.strans.present)
        view.add_instance(at, v.name, placement_matrix(v.strans));
    else
        view.add_instance(at, v.name);
    return true;
}

GdsMatch StransRule::FlagsRule::parse(GdsIterator first, GdsIterator last) const
{
    GdsMatch r = record.parse(first, last);
    // The flag word is decoded only on a match, so a failed try leaves the target as it was reset.
    if (r.matched)
        target->set_flags(decode_uint16(record.payload.bytes));
    return r;
}

StransRule::StransRule(StransRec* target_)
    : target(target_),
      records(sequence(FlagsRule(target_), optional(RealRecordRule(RecordCode::mag, &target_->magnification)),
                       optional(RealRecordRule(RecordCode::angle, &target_->angle))))
{
}

GdsMatch StransRule::parse(GdsIterator first, GdsIterator last) const
{
    GdsMatch r = records.parse(first, last);
    // present is what store_sref and ArefRule test to decide whether a matrix goes with the
    // placement.
    if (r.matched)
        target->present = true;
    return r;
}

SrefRule::SrefRule(ReadState* state_)
    : state(state_),
      records(sequence(element_head(RecordCode::sref),
                       SnameRule(&state_->values.name, &state_->buffer), optional(StransRule(&state_->values.strans)),
                       XyRule(&state_->values.xy, &state_->buffer)))
{
}

GdsMatch SrefRule::parse(GdsIterator first, GdsIterator last) const
{
    if (certainly_not_record(RecordCode::sref, first, last))
        return {false, first};
    ElementValues& v = state->values;
    // Reset so that an absent STRANS group reads as not present and leaves no earlier
    // transformation behind.
    v.reset();
    GdsMatch r = records.parse(first, last);
    if (!r.matched || !state->cell_view)
        return r;
    // A record with no point matches the grammar but is refused here, the match rewound to the
    // element's start.
    if (!store_sref(*state->cell_view, v))
        return {false, first};
    return r;
}

ArefRule::ArefRule(ReadState* state_)
    : state(state_),
      records(sequence(element_head(RecordCode::aref),
                       SnameRule(&state_->values.name, &state_->buffer), optional(StransRule(&state_->values.strans)),
                       ColrowRule(&state_->values.colrow), XyRule(&state_->values.xy, &state_->buffer)))
{
}

GdsMatch ArefRule::parse(GdsIterator first, GdsIterator last) const
{
    if (certainly_not_record(RecordCode::aref, first, last))
        return {false, first};
    ElementValues& v = state->values;
    v.reset();
    GdsMatch r = records.parse(first, last);
    if (!r.matched || !state->cell_view)
        return r;
    util::Point<int> p0, p1, p2;
    if (!three_points(v.xy, p0, p1, p2)) {
        // Logged before failing, e.g. an XY of 4 points gives "it has 4 points, expected 3".
        state->file->log << "\n***invalid AREF, it has " << point_count(v.xy) << " points, expected 3\n";
        return {false, first};
    }
    // A stream file cannot express more; anything else is a broken record.
    if (!array_counts_valid(v.colrow.columns, v.colrow.rows))
        return {false, first};
    // Built whether or not a STRANS group was read, but passed to add_array only when present;
    // otherwise it gets null.
    const Transform matrix = placement_matrix(v.strans);
    // add_array can refuse the array, which fails the element at its start like the checks above.
    if (!state->cell_view->add_array(v.name, p0, p1, p2, v.colrow.columns, v.colrow.rows,
                                     v.strans.present ? &matrix : nullptr))
        return {false, first};
    return r;
}

} // namespace TD::Lithoscan
