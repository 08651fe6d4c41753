#pragma once
// Picking the tiles of a layer under a window, as every layer walk does:
// when the window's tile positions (rows tile(y0)..tile(y1) by columns
// tile(x0)..tile(x1), a 64-bit product) are fewer than half the layer's
// tiles, each position is looked up by key; otherwise all tiles are passed
// in key order through `scan_filter` first. Row and column run as ints, so
// a range ending at index 32767 stops there and never wraps.
#include <cstdint>

#include "model/layer.h"
#include "model/tile.h"

namespace TD::Lithoscan {

// f(key, tile) for each tile picked. Looked-up tiles are handed over as
// found; scanned tiles only when scan_filter(key, tile) holds.
template <class Filter, class F>
void for_each_tile_under(const Layer& layer, const Rect& window, Filter&& scan_filter, F&& f)
{
    const int c0 = tile_index(window.x0), c1 = tile_index(window.x1);
    const int r0 = tile_index(window.y0), r1 = tile_index(window.y1);
    const std::int64_t positions = (std::int64_t{r1} - r0 + 1) * (std::int64_t{c1} - c0 + 1);
    if (positions < static_cast<std::int64_t>(layer.tiles.size() / 2)) {
        for (int row = r0; row <= r1; ++row)
            for (int column = c0; column <= c1; ++column) {
                const std::uint32_t key = tile_key_of_indices(column, row);
                const auto found = layer.tiles.find(key);
                if (found != layer.tiles.end())
                    f(key, found->second);
            }
        return;
    }
    for (const auto& [key, tile] : layer.tiles)
        if (scan_filter(key, tile))
            f(key, tile);
}

// A tile-relative rectangle in absolute coordinates.
inline Rect absolute_rect(const util::Rect<unsigned short>& r, const Point& origin)
{
    return {origin.x + r.x0, origin.y + r.y0, origin.x + r.x1, origin.y + r.y1};
}

} // namespace TD::Lithoscan
