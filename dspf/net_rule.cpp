#include "dspf/net_rule.h"

#include <cstring>
#include <utility>

#include "dspf/line_rules.h"
#include "dspf/line_scan.h"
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

// Makes room for the pins of the block whose pin lines start at `pos`,
// counted as the lines beginning with "*|P", "*|I" and "*|S" up to the
// first line that is neither one of them nor a comment, device or blank
// line. Each list is then allocated once at its size. Only a hint: a line
// the count misses just grows its list as usual.
void reserve_pins(DspfNet& net, const char* pos, const char* last)
{
    std::size_t pins = 0;
    std::size_t inst_pins = 0;
    std::size_t sub_nodes = 0;
    for_each_line(pos, last, [&](const char* line, const char* end) {
        if (starts_with(line, end, "*|P", 3))
            ++pins;
        else if (starts_with(line, end, "*|I", 3))
            ++inst_pins;
        else if (starts_with(line, end, "*|S", 3))
            ++sub_nodes;
        else
            return !starts_with(line, end, "*|", 2) && *line != '\0' && std::strchr("*MmDdXx \r\n", *line);
        return true;
    });
    net.pins.reserve(pins);
    net.inst_pins.reserve(inst_pins);
    net.sub_nodes.reserve(sub_nodes);
}

// A "*|P", "*|I" or "*|S" line at `pos` read directly and appended to its
// list; the stop after it, or null when there is none or the direct reader
// gave up. (At a "*|I" line the "*|P" grammar fails where it began, so the
// "*|I" grammar would start at `pos` too; likewise for "*|S".)
const char* read_quick_pin(const DspfQuickLines& quick, const char* pos, const char* last, DspfNet& net)
{
    if (last - pos < 3 || pos[0] != '*' || pos[1] != '|')
        return nullptr;
    const char* stop = nullptr;
    switch (pos[2]) {
    case 'P': {
        DspfPin pin;
        if ((stop = quick.pin(pos, last, pin)))
            net.pins.push_back(pin);
        break;
    }
    case 'I': {
        DspfInstPin pin;
        if ((stop = quick.inst_pin(pos, last, pin)))
            net.inst_pins.push_back(pin);
        break;
    }
    case 'S': {
        DspfSPin pin;
        if ((stop = quick.sub_node(pos, last, pin)))
            net.sub_nodes.push_back(pin);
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
util::Match<const char*> attempt(MakeLine make_line, DspfList<Pin>& list, DspfNamePool* pool, const char* pos,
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
util::Match<const char*> read_pin_line(DspfNet& net, DspfNamePool* pool, const char* pos, const char* last)
{
    util::Match<const char*> c = attempt(
        [](DspfPin* p, double* m, DspfNamePool* names) { return pin_line(p, m, names); }, net.pins, pool, pos, last);
    if (!c.matched)
        c = attempt([](DspfInstPin* p, double* m, DspfNamePool* names) { return inst_pin_line(p, m, names); },
                    net.inst_pins, pool, c.stop, last);
    if (!c.matched)
        c = attempt([](DspfSPin* p, double*, DspfNamePool* names) { return sub_node_line(p, names); },
                    net.sub_nodes, pool, c.stop, last);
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
    reserve_pins(*net, r.stop, last);

    // Pin lines are first read directly, and comment and device lines
    // passed over directly, as every pin line begins with skipped lines;
    // where that gives up, the grammars read the line.
    const DspfQuickLines quick(pool);
    util::Match<const char*> c = r;
    while (c.matched) {
        if (const char* const stop = read_quick_pin(quick, c.stop, last, *net))
            c.stop = stop;
        else if (const char* const past = past_whole_skipped_lines(c.stop, last); past != c.stop)
            c.stop = past;
        else if (ends_block(c.stop, last))
            break;
        else
            c = read_pin_line(*net, pool, c.stop, last);
    }
    // The stop of the last attempt, matched or not.
    return {true, c.stop};
}

} // namespace TD::Lithoscan
