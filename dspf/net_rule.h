#pragma once
// One net block of a DSPF subcircuit.
#include <vector>

#include "dspf/records.h"
#include "grammar/match.h"

namespace TD::Lithoscan {

// The records of the pin lines of the net being read, gathered here until
// the net's block is placed, at its final size, in the pool. Reused from
// net to net (the rule clears it), so that once it has grown a net costs
// no allocation.
struct DspfPinScratch {
    std::vector<DspfPin> pins;
    std::vector<DspfInstPin> inst_pins;
    std::vector<DspfSPin> sub_nodes;
};

// Reads a "*|NET name capacitance" line and then any number of "*|P",
// "*|I" and "*|S" lines, in any order, into the net it is bound to (owned
// by the caller), its names and the block of its pin lists into `pool`,
// the records gathered in `scratch` on the way. Matches exactly when the
// "*|NET" line matches; a failed "*|NET" line stops where its failing
// element began, and what it stored in the net stays there (the caller
// drops the net).
//
// Pin lines are tried in passes of "*|P", then "*|I" from where that
// attempt stopped, then "*|S" from where that one stopped; a pass in which
// all three fail ends the block, whose stop is that of the last "*|S"
// attempt. So the block ends at the first line, after skipped lines, that
// is no pin line, and nothing of a broken pin line is kept. Each attempt
// fills a fresh record with both coordinates at `dspf_no_position`, which
// stay when the line has no coordinate pair.
//
// Values are multiplied by their scale suffix once the whole line matched,
// on every line ("0.5aF" is 5e-19 on a pin line too).
struct DspfNetRule {
    DspfNet* net = nullptr;
    DspfNamePool* pool = nullptr;
    DspfPinScratch* scratch = nullptr;

    DspfNetRule(DspfNet* net_, DspfNamePool* pool_, DspfPinScratch* scratch_)
        : net(net_), pool(pool_), scratch(scratch_)
    {
    }

    util::Match<const char*> parse(const char* first, const char* last) const;
};

} // namespace TD::Lithoscan
