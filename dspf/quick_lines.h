#pragma once
// Direct readers for the line shapes that make up nearly all of an
// extracted DSPF file: capacitor, resistor and pin lines.
//
// Each reads a line exactly as its grammar in the net or subcircuit rule
// would when that grammar matches (the same record, values, names stored
// in the same order, and stop), but in one pass over the bytes. It reads
// only at a line that begins with its keyword or letter, as the first of
// the grammars tried there would; wherever the grammar might fail it gives
// up without having stored anything, and the caller runs the grammar, which
// stays the one account of errors and of where reading stops.
#include "dspf/line_rules.h"
#include "dspf/records.h"

namespace TD::Lithoscan {

// Where the skipped-lines rule, starting a line at `pos`, would start the
// line after the comment, device ("X" instance lines included) and empty
// lines from `pos` on: each passed over with its line feed, in one search
// for that line feed. `pos` itself when none begins there. Lines of spaces
// and a last line without a line feed are left to the rule, which, run
// from the stop, then goes on exactly as it would have from `pos`.
const char* past_whole_skipped_lines(const char* pos, const char* last);

// Reads the lines of one net block or subcircuit body; `nodes` gives the
// header characters node names are read with, `pool` stores the names.
// Each reader gives the stop after the line, or null when it gave up.
struct DspfQuickLines {
    DspfNodeNameRule nodes;
    DspfNamePool* pool = nullptr;

    explicit DspfQuickLines(DspfNamePool* pool_) : pool(pool_) {}

    // "C" name node node value [blanks]; at a byte 'C'.
    const char* capacitor(const char* pos, const char* last, DspfCap& cap) const;
    // "R" name node node value [annotations] ... line feed; at a byte 'R'.
    const char* resistor(const char* pos, const char* last, DspfRes& res) const;
    // "*|P (", "*|I (" and "*|S (" lines, at "*|P", "*|I" and "*|S".
    const char* pin(const char* pos, const char* last, DspfPin& pin) const;
    const char* inst_pin(const char* pos, const char* last, DspfInstPin& pin) const;
    const char* sub_node(const char* pos, const char* last, DspfSPin& pin) const;

private:
    // After the 3-byte `keyword`, blanks, "(" and blanks: where the pin's
    // name begins, and in `name_end` where it ends; null without them.
    const char* pin_name(const char* pos, const char* last, const char* keyword, const char*& name_end) const;
    // When the line read to `stop` (not null), stores the name into
    // `target`; gives `stop`.
    const char* keep_name(const char* stop, DspfName& target, const char* name, const char* name_end) const;
};

} // namespace TD::Lithoscan
