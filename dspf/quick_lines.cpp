#include "dspf/quick_lines.h"

#include <cstddef>
#include <cstring>

#include "dspf/line_scan.h"
#include "dspf/value_rules.h"
#include "grammar/number_rules.h"

namespace TD::Lithoscan {

namespace {

std::size_t span(const char* first, const char* stop)
{
    return static_cast<std::size_t>(stop - first);
}

// A value as make_dspf_value reads it: the number, an optional scale
// letter right after it, then the optional unit letter. Null when no
// number begins at `pos`.
const char* value(const char* pos, const char* last, char unit, double& number, double& multiplier)
{
    const util::Match<const char*> m = util::RealRule(&number).parse(pos, last);
    if (!m.matched)
        return nullptr;
    const char* p = m.stop;
    multiplier = 1.0;
    if (p != last && DspfScaleSuffixRule::is_scale_letter(static_cast<unsigned char>(*p)))
        multiplier = DspfScaleSuffixRule::multiplier_of(static_cast<unsigned char>(*p++));
    if (p != last && *p == unit)
        ++p;
    return p;
}

// The optional coordinate pair, blanks before each number: both numbers,
// or nothing consumed and `x`, `y` untouched. Null when the first number
// reads and the second does not: the grammar would then keep `x`.
const char* position(const char* pos, const char* last, double& x, double& y)
{
    const util::Match<const char*> mx = util::RealRule(&x).parse(blanks_end(pos, last), last);
    if (!mx.matched)
        return pos;
    const util::Match<const char*> my = util::RealRule(&y).parse(blanks_end(mx.stop, last), last);
    return my.matched ? my.stop : nullptr;
}

// After a pin line's keyword: blanks, "(" and blanks; null without the
// parenthesis.
const char* opening(const char* pos, const char* last)
{
    const char* p = blanks_end(pos, last);
    if (p == last || *p != '(')
        return nullptr;
    return blanks_end(p + 1, last);
}

// From after a pin line's coordinates: blanks, ")" and blanks; null
// without the parenthesis.
const char* closing(const char* pos, const char* last)
{
    const char* p = blanks_end(pos, last);
    if (p == last || *p != ')')
        return nullptr;
    return blanks_end(p + 1, last);
}

// The type byte, the capacitance and the coordinates of a "*|P" or "*|I"
// line, from the type byte to after the ")" and its blanks; null where the
// grammar might not match.
template <class Pin>
const char* pin_tail(const char* pos, const char* last, Pin& pin)
{
    if (pos == last)
        return nullptr;
    pin.type = *pos;
    double multiplier = 1.0;
    const char* p = value(blanks_end(pos + 1, last), last, 'F', pin.capacitance, multiplier);
    if (!p)
        return nullptr;
    pin.capacitance *= multiplier;
    pin.x = dspf_no_position;
    pin.y = dspf_no_position;
    p = position(p, last, pin.x, pin.y);
    return p ? closing(p, last) : nullptr;
}

} // namespace

const char* DspfQuickLines::capacitor(const char* pos, const char* last, DspfCap& cap) const
{
    const char* const name = pos + 1;
    const char* const name_end = identifier_end(name, last);
    if (name_end == name)
        return nullptr;
    const char* const node1 = blanks_end(name_end, last);
    const char* const node1_end = nodes.end_of(node1, last);
    const char* const node2 = blanks_end(node1_end, last);
    const char* const node2_end = nodes.end_of(node2, last);
    double number = 0.0;
    double multiplier = 1.0;
    const char* const stop = value(blanks_end(node2_end, last), last, 'F', number, multiplier);
    if (!stop)
        return nullptr;
    cap.name = pool->add_once(name, span(name, name_end));
    cap.node1 = pool->add(node1, span(node1, node1_end));
    cap.node2 = pool->add(node2, span(node2, node2_end));
    cap.value = number * multiplier;
    return blanks_end(stop, last);
}

const char* DspfQuickLines::resistor(const char* pos, const char* last, DspfRes& res) const
{
    const char* const name = pos + 1;
    const char* const name_end = identifier_end(name, last);
    if (name_end == name)
        return nullptr;
    const char* const node1 = blanks_end(name_end, last);
    const char* const node1_end = nodes.end_of(node1, last);
    const char* const node2 = blanks_end(node1_end, last);
    const char* const node2_end = nodes.end_of(node2, last);
    double number = 0.0;
    double multiplier = 1.0;
    const char* rest = value(blanks_end(node2_end, last), last, 'O', number, multiplier);
    if (!rest)
        return nullptr;

    // "$_#3#4 $SN=M1": the first annotation is kept once "$_#" is read, the
    // second only with everything before it, and only then does the line
    // go on after it.
    const char* first_note = nullptr;
    const char* first_note_end = nullptr;
    const char* second_note = nullptr;
    const char* second_note_end = nullptr;
    const char* p = blanks_end(rest, last);
    if (starts_with(p, last, "$_#", 3)) {
        first_note = p + 3;
        first_note_end = identifiers_end(first_note, last, '#');
        p = blanks_end(first_note_end, last);
        if (starts_with(p, last, "$SN", 3)) {
            p = blanks_end(p + 3, last);
            if (p != last && *p == '=') {
                p = blanks_end(p + 1, last);
                const char* const end = identifier_end(p, last);
                if (end != p) {
                    second_note = p;
                    second_note_end = end;
                    rest = end;
                }
            }
        }
    }
    const void* const line_feed = std::memchr(rest, '\n', span(rest, last));
    if (!line_feed)
        return nullptr;

    res.name = pool->add_once(name, span(name, name_end));
    res.node1 = pool->add(node1, span(node1, node1_end));
    res.node2 = pool->add(node2, span(node2, node2_end));
    res.annotation1 = first_note ? pool->add(first_note, span(first_note, first_note_end)) : DspfName();
    res.annotation2 = second_note ? pool->add(second_note, span(second_note, second_note_end)) : DspfName();
    res.value = number * multiplier;
    return static_cast<const char*>(line_feed) + 1;
}

const char* DspfQuickLines::pin(const char* pos, const char* last, DspfPin& pin) const
{
    if (!starts_with(pos, last, "*|P", 3))
        return nullptr;
    const char* const name = opening(pos + 3, last);
    if (!name)
        return nullptr;
    const char* const name_end = nodes.end_of(name, last);
    const char* const stop = pin_tail(blanks_end(name_end, last), last, pin);
    if (!stop)
        return nullptr;
    pin.name = pool->add(name, span(name, name_end));
    return stop;
}

const char* DspfQuickLines::inst_pin(const char* pos, const char* last, DspfInstPin& pin) const
{
    if (!starts_with(pos, last, "*|I", 3))
        return nullptr;
    const char* const name = opening(pos + 3, last);
    if (!name)
        return nullptr;
    const char* const name_end = nodes.end_of(name, last);
    // The instance name and its pin name: read, not kept.
    const char* const instance = blanks_end(name_end, last);
    const char* const pin_name = blanks_end(nodes.end_of(instance, last), last);
    const char* const pin_name_end = identifier_end(pin_name, last);
    if (pin_name_end == pin_name)
        return nullptr;
    const char* const stop = pin_tail(blanks_end(pin_name_end, last), last, pin);
    if (!stop)
        return nullptr;
    pin.name = pool->add(name, span(name, name_end));
    return stop;
}

const char* DspfQuickLines::sub_node(const char* pos, const char* last, DspfSPin& pin) const
{
    if (!starts_with(pos, last, "*|S", 3))
        return nullptr;
    const char* const name = opening(pos + 3, last);
    if (!name)
        return nullptr;
    const char* const name_end = nodes.end_of(name, last);
    pin.x = dspf_no_position;
    pin.y = dspf_no_position;
    const char* p = position(name_end, last, pin.x, pin.y);
    const char* const stop = p ? closing(p, last) : nullptr;
    if (!stop)
        return nullptr;
    pin.name = pool->add(name, span(name, name_end));
    return stop;
}

} // namespace TD::Lithoscan
