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
// number begins at `pos` or the value does not fit a double.
const char* value(const char* pos, const char* last, char unit, double& number, double& multiplier)
{
    const util::Match<const char*> m = util::RealRule(&number).parse(pos, last);
    if (!m.matched)
        return nullptr;
    const char* p = m.stop;
    multiplier = 1.0;
    if (p != last && DspfScaleSuffixRule::is_scale_letter(static_cast<unsigned char>(*p)))
        multiplier = DspfScaleSuffixRule::multiplier_of(static_cast<unsigned char>(*p++));
    if (!dspf_value_fits(number, multiplier))
        return nullptr;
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

// Where a run of text lies: [first, stop).
struct Span {
    const char* first = nullptr;
    const char* stop = nullptr;

    std::size_t size() const { return span(first, stop); }
};

// What capacitor and resistor lines share, from their letter on: the
// element's name, two nodes and the value, each after blanks.
struct ElementHead {
    Span name;
    Span node1;
    Span node2;
    double number = 0.0;
    double multiplier = 1.0;
    const char* rest = nullptr; // after the value; null where the grammar might not match
};

ElementHead read_head(const DspfNodeNameRule& nodes, const char* pos, const char* last, char unit)
{
    ElementHead head;
    head.name = {pos + 1, identifier_end(pos + 1, last)};
    if (head.name.stop == head.name.first)
        return head;
    head.node1.first = blanks_end(head.name.stop, last);
    head.node1.stop = nodes.end_of(head.node1.first, last);
    head.node2.first = blanks_end(head.node1.stop, last);
    head.node2.stop = nodes.end_of(head.node2.first, last);
    head.rest = value(blanks_end(head.node2.stop, last), last, unit, head.number, head.multiplier);
    return head;
}

// Stores the head's names as the grammar does, in its order (the element's
// own name never recurs), and the scaled value.
template <class Element>
void keep_head(DspfNamePool& pool, const ElementHead& head, Element& element)
{
    element.name = pool.add_once(head.name.first, head.name.size());
    element.node1 = pool.add(head.node1.first, head.node1.size());
    element.node2 = pool.add(head.node2.first, head.node2.size());
    element.value = head.number * head.multiplier;
}

} // namespace

const char* past_whole_skipped_lines(const char* pos, const char* last)
{
    while (pos != last) {
        if (*pos == '\n') {
            ++pos;
            continue;
        }
        if (!DspfSkipLineRule::is_line_start(static_cast<unsigned char>(*pos)) || (last - pos > 1 && pos[1] == '|'))
            break;
        const void* const line_feed = std::memchr(pos + 1, '\n', span(pos + 1, last));
        if (!line_feed)
            break;
        pos = static_cast<const char*>(line_feed) + 1;
    }
    return pos;
}

const char* DspfQuickLines::capacitor(const char* pos, const char* last, DspfCap& cap) const
{
    const ElementHead head = read_head(nodes, pos, last, 'F');
    if (!head.rest)
        return nullptr;
    keep_head(*pool, head, cap);
    return blanks_end(head.rest, last);
}

const char* DspfQuickLines::resistor(const char* pos, const char* last, DspfRes& res) const
{
    const ElementHead head = read_head(nodes, pos, last, 'O');
    if (!head.rest)
        return nullptr;
    const char* rest = head.rest;

    // "$_#3#4 $SN=M1": the first annotation is kept once "$_#" is read, the
    // second only with everything before it, and only then does the line
    // go on after it.
    Span first_note;
    Span second_note;
    const char* p = blanks_end(rest, last);
    if (starts_with(p, last, "$_#", 3)) {
        first_note.first = p + 3;
        first_note.stop = identifiers_end(first_note.first, last, '#');
        p = blanks_end(first_note.stop, last);
        if (starts_with(p, last, "$SN", 3)) {
            p = blanks_end(p + 3, last);
            if (p != last && *p == '=') {
                p = blanks_end(p + 1, last);
                const char* const end = identifier_end(p, last);
                if (end != p) {
                    second_note = {p, end};
                    rest = end;
                }
            }
        }
    }
    const void* const line_feed = std::memchr(rest, '\n', span(rest, last));
    if (!line_feed)
        return nullptr;

    keep_head(*pool, head, res);
    res.annotations = pool->add_pair(first_note.first, first_note.size(), second_note.first, second_note.size());
    return static_cast<const char*>(line_feed) + 1;
}

const char* DspfQuickLines::pin(const char* pos, const char* last, DspfPin& pin) const
{
    const char* name_end = nullptr;
    const char* const name = pin_name(pos, last, "*|P", name_end);
    if (!name)
        return nullptr;
    return keep_name(pin_tail(blanks_end(name_end, last), last, pin), pin.name, name, name_end);
}

const char* DspfQuickLines::inst_pin(const char* pos, const char* last, DspfInstPin& pin) const
{
    const char* name_end = nullptr;
    const char* const name = pin_name(pos, last, "*|I", name_end);
    if (!name)
        return nullptr;
    // The instance name and its pin name: read, not kept.
    const char* const instance = blanks_end(name_end, last);
    const char* const pin_name = blanks_end(nodes.end_of(instance, last), last);
    const char* const pin_name_end = identifier_end(pin_name, last);
    if (pin_name_end == pin_name)
        return nullptr;
    return keep_name(pin_tail(blanks_end(pin_name_end, last), last, pin), pin.name, name, name_end);
}

const char* DspfQuickLines::sub_node(const char* pos, const char* last, DspfSPin& pin) const
{
    const char* name_end = nullptr;
    const char* const name = pin_name(pos, last, "*|S", name_end);
    if (!name)
        return nullptr;
    pin.x = dspf_no_position;
    pin.y = dspf_no_position;
    const char* const p = position(name_end, last, pin.x, pin.y);
    return keep_name(p ? closing(p, last) : nullptr, pin.name, name, name_end);
}

const char* DspfQuickLines::pin_name(const char* pos, const char* last, const char* keyword,
                                     const char*& name_end) const
{
    if (!starts_with(pos, last, keyword, 3))
        return nullptr;
    const char* const name = opening(pos + 3, last);
    if (name)
        name_end = nodes.end_of(name, last);
    return name;
}

const char* DspfQuickLines::keep_name(const char* stop, DspfName& target, const char* name,
                                      const char* name_end) const
{
    if (stop)
        target = pool->add(name, span(name, name_end));
    return stop;
}

} // namespace TD::Lithoscan
