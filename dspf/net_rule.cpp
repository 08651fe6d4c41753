#include "dspf/net_rule.h"

#include <cstring>
#include <utility>

#include "dspf/line_rules.h"
#include "dspf/line_scan.h"
#include "dspf/value_rules.h"
#include "grammar/makers.h"
#include "grammar/number_rules.h"

namespace TD::Lithoscan {

namespace {

using util::CharRule;
using util::LiteralRule;
using util::OptionalRule;
using util::RealRule;
using util::SpaceRule;

auto capacitance(double* value, double* multiplier)
{
    return make_dspf_value(value, multiplier, 'F');
}

// The optional coordinate pair: both numbers or nothing consumed.
auto position(double* x, double* y)
{
    return OptionalRule(util::make_sequence(SpaceRule{}, RealRule(x), SpaceRule{}, RealRule(y)));
}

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

} // namespace

util::Match<const char*> DspfNetRule::parse(const char* first, const char* last) const
{
    const DspfSkipLineRule skip;
    const SpaceRule blanks;

    double net_multiplier = 1.0;
    const auto net_line = util::make_sequence(skip, LiteralRule("*|NET"), blanks, DspfNodeNameRule(&net->name, pool),
                                              blanks, capacitance(&net->capacitance, &net_multiplier), blanks);
    const util::Match<const char*> r = net_line.parse(first, last);
    if (!r.matched)
        return r;
    net->capacitance *= net_multiplier;
    reserve_pins(*net, r.stop, last);

    // The records and multipliers every attempt starts afresh; the line
    // rules are bound to them once for the block.
    DspfPin pin;
    DspfInstPin inst_pin;
    DspfSPin sub_node;
    double pin_multiplier = 1.0;
    double inst_multiplier = 1.0;

    const auto p_line = util::make_sequence(
        skip, LiteralRule("*|P"), blanks, CharRule('('), blanks, DspfNodeNameRule(&pin.name, pool), blanks,
        util::AnyCharRule(&pin.type), blanks, capacitance(&pin.capacitance, &pin_multiplier),
        position(&pin.x, &pin.y), blanks, CharRule(')'), blanks);
    // The instance name and the pin name on the instance are read, not kept.
    const auto i_line = util::make_sequence(
        skip, LiteralRule("*|I"), blanks, CharRule('('), blanks, DspfNodeNameRule(&inst_pin.name, pool), blanks,
        DspfNodeNameRule(), blanks, util::IdentifierRule{}, blanks, util::AnyCharRule(&inst_pin.type), blanks,
        capacitance(&inst_pin.capacitance, &inst_multiplier), position(&inst_pin.x, &inst_pin.y), blanks,
        CharRule(')'), blanks);
    // The position brings its own blanks: none between name and position.
    const auto s_line = util::make_sequence(skip, LiteralRule("*|S"), blanks, CharRule('('), blanks,
                                            DspfNodeNameRule(&sub_node.name, pool), position(&sub_node.x, &sub_node.y),
                                            blanks, CharRule(')'), blanks);

    util::Match<const char*> c = r;
    util::Match<const char*> block = r;
    while (c.matched) {
        reset_pin(pin);
        pin_multiplier = 1.0;
        c = p_line.parse(c.stop, last);
        if (c.matched) {
            pin.capacitance *= pin_multiplier;
            net->pins.push_back(std::move(pin));
        } else {
            reset_pin(inst_pin);
            inst_multiplier = 1.0;
            c = i_line.parse(c.stop, last);
            if (c.matched) {
                inst_pin.capacitance *= inst_multiplier;
                net->inst_pins.push_back(std::move(inst_pin));
            } else {
                reset_pin(sub_node);
                c = s_line.parse(c.stop, last);
                if (c.matched)
                    net->sub_nodes.push_back(std::move(sub_node));
            }
        }
        block.stop = c.stop;
    }
    return block;
}

} // namespace TD::Lithoscan
