#include "dspf/file_rule.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "dspf/dspf.h"
#include "dspf/huge_page_blocks.h"
#include "dspf/line_rules.h"
#include "dspf/subckt_rule.h"
#include "grammar/makers.h"
#include "grammar/number_rules.h"
#include "grammar/quoted_string_rule.h"

namespace TD::Lithoscan {

namespace {

using util::ActionRule;
using util::AlternativeRule;
using util::AnyCharRule;
using util::AssignAction;
using util::CharRule;
using util::LiteralRule;
using util::OptionalRule;
using util::QuotedStringRule;
using util::SpaceRule;

// "*|KEY", blanks, a quoted value into `target`, blanks.
auto quoted_line(const char* keyword, std::string* target)
{
    return util::make_sequence(LiteralRule(keyword), SpaceRule{}, QuotedStringRule(target), SpaceRule{});
}

// "*|KEY", blanks, one byte into `target`, blanks.
auto char_line(const char* keyword, char* target)
{
    return util::make_sequence(LiteralRule(keyword), SpaceRule{}, AnyCharRule(target), SpaceRule{});
}

// Skipped lines, then the line if it is there: the position goes back to
// the line's start when it breaks off (what it stored stays stored).
template <class Line>
const char* skip_then_optional(const Line& line, const char* pos, const char* last)
{
    pos = DspfSkipLineRule{}.parse(pos, last).stop;
    return OptionalRule(line).parse(pos, last).stop;
}

// Before the cell read from the last one's stop to `pos` is appended: when
// the cell list is full, makes room for the cells that the rest of the
// text holds at the rate of those read since `start`, and a sixteenth
// more, so that a file of many small subcircuits copies its cell list once
// or twice instead of some twenty times (each copy for a moment holds the
// old list and the new). At least half as many again, so that a file whose
// later cells are smaller still grows its list in few steps. Room never
// filled is never touched, so it takes no memory.
void make_room_for_cells(std::vector<DspfCell>& cells, const char* start, const char* pos, const char* last)
{
    if (cells.size() < cells.capacity() || pos == start)
        return;
    const double read = static_cast<double>(cells.size() + 1);
    const double rate = read / static_cast<double>(pos - start);
    const double expected = read + rate * static_cast<double>(last - pos) * 17 / 16;
    const std::size_t grown = cells.size() + cells.size() / 2 + 1;
    cells.reserve(std::max(grown, static_cast<std::size_t>(expected) + 1));
}

// The pages of the cell list made ahead of the cells appended, a stretch
// at a time: a file of many small subcircuits otherwise takes a page fault
// every 85 cells, most of the time it takes to read them. The stretch is
// small, so that the pages made and not yet filled add little to the peak.
class CellPagesAhead {
public:
    // Before a cell is appended to `cells`.
    void before_append(const std::vector<DspfCell>& cells)
    {
        constexpr std::size_t stretch = std::size_t{256} << 10;
        const char* const data = reinterpret_cast<const char*>(cells.data());
        const std::size_t used = cells.size() * sizeof(DspfCell);
        if (data != data_) {
            // A new block: the cells moved into it have made their pages.
            data_ = data;
            made_ = used;
        }
        if (used + sizeof(DspfCell) <= made_)
            return;
        const std::size_t room = cells.capacity() * sizeof(DspfCell);
        const std::size_t until = std::min(room, used + stretch);
        if (until > used && until - used >= stretch / 2)
            make_pages_now(data + used, until - used);
        made_ = until;
    }

private:
    const char* data_ = nullptr;
    std::size_t made_ = 0; // bytes from the start of the list
};

} // namespace

util::Match<const char*> DspfHeaderRule::parse(const char* first, const char* last) const
{
    const SpaceRule blanks;
    DspfHeader* h = header;

    const util::Match<const char*> dspf =
        util::SequenceRule(DspfSkipLineRule{}, LiteralRule("*|DSPF")).parse(first, last);
    if (!dspf.matched)
        return dspf;
    const auto version_number = util::make_sequence(blanks, util::RealRule(&h->version_number), blanks);
    const char* pos = OptionalRule(version_number).parse(dspf.stop, last).stop;

    // The design as extractors write it: quoted, or a bare word (which may
    // not begin with a quote, so that "" stays rejected).
    const auto design_line = util::make_sequence(
        LiteralRule("*|DESIGN"), blanks,
        AlternativeRule(QuotedStringRule(&h->design),
                        ActionRule(util::SequenceRule(util::NotRule(CharRule('"')), util::WordRule{}),
                                   AssignAction(&h->design))),
        blanks);

    pos = DspfSkipLineRule{}.parse(pos, last).stop;
    const util::Match<const char*> early_design = design_line.parse(pos, last);
    if (early_design.matched)
        pos = early_design.stop;

    pos = skip_then_optional(quoted_line("*|DATE", &h->date), pos, last);
    pos = skip_then_optional(quoted_line("*|VENDOR", &h->vendor), pos, last);
    pos = skip_then_optional(quoted_line("*|PROGRAM", &h->program), pos, last);
    pos = skip_then_optional(quoted_line("*|VERSION", &h->version), pos, last);
    if (early_design.matched)
        pos = DspfSkipLineRule{}.parse(pos, last).stop;
    else
        pos = skip_then_optional(design_line, pos, last);
    pos = skip_then_optional(char_line("*|DIVIDER", &h->divider), pos, last);
    pos = skip_then_optional(char_line("*|DELIMITER", &h->delimiter), pos, last);
    pos = skip_then_optional(util::make_sequence(LiteralRule("*|DeviceFingerDelim"), blanks, CharRule('"'),
                                                 AnyCharRule(&h->finger_delimiter), CharRule('"'), blanks),
                             pos, last);
    pos = skip_then_optional(util::make_sequence(LiteralRule("*|BUSBIT"), blanks, AnyCharRule(&h->busbit_open),
                                                 AnyCharRule(&h->busbit_close), blanks),
                             pos, last);
    return {true, pos};
}

util::Match<const char*> DspfFileRule::parse(const char* first, const char* last) const
{
    const DspfSkipLineRule skip;
    const SpaceRule blanks;

    const util::Match<const char*> header = DspfHeaderRule(&dspf_header).parse(first, last);
    const char* pos = header.stop;
    if (header.matched) {
        pos = skip.parse(pos, last).stop;
        const auto global_name = [](std::string* target) {
            return OptionalRule(
                ActionRule(AlternativeRule(util::IdentifierRule{}, CharRule('*')), AssignAction(target)));
        };
        const auto global_line = util::make_sequence(
            AlternativeRule(LiteralRule(".global"), LiteralRule(".GLOBAL")), blanks,
            global_name(&document->first_global), blanks, global_name(&document->second_global));
        pos = OptionalRule(global_line).parse(pos, last).stop;
        pos = blanks.parse(pos, last).stop;

        const auto opening = util::SequenceRule(skip, AlternativeRule(LiteralRule(".subckt"), LiteralRule(".SUBCKT")));
        const char* const cells_start = pos;
        CellPagesAhead pages_ahead;
        DspfPinScratch pin_scratch; // shared by all subcircuits
        for (;;) {
            // Whether a subcircuit begins here is asked before it is read:
            // its text may be given back while it is read.
            const bool opened = opening.parse(pos, last).matched;
            DspfCell cell;
            const util::Match<const char*> s =
                DspfSubcktRule(&cell, &document->names, release, &pin_scratch).parse(pos, last);
            if (s.matched) {
                make_room_for_cells(document->cells, cells_start, s.stop, last);
                pages_ahead.before_append(document->cells);
                document->cells.push_back(std::move(cell));
                pos = s.stop;
                continue;
            }
            // No subcircuit here: the text goes on to the ending. One that
            // had begun and broke off is an error, wherever it stopped.
            if (opened)
                return {false, s.stop};
            pos = s.stop;
            break;
        }
    }
    const auto ending = util::SequenceRule(
        skip, OptionalRule(util::SequenceRule(AlternativeRule(LiteralRule(".end"), LiteralRule(".END")), blanks)));
    return {true, ending.parse(pos, last).stop};
}

} // namespace TD::Lithoscan
