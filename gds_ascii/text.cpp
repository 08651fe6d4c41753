/*
 * Reads one ASCII TEXT element. TextRule parses the head and layer, then TextbodyRule fills a
 * local record with the transformation, coordinates and string. Only after the whole sequence has
 * matched is a position taken from the coordinates and the text stored in the cell. TextStringRule
 * checks both quotes before assigning, so an unclosed string copies nothing.
 */
#include "gds_ascii/text.h"

#include "gds_ascii/element_head.h"
#include "gds_ascii/path.h"
#include "gds_ascii/strans.h"
#include "gds_ascii/xy.h"
#include "model/cellview.h"

namespace TD::GdsAsc {

Match TextStringRule::parse(Iterator first, Iterator last) const
{
    const Match open = sequence(util::space_rule, util::CharRule('"')).parse(first, last);
    if (!open.matched)
        return open;
    // Needs at least one non-quote byte, so an empty string "" fails here.
    const Match inside = util::UntilQuoteRule{}.parse(open.stop, last);
    if (!inside.matched)
        return inside;
    const Match close = util::CharRule('"').parse(inside.stop, last);
    if (!close.matched)
        return close;
    const util::AssignAction assign(text);
    // Copies only the bytes between the quotes: from just after the opening quote up to the
    // closing one.
    assign(open.stop, inside.stop);
    return close;
}

Match TextbodyRule::parse(Iterator first, Iterator last) const
{
    // PT and W are parsed into these locals and dropped on return.
    int path_type = 0, width = 0;
    return sequence(DroppedShortRule("TYPE"), util::OptionalRule(DroppedShortRule("PRES")),
                    util::OptionalRule(PathtypeRule(&path_type)), util::OptionalRule(WidthRule(&width)),
                    util::OptionalRule(StransRule(&record_->strans)), XyRule(&record_->xy),
                    TextStringRule(&record_->text))
        .parse(first, last);
}

Match TextRule::parse(Iterator first, Iterator last) const
{
    int layer = 0;
    TextbodyRule::TextbodyRec record;
    const Match m = sequence(KeywordRule("TEXT"), make_elflags_rule(ElflagsRule{}), make_plex_rule(PlexRule{}),
                             LayerRule(&layer), TextbodyRule(&record))
                        .parse(first, last);
    if (!m.matched)
        return m;
    util::Point<int> position;
    // An XY list with no pairs matches the grammar but yields no point, so the element fails at
    // the position where its grammar ended.
    if (!first_point(record.xy, position))
        return {false, m.stop};
    // The layer alone is the key; a negative layer wraps in the cast, so -1 becomes the largest
    // unsigned value.
    if (view)
        view->cell.add_text(position, record.text, static_cast<unsigned>(layer));
    return m;
}

} // namespace TD::GdsAsc
