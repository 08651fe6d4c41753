/*
 * Builds the binary element grammar: each element is one of seven kinds tried in order, followed
 * by its properties and ENDEL. NODE and BOX share one rule type that only matches their records.
 * All sub-rules are bound to the same ReadState, so element values and the record buffer are
 * shared across kinds.
 */
#include "gds_binary/element_rule.h"

namespace TD::Lithoscan {

using namespace binary_grammar;

namespace {

NodeRule make_dropped_element(RecordCode head, RecordCode type, RecordBuffer* data)
{
    // A null XY target means the coordinates are parsed and dropped, so these elements store
    // nothing.
    return sequence(element_head(head), FixedRecordRule<2>(RecordCode::layer),
                    FixedRecordRule<2>(type), XyRule(nullptr, data));
}

} // namespace

NodeRule make_node_rule(RecordBuffer* data)
{
    return make_dropped_element(RecordCode::node, RecordCode::nodetype, data);
}

BoxRule make_box_rule(RecordBuffer* data)
{
    return make_dropped_element(RecordCode::box, RecordCode::boxtype, data);
}

ElementRule::ElementRule(ReadState* state_, bool direct_)
    : state(state_),
      direct(direct_),
      element(sequence(
          alternative(
              alternative(
                  alternative(alternative(alternative(alternative(BoundaryRule(state_), SrefRule(state_)), PathRule(state_)),
                                          ArefRule(state_)),
                              TextRule(state_)),
                  make_node_rule(&state_->buffer)),
              make_box_rule(&state_->buffer)),
          make_property_list(&state_->buffer), EmptyRecordRule(RecordCode::endel)))
{
}

ElementRepeat make_element_repeat(ReadState* state)
{
    // Minimum zero: a structure with no elements still matches.
    return ElementRepeat(ElementRule(state), util::EmptyRule{}, 0, ElementRepeat::unbounded);
}

} // namespace TD::Lithoscan
