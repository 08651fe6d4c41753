/*
 * Reads the TEXT element of the binary grammar and stores it in the cell being read. TextbodyRule
 * tries the regular body and then the irregular one, and marks the text irregular when the
 * irregular one matched. TextRule tries order A and then order B, both writing into the
 * ReadState's shared values and buffer. When one of them matches, store_text puts the string at
 * the first XY point on its layer. It also raises the warning when the order or the body was
 * irregular.
 */
#include "gds_binary/text_rule.h"

#include "model/cellview.h"

namespace TD::Lithoscan {

using namespace binary_grammar;

namespace {

// Warning code raised on the file for a TEXT read in an irregular order.
constexpr unsigned invalid_text_warning = 2;

} // namespace

TextbodyRule::TextbodyRule(TextbodyRec* target_, RecordBuffer* data, int* dropped)
    : target(target_),
      body(alternative(
          sequence(ShortRecordRule(RecordCode::texttype, dropped), optional(FixedRecordRule<2>(RecordCode::presentation)),
                   optional(FixedRecordRule<2>(RecordCode::pathtype)), optional(FixedRecordRule<4>(RecordCode::width)),
                   optional(StransRule(&target_->strans)), XyRule(&target_->position, data),
                   StringRule(&target_->text, data)),
          sequence(ShortRecordRule(RecordCode::texttype, dropped), optional(FixedRecordRule<2>(RecordCode::presentation)),
                   optional(FixedRecordRule<2>(RecordCode::pathtype)), optional(FixedRecordRule<4>(RecordCode::width)),
                   XyRule(&target_->position, data), optional(StransRule(&target_->strans)),
                   StringRule(&target_->text, data), optional(FixedRecordRule<4>(RecordCode::width)))))
{
}

GdsMatch TextbodyRule::parse(GdsIterator first, GdsIterator last) const
{
    GdsMatch r = body.parse(first, last);
    // branch is 2 also when both bodies failed, so the matched test is needed before taking it as
    // the irregular body.
    if (r.matched && body.branch == 2)
        target->irregular = true;
    return r;
}

TextRule::TextRule(ReadState* state_)
    : state(state_),
      order_a(sequence(element_head(RecordCode::text),
                       ShortRecordRule(RecordCode::layer, &state_->values.layer),
                       TextbodyRule(&state_->values.text, &state_->buffer, &state_->values.dropped))),
      order_b(sequence(element_head(RecordCode::text),
                       optional(FixedRecordRule<2>(RecordCode::presentation)),
                       ShortRecordRule(RecordCode::layer, &state_->values.layer),
                       TextbodyRule(&state_->values.text, &state_->buffer, &state_->values.dropped)))
{
}

GdsMatch TextRule::parse(GdsIterator first, GdsIterator last) const
{
    // Rejected before the reset, so the values are left untouched when the element is another
    // kind.
    if (certainly_not_record(RecordCode::text, first, last))
        return {false, first};
    ElementValues& v = state->values;
    // Both orders start again at `first` and write the same values; this reset runs once, before
    // either of them.
    v.reset();
    bool irregular_order = false;
    GdsMatch r = order_a.parse(first, last);
    if (!r.matched) {
        r = order_b.parse(first, last);
        irregular_order = r.matched;
    }
    // Without a cell view the element is only matched and nothing is stored.
    if (!r.matched || !state->cell_view)
        return r;
    // An XY record without a point makes the whole element fail at `first`, even though every
    // record matched.
    if (!store_text(*state->cell_view, v, irregular_order || v.text.irregular))
        return {false, first};
    return r;
}

bool store_text(CellView& view, ElementValues& v, bool irregular)
{
    // The format allows one point; more are taken by the first, none is
    // refused.
    util::Point<int> at;
    if (!first_point(v.text.position, at))
        return false;
    if (irregular)
        view.add_warning(invalid_text_warning);
    // A negative layer converted to unsigned becomes a value near 2^32.
    view.cell.add_text(at, v.text.text, static_cast<unsigned>(v.layer));
    return true;
}

} // namespace TD::Lithoscan
