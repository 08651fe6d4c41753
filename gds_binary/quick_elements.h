#pragma once
// Direct readers for the element shapes that make up nearly all of a
// stream file: BOUNDARY, PATH, SREF and TEXT with their records in the
// order the format gives, then properties (dropped) and ENDEL.
//
// Each reads its element exactly as the element grammar would when that
// grammar matches (the same values, stored by the same functions, and the
// same stop after ENDEL), but in one pass over records that the file's
// window holds whole. Wherever the grammar might do anything else (another
// record, a length it refuses or reads specially, a record that crosses
// the window or the end, an XY record the grammar would throw on or
// refuse) the reader gives up before storing anything, and the caller runs
// the grammar, which stays the one account of errors and of where reading
// stops.
#include "gds_binary/read_state.h"
#include "gds_binary/record_rules.h"

namespace TD::Lithoscan {

// The element at `first` read and stored into the state's cell view, with
// the stop after its ENDEL; no match (nothing stored, the working values
// possibly overwritten) when the reader gave up. Needs a cell view.
GdsMatch read_quick_element(ReadState& state, GdsIterator first, GdsIterator last);

} // namespace TD::Lithoscan
