#pragma once
// The body of a structure: its elements, each one of seven kinds followed
// by a property list and ENDEL. NODE and BOX are read and dropped.
#include "gds_binary/boundary_rule.h"
#include "gds_binary/path_rule.h"
#include "gds_binary/placement_rules.h"
#include "gds_binary/quick_elements.h"
#include "gds_binary/read_state.h"
#include "gds_binary/record_rules.h"
#include "gds_binary/rule_builders.h"
#include "gds_binary/text_rule.h"
#include "gds_binary/xy_rule.h"
#include "grammar/composite_rules.h"
#include "grammar/leaf_rules.h"

namespace TD::Lithoscan {

// NODE [ELFLAGS] [PLEX] LAYER NODETYPE XY: matched, nothing kept; the XY
// record may hold any number of bytes.
using NodeRule = binary_grammar::Sequence<binary_grammar::ElementHead, FixedRecordRule<2>, FixedRecordRule<2>, XyRule>;
NodeRule make_node_rule(RecordBuffer* data);

// BOX [ELFLAGS] [PLEX] LAYER BOXTYPE XY: matched, nothing kept.
using BoxRule = NodeRule;
BoxRule make_box_rule(RecordBuffer* data);

// One element: the kinds tried in the order BOUNDARY, SREF, PATH, AREF,
// TEXT, NODE, BOX (the first that matches wins), then the property list,
// then ENDEL. What a kind stored stays in the cell view even when its
// properties or ENDEL then fail (the structure fails and is discarded).
// Built once per read: its rules hold pointers into the ReadState.
//
// With `direct` set, the common shapes of BOUNDARY, PATH, SREF and TEXT
// are read by the direct readers (quick_elements.h) first, which give the
// same result in one pass; everything else, and whatever they give up on,
// goes through the grammar. Tests clear it to compare the two.
class ElementRule {
public:
    explicit ElementRule(ReadState* state, bool direct = true);
    GdsMatch parse(GdsIterator first, GdsIterator last) const
    {
        if (direct && state->cell_view) {
            const GdsMatch quick = read_quick_element(*state, first, last);
            if (quick.matched)
                return quick;
        }
        return element.parse(first, last);
    }

private:
    using Kinds = binary_grammar::Alternative<
        binary_grammar::Alternative<
            binary_grammar::Alternative<
                binary_grammar::Alternative<
                    binary_grammar::Alternative<binary_grammar::Alternative<BoundaryRule, SrefRule>, PathRule>,
                    ArefRule>,
                TextRule>,
            NodeRule>,
        BoxRule>;
    using Element = binary_grammar::Sequence<Kinds, PropertyList, EmptyRecordRule>;

    ReadState* state;
    bool direct;
    Element element;
};

// Zero or more elements; always matches, stopping in front of the first
// record that does not complete an element.
using ElementRepeat = util::RepeatRule<ElementRule, util::EmptyRule>;
ElementRepeat make_element_repeat(ReadState* state);

} // namespace TD::Lithoscan
