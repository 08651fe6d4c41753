#include "model/text_reach.h"

#include <algorithm>

namespace TD::Lithoscan {

namespace {

// The placed cell's reach carried into the placing cell: its four corners
// through the matrix, plus the offset.
void add_placed(TextReach& r, const TextReach& placed, const util::Point<int>& o, const util::Matrix2* m)
{
    const double xs[2] = {placed.x0, placed.x1};
    const double ys[2] = {placed.y0, placed.y1};
    for (double y : ys)
        for (double x : xs) {
            const util::Point<double> p = m ? *m * util::Point<double>(x, y) : util::Point<double>(x, y);
            r.add(p.x + o.x, p.y + o.y);
        }
    r.levels = std::max(r.levels, placed.levels + 1);
}

} // namespace

void TextReach::add(double x, double y)
{
    if (!any) {
        x0 = x1 = x;
        y0 = y1 = y;
        any = true;
        return;
    }
    x0 = std::min(x0, x);
    x1 = std::max(x1, x);
    y0 = std::min(y0, y);
    y1 = std::max(y1, y);
}

const TextReach& TextReachMemo::of(const Cell& cell)
{
    // The entry exists (as "no text") while the cell's placements are
    // measured, so a cycle, were there one, would end here.
    const auto [entry, inserted] = known_.try_emplace(&cell);
    if (!inserted)
        return entry->second;
    // A reference survives rehashing, an iterator does not.
    TextReach& slot = entry->second;
    TextReach r;
    for (const auto& [key, layer] : cell.layer_map)
        for (const auto& [tile_key, tile] : layer.tiles) {
            const Point o = tile_origin(tile_key);
            for (const auto& t : tile.texts)
                r.add(static_cast<double>(o.x) + t.position.x, static_cast<double>(o.y) + t.position.y);
        }
    for (const auto& p : cell.instances)
        if (p.cell)
            if (const TextReach& placed = of(*p.cell); placed.any)
                add_placed(r, placed, p.offset, nullptr);
    for (const auto& p : cell.transformed_instances)
        if (p.cell)
            if (const TextReach& placed = of(*p.cell); placed.any)
                add_placed(r, placed, p.offset, &p.matrix);
    slot = r;
    return slot;
}

} // namespace TD::Lithoscan
