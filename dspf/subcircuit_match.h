#pragma once
// What to tell a user whose cell has no subcircuit in a DSPF document.
#include <string>

namespace TD::Lithoscan {

class Dspf;

// Empty when `dspf` has the subcircuit named like `cell` (as find_cell
// matches), or when no cell is named and the file has subcircuits. Else one
// line: "the file has no subcircuit" for a document without any, or
// "no subcircuit named <cell>; the file has <names>" listing the file's
// subcircuits in file order (the first eight, then how many more).
std::string subcircuit_mismatch(const Dspf& dspf, const std::string& cell);

} // namespace TD::Lithoscan
