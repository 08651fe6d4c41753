#pragma once
// The hierarchy walks of the single-layer preview, the texts and the frames
// of placed cells. Each has its own rules where it differs from the
// multi-layer level-of-detail walk (model/walk.h); the placement step is
// the shared one (placement_steps.h), so offsets and matrices compose the
// same way everywhere.
//
// - draw_layer_rects / draw_layer_polygons: one layer key; a cell's
//   placements are entered only when the cell is wider and higher than c,
//   a smaller one marks its box on the layer when the cells below hold it;
//   no speed preference, no culling, no threads.
// - draw_texts: a layer set; the same entry rule; no threads.
// - draw_outlines: frames every placement that meets the window and goes
//   below one whose placed box is larger than c both ways, down to depth;
//   a cell whose average area per placement is below c^2 is left alone.
//   At the top, with a budget of 2 or more and 50 or more placements, the
//   placements are split over eight interleaved pool items.
//
// The layer and text walks do not enter a placed cell that holds none of
// their keys at any depth (holds_any): it would give them nothing.
//
// c is the int threshold of 4 pixels; every size test is made in the
// current cell's own frame, never scaled by a magnification above it.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "model/cell.h"
#include "model/walk_marks.h"
#include "model/walk_placement.h"
#include "render/draw_outputs.h"
#include "render/layer_walks.h"
#include "render/placement_steps.h"
#include "util/clip.h"
#include "util/thread_pool.h"

namespace TD::Lithoscan {

// Whether a cell's placements are entered by the preview and text walks.
inline bool larger_than_threshold(const Cell& cell, int c)
{
    const Rect b = cell.box();
    return width(b) > c && height(b) > c;
}

// Whether the cells below `cell` hold the layer of key.
inline bool held_below(const Cell& cell, unsigned key)
{
    const std::vector<unsigned>& keys = cell.placed_layers();
    return std::binary_search(keys.begin(), keys.end(), key);
}

// One layer key through the hierarchy, `step` drawing the layer of each
// cell reached (the rectangles or the polygons). A cell too small to enter
// marks its box when the cells below hold the layer and `mark_small` is
// set (the rectangle walk, so that the mark is made once).
template <class I, class Step>
void draw_one_layer(const Cell& cell, I it, const Rect& window, unsigned key, int c, unsigned depth, bool mark_small,
                    Step step)
{
    const auto found = cell.layer_map.find(key);
    if (found != cell.layer_map.end())
        step(found->second, it, window, c);
    if (depth == 0 || (cell.instances.empty() && cell.transformed_instances.empty()))
        return;
    if (!larger_than_threshold(cell, c)) {
        if (mark_small && util::meet(cell.box(), window) && held_below(cell, key))
            mark_left_out(it, cell.box());
        return;
    }
    const std::array<unsigned, 1> keys{key};
    HeldKeys<std::array<unsigned, 1>> holds(keys);
    for_each_placement_in_window(cell, it, window, [&](const auto&, const Cell& child, auto child_it, const Rect& w, const Rect&) {
        if (holds(child))
            draw_one_layer(child, child_it, w, key, c, depth - 1, mark_small, step);
    });
}

template <class I>
void draw_layer_rects(const Cell& cell, I it, const Rect& window, unsigned key, int c, unsigned depth)
{
    draw_one_layer(cell, it, window, key, c, depth, true,
                   [](const Layer& l, auto out, const Rect& w, int t) { draw_rects(l, out, w, t); });
}

template <class I>
void draw_layer_polygons(const Cell& cell, I it, const Rect& window, unsigned key, int c, unsigned depth)
{
    draw_one_layer(cell, it, window, key, c, depth, false,
                   [](const Layer& l, auto out, const Rect& w, int t) { draw_polygons(l, out, w, t); });
}

template <class I>
void draw_texts(const Cell& cell, I it, const Rect& window, const LayerSet& layers, int c, unsigned depth)
{
    if (layers.empty())
        return;
    for (unsigned key : layers) {
        const auto found = cell.layer_map.find(key);
        if (found != cell.layer_map.end())
            draw_texts(found->second, layer_iterator(it, key), window);
    }
    if (depth == 0 || !larger_than_threshold(cell, c))
        return;
    HeldKeys<LayerSet> holds(layers);
    for_each_placement_in_window(cell, it, window, [&](const auto&, const Cell& child, auto child_it, const Rect& w, const Rect&) {
        if (holds(child))
            draw_texts(child, child_it, w, layers, c, depth - 1);
    });
}

// Outline walk constants: the placement count from which the top cell's
// frames become pool items, and the number (and stride) of those items.
inline constexpr std::size_t outline_item_placements = 50;
inline constexpr unsigned outline_items = 8;

// The density test of the frame walk: c^2 > (w x h) / n, all exact in
// floating point (c^2 and w x h may pass 64 bits' comfort, never long
// double's range).
inline bool too_dense_for_frames(const Cell& cell, int c)
{
    const std::size_t n = cell.instances.size() + cell.transformed_instances.size();
    const Rect b = cell.box();
    const long double cc = static_cast<long double>(c) * c;
    return cc > static_cast<long double>(width(b)) * height(b) / static_cast<long double>(n);
}

template <class I>
void draw_outlines(const Cell& cell, I it, const Rect& window, int c, unsigned depth, unsigned budget);

// The frames of placements start, start + stride, ... of both lists, and
// below them down to depth; the body of a frame pool item and of the inline
// loop.
template <class I>
void draw_outline_slice(const Cell& cell, I it, const Rect& window, int c, unsigned depth, std::size_t start,
                        std::size_t stride)
{
    for_each_placement_in_window(
        cell, it, window,
        [&](const auto& p, const Cell& child, auto child_it, const Rect& w, const Rect& placed) {
            put_outline(it, p);
            if (depth != 0 && c < width(placed) && c < height(placed))
                draw_outlines(child, child_it, w, c, depth - 1, 1);
        },
        start, stride);
}

template <class I>
void draw_outlines(const Cell& cell, I it, const Rect& window, int c, unsigned depth, unsigned budget)
{
    const std::size_t n = cell.instances.size() + cell.transformed_instances.size();
    if (n == 0 || too_dense_for_frames(cell, c))
        return;
    if (budget < 2 || n < outline_item_placements) {
        draw_outline_slice(cell, it, window, c, depth, 0, 1);
        return;
    }
    // A plain local pool: its destructor waits for every item and rethrows
    // the first item's error to this thread.
    util::ThreadPool pool(budget);
    for (unsigned k = 0; k < outline_items; ++k)
        pool.add([&cell, it, &window, c, depth, k] { draw_outline_slice(cell, it, window, c, depth, k, outline_items); });
    pool.run();
}

} // namespace TD::Lithoscan
