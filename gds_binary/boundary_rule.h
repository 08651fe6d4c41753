#pragma once
// The BOUNDARY element and the property list that may follow any element.
#include "gds_binary/read_state.h"
#include "gds_binary/record_rules.h"
#include "gds_binary/rule_builders.h"
#include "gds_binary/xy_rule.h"
#include "grammar/leaf_rules.h"

namespace TD::Lithoscan {

class Cell;

// BOUNDARY [ELFLAGS] [PLEX] LAYER DATATYPE XY, in this order only. Stores
// into the state's cell view under (datatype << 16) | layer: an
// axis-parallel closed box as a normalised rectangle of its first and
// third corners, any other box as a four-vertex polygon, a polygon as read
// (the cell drops degenerate ones); a single point stores nothing.
class BoundaryRule {
public:
    explicit BoundaryRule(ReadState* state);
    GdsMatch parse(GdsIterator first, GdsIterator last) const;

private:
    using Records = binary_grammar::Sequence<binary_grammar::ElementHead, ShortRecordRule, ShortRecordRule, XyRule>;
    ReadState* state;
    Records records;
};

// What a matched BOUNDARY stores, from the layer, datatype and XY values
// read; shared with the direct element readers.
void store_boundary(Cell& cell, const ElementValues& v);
// Its step for a closed box of five points, given by the first four.
void store_box(Cell& cell, unsigned key, const util::Polygon<int, 4>& box);

// One PROPATTR PROPVALUE pair, both dropped.
using PropRule = binary_grammar::Sequence<FixedRecordRule<2>, VariableRecordRule>;
PropRule make_prop_rule(RecordBuffer* data);

// Zero or more pairs; always matches, stopping after the last whole pair.
using PropertyList = util::RepeatRule<PropRule, util::EmptyRule>;
PropertyList make_property_list(RecordBuffer* data);

} // namespace TD::Lithoscan
