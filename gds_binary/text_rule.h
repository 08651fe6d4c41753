#pragma once
// The TEXT element: a string at a point on a layer. Besides the format's
// record order it accepts two irregular orders, stores those texts all the
// same and raises warning 2 (invalid TEXT records) on the file.
#include "gds_binary/placement_rules.h"
#include "gds_binary/read_state.h"
#include "gds_binary/record_rules.h"
#include "gds_binary/rule_builders.h"
#include "gds_binary/xy_rule.h"

namespace TD::Lithoscan {

class CellView;

// The body after LAYER, tried in this order:
// - regular: TEXTTYPE [PRESENTATION] [PATHTYPE] [WIDTH] [STRANS group] XY STRING;
// - irregular: TEXTTYPE [PRESENTATION] [PATHTYPE] [WIDTH] XY [STRANS group]
//   STRING [WIDTH], which sets the record's irregular flag.
// TEXTTYPE, PRESENTATION, PATHTYPE, WIDTH and the STRANS group are dropped.
class TextbodyRule {
public:
    using TextbodyRec = Lithoscan::TextbodyRec;

    TextbodyRule(TextbodyRec* target, RecordBuffer* data, int* dropped);
    GdsMatch parse(GdsIterator first, GdsIterator last) const;

private:
    using Opt2 = binary_grammar::Optional<FixedRecordRule<2>>;
    using Opt4 = binary_grammar::Optional<FixedRecordRule<4>>;
    using Regular = binary_grammar::Sequence<ShortRecordRule, Opt2, Opt2, Opt4, binary_grammar::Optional<StransRule>,
                                             XyRule, StringRule>;
    using Irregular = binary_grammar::Sequence<ShortRecordRule, Opt2, Opt2, Opt4, XyRule,
                                               binary_grammar::Optional<StransRule>, StringRule, Opt4>;

    TextbodyRec* target;
    binary_grammar::Alternative<Regular, Irregular> body;
};

// Order A: TEXT [ELFLAGS] [PLEX] LAYER body; when A fails, order B: TEXT
// [ELFLAGS] [PLEX] [PRESENTATION] LAYER body, which raises warning 2. The
// text goes to the first point of the XY record (none is refused) under
// the layer number alone, widened with its sign; the TEXTTYPE does not
// enter the key.
class TextRule {
public:
    explicit TextRule(ReadState* state);
    GdsMatch parse(GdsIterator first, GdsIterator last) const;

private:
    using Opt2 = binary_grammar::Optional<FixedRecordRule<2>>;
    using OrderA = binary_grammar::Sequence<binary_grammar::ElementHead, ShortRecordRule, TextbodyRule>;
    using OrderB = binary_grammar::Sequence<binary_grammar::ElementHead, Opt2, ShortRecordRule, TextbodyRule>;

    ReadState* state;
    OrderA order_a;
    OrderB order_b;
};

// What a matched TEXT stores: the string at the first point of its XY
// record under its layer, with warning 2 when it was read in an irregular
// order; false, storing nothing, when the record held no point. Takes the
// string out of the values. Shared with the direct element readers.
bool store_text(CellView& view, ElementValues& v, bool irregular);

} // namespace TD::Lithoscan
