#pragma once
// The records of a net's pin lines: "*|P", "*|I" and "*|S".
//
// Plain values with public fields (see records.h). They are trivially
// copyable, so that a net keeps all three lists in one block of its own
// (pin_lists.h) that is copied byte for byte.
#include <type_traits>

#include "dspf/dspf_name.h"

namespace TD::Lithoscan {

// The coordinate of a pin, instance pin or sub-node whose line has no
// position (bit pattern 0x547D42AEA2879F2E).
inline constexpr double dspf_no_position = 1e99;

// A "*|P" line: a pin of the subcircuit.
struct DspfPin {
    DspfName name;
    char type = 0;             // the one type byte as written; nothing interprets it
    double capacitance = 0.0;
    double x = 0.0;
    double y = 0.0;
};

// A "*|I" line: a pin of an instance. `name` is the line's first field;
// the instance and pin names after it are not kept.
struct DspfInstPin {
    DspfName name;
    char type = 0;
    double capacitance = 0.0;
    double x = 0.0;
    double y = 0.0;
};

// A "*|S" line: a sub-node of the net.
struct DspfSPin {
    DspfName name;
    double x = 0.0;
    double y = 0.0;
};

static_assert(std::is_trivially_copyable_v<DspfPin> && std::is_trivially_copyable_v<DspfInstPin>
              && std::is_trivially_copyable_v<DspfSPin>);

} // namespace TD::Lithoscan
