#pragma once
// The STRANS group of SREF, AREF and TEXT: STRANS = flags, then optionally
// M = magnification, then optionally A = angle (degrees, counter-clockwise),
// in that order only. M and A exist only after STRANS.
#include "gds_ascii/keyword.h"
#include "model/element_records.h"
#include "model/instance.h"
#include "model/placement_matrix.h"

namespace TD::GdsAsc {

// STRANS = a signed 16-bit word; bit 15 (0x8000) sets `reflect`, the other
// bits mean nothing. Writes the record only when the attribute matched.
struct StransFlagsRule {
    Lithoscan::StransRec* record;

    explicit StransFlagsRule(Lithoscan::StransRec* record_) : record(record_) {}

    Match parse(Iterator first, Iterator last) const;
};

// M = a real into `magnification` (zero and negative used as read), written
// only when the whole attribute matched.
struct MagRule {
    Lithoscan::StransRec* record;

    explicit MagRule(Lithoscan::StransRec* record_) : record(record_) {}

    Match parse(Iterator first, Iterator last) const;
};

// A = a real into `angle`, written only when the whole attribute matched.
struct AngleRule {
    Lithoscan::StransRec* record;

    explicit AngleRule(Lithoscan::StransRec* record_) : record(record_) {}

    Match parse(Iterator first, Iterator last) const;
};

// The whole group. Fails, consuming nothing and leaving `present` false,
// when STRANS = does not match; otherwise sets `present` and reads the
// optional M = and A =. Callers wrap it as optional.
struct StransRule {
    Lithoscan::StransRec* record;

    explicit StransRule(Lithoscan::StransRec* record_) : record(record_) {}

    Match parse(Iterator first, Iterator last) const;
};

// The placement matrix of a group: the model's, shared with the binary
// reader (magnification times rotation, the reflection applied first).
using Lithoscan::placement_matrix;

} // namespace TD::GdsAsc
