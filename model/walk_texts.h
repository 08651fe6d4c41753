#pragma once
// The text walk of a cell hierarchy, Cell::walk_texts and
// Layer::walk_texts: the text counterpart of the shape walk, with the same
// outputs (placed_iterator and layer_iterator compose placements, the
// output's visit(const TextRef&) receives each text in the walk's start
// frame). Always serial; it keeps nothing between calls.
//
// Order: the cell's layers in key order (within a layer the tile visiting
// order, within a tile stored order), then plain placements, then
// transformed ones, depth first.
#include <cstdint>

#include "model/cell.h"
#include "model/offset_iterator.h"
#include "model/subscript_iterator.h"
#include "model/transform_iterator.h"
#include "model/walk_geometry.h"

namespace TD::Lithoscan {

template <class I>
void Layer::walk_texts(I it, const Rect& window) const
{
    if (tiles.empty())
        return;
    auto visit_texts = [&](std::uint32_t key, const Tile& tile) {
        const Point o = tile_origin(key);
        for (const auto& t : tile.texts) {
            const Point p(o.x + t.position.x, o.y + t.position.y);
            if (util::contains(window, p))
                it.visit(TextRef(p, t.text.c_str()));
        }
    };

    // Not for_each_tile_under: a tile holding only texts has a box of a
    // point or a line, which that walk passes over, so tiles are chosen by
    // their squares here.
    const int c0 = tile_index(window.x0), c1 = tile_index(window.x1);
    const int r0 = tile_index(window.y0), r1 = tile_index(window.y1);
    // 64-bit, so a window over the whole plane cannot wrap to a small count.
    const std::int64_t positions = (std::int64_t{r1} - r0 + 1) * (std::int64_t{c1} - c0 + 1);
    if (positions < static_cast<std::int64_t>(tiles.size() / 2)) {
        for (int row = r0; row <= r1; ++row)
            for (int column = c0; column <= c1; ++column) {
                const std::uint32_t key = tile_key_of_indices(column, row);
                const auto found = tiles.find(key);
                if (found != tiles.end())
                    visit_texts(key, found->second);
            }
        return;
    }
    for (const auto& [key, tile] : tiles) {
        const Point o = tile_origin(key);
        // The square of the last row or column ends at the int range.
        const Rect square(o.x, o.y, add_saturated(o.x, tile_size.x), add_saturated(o.y, tile_size.y));
        if (util::meet(square, window))
            visit_texts(key, tile);
    }
}

template <class I>
void Cell::walk_texts(I it, const Rect& window, const LayerSet& layers, int threshold, unsigned depth) const
{
    if (layers.empty())
        return;
    for (unsigned key : layers) {
        const auto found = layer_map.find(key);
        if (found != layer_map.end())
            found->second.walk_texts(layer_iterator(it, key), window);
    }
    if (depth == 0)
        return;
    const Rect b = box();
    if (!(width(b) > threshold) || !(height(b) > threshold))
        return;
    for (const auto& p : instances) {
        if (!p.cell || !util::meet(moved(p.cell->box(), p.offset), window))
            continue;
        p.cell->walk_texts(placed_iterator(it, p.offset), moved_back(window, p.offset), layers, threshold,
                           depth - 1);
    }
    for (const auto& p : transformed_instances) {
        if (!p.cell || !util::meet(moved(transformed_bounds(p.matrix, p.cell->box()), p.offset), window))
            continue;
        if (!invertible(p.matrix))
            continue;
        p.cell->walk_texts(placed_iterator(it, p.offset, p.matrix), window_through_inverse(window, p.offset, p.matrix),
                           layers, threshold, depth - 1);
    }
}

} // namespace TD::Lithoscan
