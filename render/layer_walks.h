#pragma once
// The layer steps of the single-layer preview walk and of the text walk.
// Both are simpler than the multi-layer level-of-detail walk: no running
// sums, no early stops, and their own size rules with an int threshold c
// (compared as a signed, exact value).
//
// Single layer (draw_rects, draw_polygons): a layer no larger than c both
// ways is one box (for a layer of polygons alone, its mark); a tile no larger than
// c both ways is its box, whether or not it holds rectangles; crossing and
// tile rectangles are drawn whatever their size when they meet the window.
//
// Texts (draw_texts): a tile is picked by its full 65536-unit square, not
// its box (model/walk_tiles.h); a text is kept when its anchor lies in the
// half-open window.
//
// All tests are made on the stored coordinates, in the layer's own frame;
// the output moves or maps what passes.
#include <cstdint>

#include "model/layer.h"
#include "model/walk_geometry.h"
#include "model/walk_marks.h"
#include "model/walk_polygons.h"
#include "render/draw_outputs.h"
#include "model/walk_tiles.h"
#include "util/clip.h"

namespace TD::Lithoscan {

template <class I>
void draw_rects(const Layer& layer, I it, const Rect& window, int c)
{
    if (layer.tiles.empty() && layer.rects.empty())
        return;
    const Rect b = layer.box();
    if (!util::meet(b, window))
        return;
    if (width(b) <= c && height(b) <= c) {
        it.visit(b);
        return;
    }
    for (const Rect& r : layer.rects)
        if (util::meet(r, window))
            it.visit(r);
    // Tiles without a box are left out; looked-up tiles are not tested
    // against the window.
    for_each_shape_tile_under(layer, window, [&](std::uint32_t key, const Tile& t, bool) {
        if (width(t.bbox) <= c && height(t.bbox) <= c) {
            it.visit(t.bbox);
            return;
        }
        const Point o = tile_origin(key);
        for (const auto& r : t.rects) {
            const Rect a = tile_rect(r, o);
            if (util::meet(a, window))
                it.visit(a);
        }
    });
}

template <class I>
void draw_polygons(const Layer& layer, I it, const Rect& window, int c)
{
    if (layer.polygons.empty())
        return;
    const Rect b = layer.box();
    if (!util::meet(b, window))
        return;
    // Too small to show in full: the rectangle step drew the layer's box
    // when it has rectangles too; a layer of polygons alone is marked by
    // the same box.
    if (width(b) <= c && height(b) <= c) {
        if (layer.tiles.empty() && layer.rects.empty())
            mark_left_out(it, b);
        return;
    }
    Poly scratch; // tested in place, copied once when handed on (model/walk_polygons.h)
    for (const PolygonRef stored : layer.polygons)
        if (meets_window(stored, stored.bounding_box(), window, scratch))
            visit_stored(it, stored, scratch);
}

template <class I>
void draw_texts(const Layer& layer, I it, const Rect& window)
{
    if (layer.tiles.empty())
        return;
    for_each_tile_under(layer, window, [&](std::uint32_t key, const Tile& t, bool) {
        const Point o = tile_origin(key);
        for (const auto& text : t.texts) {
            const Point p(o.x + text.position.x, o.y + text.position.y);
            if (util::contains(window, p))
                put_text(it, TextRef(p, text.text.c_str()));
        }
    });
}

} // namespace TD::Lithoscan
