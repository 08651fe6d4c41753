#include "dspf/net_rule.h"

#include <cstddef>
#include <utility>
#include <vector>

#include "dspf/line_rules.h"
#include "dspf/quick_lines.h"
#include "dspf/record_lines.h"
#include "dspf/value_rules.h"
#include "grammar/makers.h"
#include "grammar/number_rules.h"

namespace TD::Lithoscan {

namespace {

using util::LiteralRule;
using util::SpaceRule;

// A fresh record of a pin-line attempt: no position until the line gives one.
template <class Pin>
void reset_pin(Pin& pin)
{
    pin = Pin{};
    pin.x = dspf_no_position;
    pin.y = dspf_no_position;
}

// A "*|P", "*|I" or "*|S" line at `pos` read directly and appended to its
// scratch list; the stop after it, or null when there is none or the
// direct reader gave up. (At a "*|I" line the "*|P" grammar fails where it began, so the
// "*|I" grammar would start at `pos` too; likewise for "*|S".)
const char* read_quick_pin(const DspfQuickLines& quick, const char* pos, const char* last, DspfPinScratch& scratch)
{
    if (last - pos < 3 || pos[0] != '*' || pos[1] != '|')
        return nullptr;
    const char* stop = nullptr;
    switch (pos[2]) {
    case 'P': {
        DspfPin pin;
        if ((stop = quick.pin(pos, last, pin)))
            scratch.pins.push_back(pin);
        break;
    }
    case 'I': {
        DspfInstPin pin;
        if ((stop = quick.inst_pin(pos, last, pin)))
            scratch.inst_pins.push_back(pin);
        break;
    }
    case 'S': {
        DspfSPin pin;
        if ((stop = quick.sub_node(pos, last, pin)))
            scratch.sub_nodes.push_back(pin);
        break;
    }
    default:
        break;
    }
    return stop;
}

// True when every pin-line grammar fails right at `pos`, which then ends
// the block: at a capacitor, resistor or "." line, and at a keyword line
// other than a pin line (the skipped-line rule takes nothing in front of
// these, and each grammar's keyword fails there).
bool ends_block(const char* pos, const char* last)
{
    if (pos == last)
        return false;
    if (*pos == 'C' || *pos == 'R' || *pos == '.')
        return true;
    return last - pos >= 3 && pos[0] == '*' && pos[1] == '|' && pos[2] != 'P' && pos[2] != 'I' && pos[2] != 'S';
}

// One attempt of a pin-line grammar at `pos` on a fresh record, appended
// to `list` when the whole line matched.
template <class Pin, class MakeLine>
util::Match<const char*> attempt(MakeLine make_line, std::vector<Pin>& list, DspfNamePool* pool, const char* pos,
                                 const char* last)
{
    Pin pin;
    reset_pin(pin);
    double multiplier = 1.0;
    const util::Match<const char*> m = make_line(&pin, &multiplier, pool).parse(pos, last);
    if (m.matched) {
        if constexpr (requires { pin.capacitance; })
            pin.capacitance *= multiplier;
        list.push_back(pin);
    }
    return m;
}

// One pass of the pin-line grammars at `pos`: "*|P", else "*|I" from where
// that attempt stopped, else "*|S" from where that one stopped. The result
// of the last attempt.
util::Match<const char*> read_pin_line(DspfPinScratch& scratch, DspfNamePool* pool, const char* pos, const char* last)
{
    util::Match<const char*> c = attempt(
        [](DspfPin* p, double* m, DspfNamePool* names) { return pin_line(p, m, names); }, scratch.pins, pool, pos, last);
    if (!c.matched)
        c = attempt([](DspfInstPin* p, double* m, DspfNamePool* names) { return inst_pin_line(p, m, names); },
                    scratch.inst_pins, pool, c.stop, last);
    if (!c.matched)
        c = attempt([](DspfSPin* p, double*, DspfNamePool* names) { return sub_node_line(p, names); },
                    scratch.sub_nodes, pool, c.stop, last);
    return c;
}

} // namespace

util::Match<const char*> DspfNetRule::parse(const char* first, const char* last) const
{
    const DspfSkipLineRule skip;
    const SpaceRule blanks;

    double net_multiplier = 1.0;
    const auto net_line = util::make_sequence(skip, LiteralRule("*|NET"), blanks, DspfNodeNameRule(&net->name, pool),
                                              blanks, make_dspf_value(&net->capacitance, &net_multiplier, 'F'), blanks);
    const util::Match<const char*> r = net_line.parse(first, last);
    if (!r.matched)
        return r;
    net->capacitance *= net_multiplier;
    DspfPinScratch& read = *scratch;
    read.pins.clear();
    read.inst_pins.clear();
    read.sub_nodes.clear();

    // Pin lines are first read directly, and comment and device lines
    // passed over directly, as every pin line begins with skipped lines;
    // where that gives up, the grammars read the line.
    const DspfQuickLines quick(pool);
    util::Match<const char*> c = r;
    while (c.matched) {
        if (const char* const stop = read_quick_pin(quick, c.stop, last, read))
            c.stop = stop;
        else if (const char* const past = past_whole_skipped_lines(c.stop, last); past != c.stop)
            c.stop = past;
        else if (ends_block(c.stop, last))
            break;
        else
            c = read_pin_line(read, pool, c.stop, last);
    }
    // The records, all read, in one block of their size in the pool.
    if (const std::size_t bytes = DspfPinLists::block_bytes(read.pins.size(), read.inst_pins.size(),
                                                            read.sub_nodes.size()))
        net->pin_lists = DspfPinLists::placed(pool->carve(bytes), read.pins, read.inst_pins, read.sub_nodes);
    // The stop of the last attempt, matched or not.
    return {true, c.stop};
}

} // namespace TD::Lithoscan
