/*
 * Builds the texts the RC tab shows and reads the filter's minimum capacitance. Net items and the
 * capacitor and resistor readouts are assembled by appending names, nodes and values turned to
 * text with the given settings. rc_under_mouse walks each shown record list for the first box
 * holding the point; the RcHitLists overload only forwards its three lists. capacitance_minimum
 * places the filter check box over read_min_capacitance and falls back to 0.
 */
#include "rc_extraction/rc_readout.h"

namespace TD::Lithoscan {

std::string net_item_text(const DspfNet& net, const util::FormatSettings& settings)
{
    return std::string(net.name) + " (" + util::float_to_str(net.capacitance, settings) + ")";
}

namespace {

// Plain linear scan in list order, so where boxes overlap the earlier record wins; an empty span
// gives null. The pointer points into the caller's span.
template <class Rec>
const Rec* first_holding(std::span<const Rec> records, const util::Point<int>& p)
{
    for (const Rec& r : records)
        if (util::contains(r.box, p))
            return &r;
    return nullptr;
}

} // namespace

RcUnderMouse rc_under_mouse(std::span<const CapRec> groundCaps, std::span<const CapRec> couplingCaps,
                            std::span<const ResRec> resistors, const util::Point<int>& p, bool showResistors,
                            bool showGroundCaps, bool showCouplingCaps)
{
    RcUnderMouse found;
    if (showGroundCaps)
        if (const CapRec* r = first_holding(groundCaps, p))
            found.cap = r->cap;
    // Coupling capacitors are searched only when no ground capacitor holds p, so a ground
    // capacitor wins where both do. The resistor search is separate, so both fields may be set.
    if (!found.cap && showCouplingCaps)
        if (const CapRec* r = first_holding(couplingCaps, p))
            found.cap = r->cap;
    if (showResistors)
        if (const ResRec* r = first_holding(resistors, p))
            found.res = r->res;
    return found;
}

RcUnderMouse rc_under_mouse(const RcHitLists& hits, const util::Point<int>& p, bool showResistors,
                            bool showGroundCaps, bool showCouplingCaps)
{
    return rc_under_mouse(hits.groundCaps, hits.couplingCaps, hits.resistors, p, showResistors, showGroundCaps,
                          showCouplingCaps);
}

std::string cap_label_text(const DspfCap* cap, const util::FormatSettings& settings)
{
    // A null record gives an empty text, which clears the readout.
    if (!cap)
        return {};
    std::string text = "C";
    text.append(cap->name).append("=").append(util::float_to_str(cap->value, settings));
    text.append(" [").append(cap->node1).append(", ").append(cap->node2).append("]");
    return text;
}

std::string res_label_text(const DspfRes* res, const util::FormatSettings& settings)
{
    if (!res)
        return {};
    std::string text = "R";
    text.append(res->name).append("=").append(util::float_to_str(res->value, settings));
    // The blank after the bracket separates the annotations from the nodes. With both annotations
    // empty, the text ends in "]" and two blanks.
    text.append(" [").append(res->node1).append(", ").append(res->node2).append("] ");
    text.append(res->annotation1()).append(" ").append(res->annotation2());
    return text;
}

std::optional<double> read_min_capacitance(std::string_view text, const util::FormatSettings& settings)
{
    // Parsed as long double and narrowed to double on return.
    const std::optional<long double> value = util::try_str_to_float(text, settings);
    if (!value)
        return std::nullopt;
    return static_cast<double>(*value);
}

double capacitance_minimum(bool filterChecked, std::string_view text, const util::FormatSettings& settings)
{
    if (!filterChecked)
        return 0.0;
    // Text that does not convert gives the same 0 as an unchecked filter.
    return read_min_capacitance(text, settings).value_or(0.0);
}

} // namespace TD::Lithoscan
