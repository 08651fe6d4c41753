#pragma once
// Placements: SREF (one placed copy of a structure) and AREF (a regular
// array of copies, expanded into single placements), and the STRANS group
// they share with TEXT.
#include "gds_binary/read_state.h"
#include "gds_binary/record_rules.h"
#include "gds_binary/rule_builders.h"
#include "gds_binary/xy_rule.h"

namespace TD::Lithoscan {

class CellView;

// STRANS [MAG] [ANGLE] into a StransRec: only the reflection bit (bit 15)
// of the flag word is read; `present` is set when the group matched.
class StransRule {
public:
    explicit StransRule(StransRec* target);
    GdsMatch parse(GdsIterator first, GdsIterator last) const;

private:
    // STRANS: the flag word into the record.
    class FlagsRule {
    public:
        explicit FlagsRule(StransRec* target_) : target(target_) {}
        GdsMatch parse(GdsIterator first, GdsIterator last) const;

        FixedRecordRule<2> record{RecordCode::strans};
        StransRec* target;
    };
    using Records = binary_grammar::Sequence<FlagsRule, binary_grammar::Optional<RealRecordRule>,
                                             binary_grammar::Optional<RealRecordRule>>;

    StransRec* target;
    Records records;
};

// SREF [ELFLAGS] [PLEX] SNAME [STRANS group] XY. The placement goes to the
// first point of the XY record (a record without points is refused); with
// a STRANS group it carries the placement matrix.
class SrefRule {
public:
    explicit SrefRule(ReadState* state);
    GdsMatch parse(GdsIterator first, GdsIterator last) const;

private:
    using Records = binary_grammar::Sequence<binary_grammar::ElementHead, SnameRule,
                                             binary_grammar::Optional<StransRule>, XyRule>;
    ReadState* state;
    Records records;
};

// What a matched SREF stores: the placement of the name at the first
// point, with the STRANS group's matrix when there was one; false, storing
// nothing, when the XY record held no point. Shared with the direct
// element readers.
bool store_sref(CellView& view, const ElementValues& v);

// AREF [ELFLAGS] [PLEX] SNAME [STRANS group] COLROW XY of three points:
// the reference point, the point `columns` column steps away and the point
// `rows` row steps away. Expanded column by column into single placements,
// all with the same matrix. A record of another number of points is logged
// ("\n***invalid AREF, it has N points, expected 3\n") and fails the
// element at its start, as does a column or row count outside 1..32767 or
// an array that the file's placement budget refuses (logged by the file).
class ArefRule {
public:
    explicit ArefRule(ReadState* state);
    GdsMatch parse(GdsIterator first, GdsIterator last) const;

private:
    using Records = binary_grammar::Sequence<binary_grammar::ElementHead, SnameRule,
                                             binary_grammar::Optional<StransRule>, ColrowRule, XyRule>;
    ReadState* state;
    Records records;
};

} // namespace TD::Lithoscan
