/*
 * Marks the placements to walk with the whole budget, then cuts the rest, in list order, into runs
 * of about equal weight, one per work item.
 */
#include "model/walk_shares.h"

namespace TD::Lithoscan {

std::vector<DueRun> share_placements(std::vector<DuePlacement>& due, std::uint64_t total, unsigned budget)
{
    std::vector<DueRun> runs;
    if (due.empty())
        return runs;
    if (budget < 2) {
        runs.push_back(DueRun{0, due.size()});
        return runs;
    }
    // Example: total 100000 and budget 4 give a limit of 50000; a placement weighing 60000 is
    // marked, and 40000 is left to share.
    const std::uint64_t limit = whole_budget_limit(total, budget);
    std::uint64_t rest = total;
    for (DuePlacement& d : due) {
        d.whole_budget = d.weight > limit;
        if (d.whole_budget)
            rest = rest > d.weight ? rest - d.weight : 0; // a saturated total
    }
    const unsigned pieces = rest < walk_share_shapes ? 1 : budget;
    const long double step = static_cast<long double>(rest) / pieces;
    long double walked = 0;
    std::size_t begin = 0;
    bool any = false; // a placement for a work item since begin
    for (std::size_t i = 0; i < due.size(); ++i) {
        if (due[i].whole_budget)
            continue;
        any = true;
        walked += static_cast<long double>(due[i].weight);
        // A run closes when the walked weight reaches the next multiple of step; the last run is
        // left to the tail, so there are at most pieces runs.
        if (runs.size() + 1 < pieces && walked >= step * static_cast<long double>(runs.size() + 1)) {
            runs.push_back(DueRun{begin, i + 1});
            begin = i + 1;
            any = false;
        }
    }
    // A tail holding only marked placements makes no run.
    if (any)
        runs.push_back(DueRun{begin, due.size()});
    return runs;
}

} // namespace TD::Lithoscan
