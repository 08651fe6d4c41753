#pragma once
// Which tiles of a layer a walk visits under a window: the one tile picker
// of every walk (the level-of-detail walk, the selection walks, the text
// walk and the renderer's single-layer and text steps).
//
// A tile is picked when its column and row lie between those of the
// window's lower-left and upper-right corners, both included: its 65536-unit
// square meets the window with all edges taken as inside. A window ending
// exactly on a tile edge thus picks the tile beyond it: the shape walks
// have always looked that tile up by position (see
// for_each_shape_tile_under), and the text steps test each text against
// their half-open window afterwards.
//
// The window's tile columns and rows give N = rows x columns positions, a
// product formed in 64 bits. While N is less than half the layer's tile
// count (halved, truncated) each position is looked up by key, row by row
// from the lowest row; otherwise every tile is passed in ascending unsigned
// key order and those outside the columns and rows are left out. Both give
// the same tiles; a window over the whole plane thus takes the pass over
// the layer's tiles, never 2^32 lookups.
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

// Calls f(key, tile, by_range) for each tile picked under window; by_range
// is true when the tiles come from the position lookups.
template <class F>
void for_each_tile_under(const Layer& layer, const Rect& window, F&& f)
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
                    f(key, found->second, true);
            }
        return;
    }
    for (const auto& [key, tile] : layer.tiles) {
        const int column = tile_column(key), row = tile_row(key);
        if (c0 <= column && column <= c1 && r0 <= row && row <= r1)
            f(key, tile, false);
    }
}

// The picked tiles that can hold a shape meeting window: a tile whose box
// has zero width or height holds none (its rectangles have no area, its
// texts are no shapes). A tile from the pass over all tiles must also have
// a box that meets the window; a looked-up tile is not tested, so a small
// one goes over as its box even where that lies outside the window, as the
// walks' rules give it.
template <class F>
void for_each_shape_tile_under(const Layer& layer, const Rect& window, F&& f)
{
    for_each_tile_under(layer, window, [&](std::uint32_t key, const Tile& tile, bool by_range) {
        if (is_empty_box(tile.bbox) || (!by_range && !util::meet(tile.bbox, window)))
            return;
        f(key, tile, by_range);
    });
}

} // namespace TD::Lithoscan
