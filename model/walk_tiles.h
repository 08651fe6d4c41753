#pragma once
// Which tiles of a layer a walk visits under a window, shared by every walk
// that picks tiles (the level-of-detail walk and the selection walks).
//
// The window's tile columns and rows give N = rows x columns positions, a
// product formed in 64 bits. While N is less than half the layer's tile
// count (halved, truncated) each position is looked up by key, row by row
// from the lowest row, and a tile found is not tested against the window;
// otherwise every tile is passed in ascending unsigned key order and tiles
// whose box does not meet the window are left out. Either way a tile whose
// box has zero width or height is left out. A window over the whole plane
// thus takes the pass over the layer's tiles, never 2^32 lookups.
#include <cstdint>

#include "model/layer.h"
#include "util/geometry.h"

namespace TD::Lithoscan {

// A tile-relative rectangle moved by its tile's origin. The sums stay in
// the int range: the largest origin plus 65535 is INT_MAX.
inline Rect tile_rect(const util::Rect<unsigned short>& r, const Point& origin)
{
    return {origin.x + r.x0, origin.y + r.y0, origin.x + r.x1, origin.y + r.y1};
}

// Calls f(key, tile, by_range) for each tile the walk visits under window;
// by_range is true when the tiles come from the position lookups.
template <class F>
void for_each_tile_under(const Layer& layer, const Rect& window, F&& f)
{
    const int tx0 = tile_index(window.x0), tx1 = tile_index(window.x1);
    const int ty0 = tile_index(window.y0), ty1 = tile_index(window.y1);
    const std::int64_t positions = (std::int64_t{ty1} - ty0 + 1) * (std::int64_t{tx1} - tx0 + 1);

    if (positions < static_cast<std::int64_t>(layer.tiles.size() / 2)) {
        for (int row = ty0; row <= ty1; ++row)
            for (int column = tx0; column <= tx1; ++column) {
                const std::uint32_t key = tile_key_of_indices(column, row);
                const auto found = layer.tiles.find(key);
                if (found == layer.tiles.end() || is_empty_box(found->second.bbox))
                    continue;
                f(key, found->second, true);
            }
        return;
    }
    for (const auto& [key, tile] : layer.tiles) {
        if (is_empty_box(tile.bbox) || !util::meet(tile.bbox, window))
            continue;
        f(key, tile, false);
    }
}

} // namespace TD::Lithoscan
