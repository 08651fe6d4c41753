#include "dspf/subckt_rule.h"

#include <algorithm>
#include <utility>

#include "dspf/huge_page_blocks.h"
#include "dspf/line_rules.h"
#include "dspf/line_scan.h"
#include "dspf/quick_lines.h"
#include "dspf/record_lines.h"
#include "grammar/makers.h"

namespace TD::Lithoscan {

namespace {

using util::ActionRule;
using util::IdentifierRule;
using util::LiteralRule;
using util::SpaceRule;

// Stores the bytes matched in the pool and sets the name to them.
struct PooledNameAction {
    DspfNamePool* pool = nullptr;
    DspfName* target = nullptr;

    void operator()(const char* first, const char* stop) const
    {
        *target = pool->add(first, static_cast<std::size_t>(stop - first));
    }
};

auto identifier_into(DspfNamePool* pool, DspfName* target)
{
    return ActionRule(IdentifierRule{}, PooledNameAction{pool, target});
}

// Appends the bytes matched, stored in the pool, to the cell's ports.
struct PortAction {
    DspfNamePool* pool = nullptr;
    DspfList<DspfName>* ports = nullptr;

    void operator()(const char* first, const char* stop) const
    {
        ports->push_back(pool->add(first, static_cast<std::size_t>(stop - first)));
    }
};

// Room in `list` for at least `count` records. Below half a 2 MB page its
// block is cut from the pool (a short list's the records alone, a longer
// one's with its size and capacity before them); from there on it fills
// whole 2 MB pages (the 256 page faults that saves outweigh the room it
// adds), and those pages are asked to be huge ones.
template <class Record>
void reserve_list(DspfList<Record>& list, std::size_t count, DspfNamePool& pool)
{
    constexpr std::size_t header = DspfList<Record>::header_bytes;
    if (count == 0)
        return;
    const std::size_t bytes = DspfList<Record>::block_bytes(count);
    if (bytes < huge_page_bytes / 2) {
        list.place_in(pool.carve(DspfList<Record>::placed_bytes(count)), count);
        return;
    }
    list.reserve((whole_huge_pages(bytes) - header) / sizeof(Record));
    ask_for_huge_pages_throughout(reinterpret_cast<const char*>(list.data()) - header,
                                  header + list.capacity() * sizeof(Record));
}

struct BodySize {
    std::size_t bytes = 0;     // from its start to its ".ENDS" line
    std::size_t pin_bytes = 0; // about what its nets' pin lists take in the pool
};

// Makes room for the nets, capacitors and resistors of the body that
// starts at `pos`, counted as the lines beginning with "*|NET", "C" and
// "R" up to the first line beginning with ".ENDS". Each list then grows
// once instead of some twenty times, which halves the memory a large
// extracted net list touches while it loads; the lists of a large body ask
// for huge pages, which saves most of the page faults of filling them. Only
// a hint: a line the count misses (an indented one) just grows its list as
// usual. Gives the body's size and what its pin lines will take.
BodySize reserve_body(DspfCell& cell, DspfNamePool& pool, const char* pos, const char* last)
{
    std::size_t nets = 0;
    std::size_t capacitors = 0;
    std::size_t resistors = 0;
    std::size_t pin_bytes = 0;
    const char* ends = last;
    for_each_line(pos, last, [&](const char* line, const char* end) {
        if (*line == 'C')
            ++capacitors;
        else if (*line == 'R')
            ++resistors;
        else if (starts_with(line, end, "*|P", 3))
            pin_bytes += sizeof(DspfPin);
        else if (starts_with(line, end, "*|I", 3))
            pin_bytes += sizeof(DspfInstPin);
        else if (starts_with(line, end, "*|S", 3))
            pin_bytes += sizeof(DspfSPin);
        else if (starts_with(line, end, "*|NET", 5))
            ++nets;
        else if (starts_with(line, end, ".ENDS", 5)) {
            ends = line;
            return false;
        }
        return true;
    });
    reserve_list(cell.nets, nets, pool);
    reserve_list(cell.capacitors, capacitors, pool);
    reserve_list(cell.resistors, resistors, pool);
    return {static_cast<std::size_t>(ends - pos), pin_bytes > 0 ? pin_bytes + nets * DspfPinLists::header_bytes : 0};
}

// One capacitor or resistor attempt at `pos` on a fresh record and
// multiplier; when the whole line matched, the value is scaled and the
// record appended to `list`.
template <class Line, class Record>
util::Match<const char*> read_element(const Line& line, Record& record, double& multiplier,
                                      DspfList<Record>& list, const char* pos, const char* last)
{
    record = Record{};
    multiplier = 1.0;
    const util::Match<const char*> m = line.parse(pos, last);
    if (m.matched) {
        record.value *= multiplier;
        list.push_back(std::move(record));
    }
    return m;
}

// A capacitor or resistor line at `pos` read directly and appended; the
// stop after it, or null when there is none or the direct reader gave up.
const char* read_quick_element(const DspfQuickLines& quick, const char* pos, const char* last, DspfCell& cell)
{
    if (pos == last)
        return nullptr;
    if (*pos == 'C') {
        DspfCap cap;
        const char* const stop = quick.capacitor(pos, last, cap);
        if (stop)
            cell.capacitors.push_back(cap);
        return stop;
    }
    if (*pos == 'R') {
        DspfRes res;
        const char* const stop = quick.resistor(pos, last, res);
        if (stop)
            cell.resistors.push_back(res);
        return stop;
    }
    return nullptr;
}

} // namespace

util::Match<const char*> DspfSubcktRule::parse(const char* first, const char* last) const
{
    const DspfSkipLineRule skip;
    const SpaceRule blanks;

    // Ports run on over following lines for as long as the next word is an
    // identifier (blanks include line ends); "+" continuation lines are not
    // read.
    const auto ports = util::RepeatRule(ActionRule(IdentifierRule{}, PortAction{pool, &cell->ports}),
                                        blanks, 0, util::no_maximum);
    const auto header = util::make_sequence(
        skip, util::AlternativeRule(LiteralRule(".subckt"), LiteralRule(".SUBCKT")), blanks,
        identifier_into(pool, &cell->name), blanks, ports, skip, LiteralRule("*|GROUND_NET"), blanks,
        identifier_into(pool, &cell->ground_net), blanks, skip);
    const util::Match<const char*> h = header.parse(first, last);
    const char* pos = h.stop;

    if (h.matched) {
        // The ports, grown one by one in the heap, moved to a block of
        // their own size in the pool.
        if (const std::size_t port_count = cell->ports.size())
            cell->ports.place_in(pool->carve(DspfList<DspfName>::placed_bytes(port_count)), port_count);
        const BodySize body = reserve_body(*cell, *pool, pos, last);
        // The names take a tenth to a quarter of an extracted file's bytes;
        // the nets' pin lists follow them into the pool.
        pool->reserve(body.bytes / 8 + body.pin_bytes);
        DspfPinScratch own_scratch;
        DspfPinScratch& pin_scratch = scratch ? *scratch : own_scratch;
        DspfNet net;
        DspfCap cap;
        DspfRes res;
        double cap_multiplier = 1.0;
        double res_multiplier = 1.0;

        const auto cap_line = capacitor_line(&cap, &cap_multiplier, pool);
        const auto res_line = resistor_line(&res, &res_multiplier, pool);

        // Each pass: a net block, else a capacitor line, else a resistor
        // line, all from the same position. The stop of the last failed
        // resistor attempt is where ".ENDS" is sought. Capacitor and
        // resistor lines are first read directly, and comment and device
        // lines (the instance lines) passed over directly, as every element
        // begins with skipped lines; where that gives up, the grammars read
        // the line.
        const DspfQuickLines quick(pool);
        for (;;) {
            const char* stop = read_quick_element(quick, pos, last, *cell);
            if (!stop)
                stop = past_whole_skipped_lines(pos, last);
            if (stop != pos) {
                pos = stop;
                if (release)
                    release->passed(pos);
                continue;
            }
            net = DspfNet{};
            util::Match<const char*> m = DspfNetRule(&net, pool, &pin_scratch).parse(pos, last);
            if (m.matched) {
                cell->nets.push_back(std::move(net));
            } else {
                m = read_element(cap_line, cap, cap_multiplier, cell->capacitors, pos, last);
            }
            if (!m.matched)
                m = read_element(res_line, res, res_multiplier, cell->resistors, pos, last);
            pos = m.stop;
            if (!m.matched)
                break;
            if (release)
                release->passed(pos);
        }
    }
    return util::SequenceRule(skip, LiteralRule(".ENDS")).parse(pos, last);
}

} // namespace TD::Lithoscan
