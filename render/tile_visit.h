#pragma once
// The tiles the text walk picks under a window. As for shapes
// (model/walk_tiles.h), the window's tile positions (a 64-bit product) are
// looked up one by one while they are fewer than half the layer's tiles,
// else all tiles are passed in key order; but tiles are never left out for
// their box, which holds no text (a tile of texts only has none): a scanned
// tile is kept when its full 65536-unit square meets the window. Rows and
// columns run as ints, so a range ending at index 32767 stops there.
#include <algorithm>
#include <cstdint>

#include "model/layer.h"
#include "model/tile.h"

namespace TD::Lithoscan {

// f(key, tile) for each tile picked.
template <class F>
void for_each_text_tile_under(const Layer& layer, const Rect& window, F&& f)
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
    for (const auto& [key, tile] : layer.tiles) {
        // The square's far sides may lie at 2^31: compared in 64 bits.
        const Point o = tile_origin(key);
        if (std::max<std::int64_t>(o.x, window.x0) < std::min<std::int64_t>(std::int64_t{o.x} + 65536, window.x1) &&
            std::max<std::int64_t>(o.y, window.y0) < std::min<std::int64_t>(std::int64_t{o.y} + 65536, window.y1))
            f(key, tile);
    }
}

} // namespace TD::Lithoscan
