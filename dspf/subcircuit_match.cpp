#include "dspf/subcircuit_match.h"

#include "dspf/dspf.h"

namespace TD::Lithoscan {

std::string subcircuit_mismatch(const Dspf& dspf, const std::string& cell)
{
    if (dspf.cells.empty())
        return "the file has no subcircuit";
    if (cell.empty() || dspf.find_cell(cell))
        return {};
    // A long list would not fit the tab's label: the first names tell
    // the user which design the file belongs to.
    constexpr std::size_t listed = 8;
    std::string names;
    for (std::size_t i = 0; i < dspf.cells.size() && i < listed; ++i)
        names += (i ? ", " : "") + std::string(dspf.cells[i].name.view());
    if (dspf.cells.size() > listed)
        names += " and " + std::to_string(dspf.cells.size() - listed) + " more";
    return "no subcircuit named " + cell + "; the file has " + names;
}

} // namespace TD::Lithoscan
