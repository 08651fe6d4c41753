#pragma once
// TEXT [EF=n] [PLEX=n] layer TYPE=n [PRES=n] [PT=i] [W=i] [STRANS=n [M=r] [A=r]] coordinates "string"
// (the layer is a positional number after one space byte).
// Of all this the cell keeps the layer (alone, as the key), the first point
// of the coordinates and the string; the position is not transformed.
#include <string>

#include "gds_ascii/keyword.h"
#include "model/element_records.h"

namespace TD::Lithoscan {
class CellView;
}

namespace TD::GdsAsc {

// The quoted string: blanks, '"', one or more bytes other than '"' (line
// breaks, TABs and spaces kept), '"'. There is no escape: a text cannot
// hold a quote. The bytes go to `*text` (not owned) only once the closing
// quote has matched, so a string left open fails without copying the rest
// of the file.
struct TextStringRule {
    std::string* text;

    explicit TextStringRule(std::string* text_) : text(text_) {}

    Match parse(Iterator first, Iterator last) const;
};

// Everything after the layer number, into one record.
class TextbodyRule {
public:
    // Made fresh for every TEXT and dropped with it. `strans` is read and
    // not used; `xy` gives the position; `text` the string.
    struct TextbodyRec {
        Lithoscan::StransRec strans;
        Lithoscan::XyShape xy;
        std::string text;
    };

    explicit TextbodyRule(TextbodyRec* record) : record_(record) {}

    // TYPE = short (required), [PRES = short], [PT = int], [W = int], the
    // optional STRANS group, the coordinates and the string, in this order;
    // the values of TYPE, PRES, PT and W are dropped.
    Match parse(Iterator first, Iterator last) const;

private:
    TextbodyRec* record_;
};

// Bound to the cell view it fills (not owned; null: parse and store
// nothing). Matched: stop just after the closing quote. Stores one text
// through Cell::add_text at the first point of the coordinates (the bare
// point, the first RECT corner as written, the first XY pair) under the
// key of the layer number alone, taken as unsigned. An XY list without
// pairs gives no position and fails the element.
struct TextRule {
    Lithoscan::CellView* view;

    explicit TextRule(Lithoscan::CellView* view_) : view(view_) {}

    Match parse(Iterator first, Iterator last) const;
};

} // namespace TD::GdsAsc
