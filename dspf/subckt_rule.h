#pragma once
// One subcircuit of a DSPF file, ".SUBCKT" through ".ENDS".
#include "dspf/net_rule.h"
#include "dspf/records.h"
#include "dspf/text_release.h"
#include "grammar/match.h"

namespace TD::Lithoscan {

// Reads one subcircuit into the cell it is bound to (owned by the caller):
// the header (".subckt" or ".SUBCKT", name, ports over any number of lines,
// "*|GROUND_NET" and its name), then net blocks, capacitor lines and
// resistor lines in any order and number, then ".ENDS".
//
// Matched: the stop is right after ".ENDS". Not matched: the stop is where
// ".ENDS" was sought, after skipped lines, from the place where the header
// broke off or where the last resistor attempt stopped. The cell keeps
// what was filled before the failure; the caller drops it.
//
// A resistor line needs its line feed: everything after its value and
// annotations up to and including the next line feed is passed over.
// Capacitor and resistor values are multiplied by their scale suffix once
// the line matched. The names of the records and the blocks of the cell's
// short lists and of its nets' pin lists go into `pool`, which must
// outlive the cell. With a `release`, it is told the position after every
// record kept. A `scratch` gathers the pin records of each net (one of its
// own when none is given): one reused over many subcircuits spares each of
// them its allocations.
struct DspfSubcktRule {
    DspfCell* cell = nullptr;
    DspfNamePool* pool = nullptr;
    DspfTextRelease* release = nullptr;
    DspfPinScratch* scratch = nullptr;

    DspfSubcktRule(DspfCell* cell_, DspfNamePool* pool_, DspfTextRelease* release_ = nullptr,
                   DspfPinScratch* scratch_ = nullptr)
        : cell(cell_), pool(pool_), release(release_), scratch(scratch_)
    {
    }

    util::Match<const char*> parse(const char* first, const char* last) const;
};

} // namespace TD::Lithoscan
