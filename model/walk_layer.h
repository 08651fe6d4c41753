#pragma once
// The level-of-detail walk of one layer, Layer::for_each_shape.
//
// Hands to it.visit the layer's rectangles and polygons that meet the
// window, simplified by the threshold t: a layer smaller than t in both
// directions (strict) or a tile not larger than t (not strict) goes over as
// its box; shapes not wider or higher than t/4 are skipped; and while the
// layer's own width plus height S0 is below 20t, a pass stops once the sizes
// it handed over add up to 5 (polygons), 10 (crossing rectangles) or 15
// (tile rectangles, summed over all tiles) times S0. Texts are never
// handed over. Tests run on the stored coordinates against the window in
// the layer's own frame; the iterator moves shapes wherever it likes.
//
// What the size rules leave out (shapes not wider or higher than t/4) is
// marked for outputs that want it (model/walk_marks.h); the stop rules
// leave the rest of a list unmarked, as the layer already shows ink there.
// Those outputs are also told when a layer or tile goes over as its box or
// a stop rule ends a list (note_coarse): a walk with none of this, and no
// mark, hands over the same with any smaller threshold.
//
// Sizes, sums and products are exact 64-bit values; the tile count of the
// window is a 64-bit product, so a window over the whole plane takes the
// pass over the layer's tiles instead of 2^32 lookups.
#include <cstdint>

#include "model/layer.h"
#include "model/walk_geometry.h"
#include "model/walk_marks.h"
#include "model/walk_polygons.h"
#include "model/walk_tiles.h"
#include "util/clip.h"

namespace TD::Lithoscan {

template <class I>
void Layer::for_each_shape(I it, const Rect& window, unsigned t) const
{
    const Rect b = box();
    const std::int64_t s0 = width(b) + height(b);
    std::int64_t sum = 0;
    if (!util::meet(b, window))
        return;

    const std::int64_t whole = t;
    if (width(b) < whole && height(b) < whole && (!polygons.empty() || !rects.empty())) {
        note_coarse(it);
        it.visit(b);
        return;
    }
    const std::int64_t quarter = t / 4;
    const bool may_stop = s0 < 20 * whole;
    LeftOutShapes<I> left_out(it, window, quarter);

    // Polygons are tested in place in the store; the one handed on is
    // copied once, into this scratch polygon (model/walk_polygons.h).
    Poly scratch(std::size_t{0}); // no storage until a polygon needs it
    for (const PolygonRef stored : polygons) {
        const Rect pb = stored.bounding_box();
        if (!(width(pb) > quarter || height(pb) > quarter)) {
            left_out.add(pb);
            continue;
        }
        if (!meets_window(stored, pb, window, scratch))
            continue;
        visit_stored(it, stored, scratch);
        sum += width(pb) + height(pb);
        if (may_stop && s0 * 5 < sum) {
            note_coarse(it);
            break;
        }
    }

    for (const Rect& r : rects) {
        if (!util::meet(r, window))
            continue;
        if (!(width(r) > quarter || height(r) > quarter)) {
            left_out.add_in_window(r);
            continue;
        }
        it.visit(r);
        sum += width(r) + height(r);
        if (may_stop && s0 * 10 < sum) {
            note_coarse(it);
            break;
        }
    }

    auto small_tile = [whole](const Tile& tile) {
        return height(tile.bbox) <= whole && width(tile.bbox) <= whole && !tile.rects.empty();
    };
    auto large_enough = [quarter](const util::Rect<unsigned short>& r) {
        // Tile rectangles are measured as 16-bit differences.
        return static_cast<unsigned short>(r.y1 - r.y0) > quarter || static_cast<unsigned short>(r.x1 - r.x0) > quarter;
    };
    // Position lookups keep no sum and have no stop rule; over all tiles the
    // sum carries on from tile to tile, so past the limit each further tile
    // gives at most one rectangle.
    for_each_shape_tile_under(*this, window, [&](std::uint32_t key, const Tile& tile, bool by_range) {
        if (small_tile(tile)) {
            note_coarse(it);
            it.visit(tile.bbox);
            return;
        }
        const Point o = tile_origin(key);
        // At a full view every tile lies in the window: the left-out
        // rectangles then skip the window test.
        const bool tile_in_window = window.x0 <= tile.bbox.x0 && tile.bbox.x1 <= window.x1 &&
                                    window.y0 <= tile.bbox.y0 && tile.bbox.y1 <= window.y1;
        for (const auto& r : tile.rects) {
            if (!large_enough(r)) {
                if (tile_in_window)
                    left_out.add_in_window(tile_rect(r, o));
                else
                    left_out.add(tile_rect(r, o));
                continue;
            }
            const Rect a = tile_rect(r, o);
            if (!util::meet(a, window))
                continue;
            it.visit(a);
            if (by_range)
                continue;
            sum += width(a) + height(a);
            if (may_stop && s0 * 15 < sum) {
                note_coarse(it);
                break;
            }
        }
    });
    left_out.flush();
}

} // namespace TD::Lithoscan
