/*
 * Reads a binary BOUNDARY element into the current cell and builds the property-list rule that
 * follows each element. The BoundaryRule grammar writes layer, datatype and XY into the shared
 * ReadState values, which parse resets first. store_boundary turns those values into a rectangle
 * or polygon keyed by layer and datatype, and store_box chooses between the two for a four-corner
 * box.
 */
#include "gds_binary/boundary_rule.h"

#include <utility>

#include "model/cellview.h"

namespace TD::Lithoscan {

using namespace binary_grammar;

BoundaryRule::BoundaryRule(ReadState* state_)
    : state(state_),
      records(sequence(element_head(RecordCode::boundary),
                       ShortRecordRule(RecordCode::layer, &state_->values.layer),
                       ShortRecordRule(RecordCode::datatype, &state_->values.datatype),
                       XyRule(&state_->values.xy, &state_->buffer)))
{
}

GdsMatch BoundaryRule::parse(GdsIterator first, GdsIterator last) const
{
    // Rejected up front, without running the sequence, when the next record surely is not a
    // BOUNDARY.
    if (certainly_not_record(RecordCode::boundary, first, last))
        return {false, first};
    ElementValues& v = state->values;
    // Clears values left from the previous element, since every rule writes into this one shared
    // record.
    v.reset();
    GdsMatch r = records.parse(first, last);
    // Without a bound cell view the element is matched and dropped.
    if (!r.matched || !state->cell_view)
        return r;
    store_boundary(state->cell_view->cell, v);
    return r;
}

void store_box(Cell& cell, unsigned key, const util::Polygon<int, 4>& box)
{
    // An axis-parallel box becomes a rectangle from corners 0 and 2: (0,0),(10,0),(10,5),(0,5)
    // gives the rectangle from (0,0) to (10,5).
    if (util::is_axis_parallel(box))
        cell.add_rect(Rect(box[0], box[2], true), key);
    else
        cell.add_polygon(PolygonRef(box.v.data(), box.size()), key);
}

void store_boundary(Cell& cell, const ElementValues& v)
{
    const unsigned key = layer_key(v.layer, v.datatype);
    if (v.xy.kind == XyShape::kind_box) {
        store_box(cell, key, v.xy.box());
    } else if (v.xy.kind == XyShape::kind_polygon) {
        cell.add_polygon(v.xy.polygon(), key);
    }
}

PropRule make_prop_rule(RecordBuffer* data)
{
    // PROPATTR's two bytes and the PROPVALUE data are matched and not kept; the value passes
    // through the shared buffer.
    return sequence(FixedRecordRule<2>(RecordCode::propattr), VariableRecordRule(RecordCode::propvalue, data));
}

PropertyList make_property_list(RecordBuffer* data)
{
    return PropertyList(make_prop_rule(data), util::EmptyRule{}, 0, PropertyList::unbounded);
}

} // namespace TD::Lithoscan
