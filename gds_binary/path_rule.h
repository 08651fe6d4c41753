#pragma once
// The PATH element: its centre line becomes an outline polygon; a line
// that shrinks to one point raises warning 1 (zero-length path) and, for
// square-ended types, stores a rectangle around the point.
#include "gds_binary/read_state.h"
#include "gds_binary/record_rules.h"
#include "gds_binary/rule_builders.h"
#include "gds_binary/xy_rule.h"

namespace TD::Lithoscan {

class CellView;

// PATH [ELFLAGS] [PLEX] LAYER DATATYPE [PATHTYPE] [WIDTH] [BGNEXTN]
// [ENDEXTN] XY, in this order only; absent values are 0, a negative width
// counts by its magnitude. Path types: 0 flush ends; 1 and 2 ends extended
// by width / 2 (rounded toward zero); 4 the BGNEXTN and ENDEXTN values;
// any other type stores nothing and warns nothing.
class PathRule {
public:
    explicit PathRule(ReadState* state);
    GdsMatch parse(GdsIterator first, GdsIterator last) const;

private:
    using Records = binary_grammar::Sequence<
        binary_grammar::ElementHead, ShortRecordRule, ShortRecordRule, binary_grammar::Optional<ShortRecordRule>,
        binary_grammar::Optional<IntRecordRule>, binary_grammar::Optional<IntRecordRule>,
        binary_grammar::Optional<IntRecordRule>, XyRule>;

    ReadState* state;
    Records records;
};

// What a matched PATH stores from the values read (the outline, or the
// rectangle and warning of a zero-length path); shared with the direct
// element readers. Uses the values' scratch polygons.
void store_path(CellView& view, ElementValues& v);

} // namespace TD::Lithoscan
