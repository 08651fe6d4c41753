#pragma once
// The text walk of a cell hierarchy, Cell::walk_texts, Cell::walk_all_texts
// and Layer::walk_texts: the text counterpart of the shape walk, with the
// same outputs (placed_iterator and layer_iterator compose placements, the
// output's visit(const TextRef&) receives each text in the walk's start
// frame). Always serial; it keeps nothing between calls.
//
// A text is handed on when the position its output carries it to lies in
// the window (right and top edges excluded), whatever cell holds it: a
// placed cell is entered when its texts can reach the window (TextReach),
// not when its shapes' box meets it, so a cell holding only texts, or a
// label outside its cell's shapes, is found. The test is made on the
// carried position itself, so texts of turned or magnified placements are
// exactly those inside the window. walk_all_texts takes every text.
//
// Order: the cell's layers in key order (within a layer the tile visiting
// order, within a tile stored order), then plain placements, then
// transformed ones, depth first.
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>

#include "model/cell.h"
#include "model/offset_iterator.h"
#include "model/subscript_iterator.h"
#include "model/text_reach.h"
#include "model/transform_iterator.h"
#include "model/walk_geometry.h"
#include "model/walk_tiles.h"

namespace TD::Lithoscan {

namespace text_walk {

// How an output carries a point of the current cell into the walk's start
// frame: unchanged, moved, or turned and moved as TransformIterator does.
struct Frame {
    PathOffset offset{0, 0};
    Transform matrix{1, 0, 0, 1};
    bool turned = false;

    util::Point<int> carry(const util::Point<int>& p) const
    {
        return turned ? carried(matrix, p, offset) : moved(p, offset);
    }
};

template <class I>
Frame frame_of(const I&)
{
    return {};
}
template <class I>
Frame frame_of(const OffsetIterator<I>& w)
{
    return {w.offset, {1, 0, 0, 1}, false};
}
template <class I, class M>
Frame frame_of(const TransformIterator<I, M>& w)
{
    return {w.offset, w.matrix, true};
}

inline const Rect whole_plane(INT_MIN, INT_MIN, INT_MAX, INT_MAX);

inline int clamp_to_int(double v)
{
    if (!(v > INT_MIN))
        return INT_MIN;
    return v < INT_MAX ? static_cast<int>(v) : INT_MAX;
}

// The tiles of the current cell that can hold a text the frame carries
// into window: the window taken back through the frame, widened by a
// unit on every side for the rounding (edges included). A carried
// position saturates at the int range, so a lower edge at INT_MIN takes
// every position carried past it: that edge has no limit.
inline Rect frame_window(const Frame& f, const Rect& window)
{
    constexpr double open = std::numeric_limits<double>::infinity();
    auto low = [](int edge, std::int64_t offset) {
        return edge == INT_MIN ? -open : static_cast<double>(edge) - 1 - static_cast<double>(offset);
    };
    auto high = [](int edge, std::int64_t offset) { return static_cast<double>(edge) + 1 - static_cast<double>(offset); };
    const double xs[2] = {low(window.x0, f.offset.x), high(window.x1, f.offset.x)};
    const double ys[2] = {low(window.y0, f.offset.y), high(window.y1, f.offset.y)};
    TextReach b;
    if (!f.turned) {
        b.add(xs[0], ys[0]);
        b.add(xs[1], ys[1]);
    } else {
        const util::Matrix2 inv = util::inverse(f.matrix);
        for (double y : ys)
            for (double x : xs) {
                const util::Point<double> p = inv * util::Point<double>(x, y);
                if (!std::isfinite(p.x) || !std::isfinite(p.y))
                    return whole_plane;
                b.add(p.x, p.y);
            }
    }
    return {clamp_to_int(std::floor(b.x0) - 1), clamp_to_int(std::floor(b.y0) - 1),
            clamp_to_int(std::ceil(b.x1) + 1), clamp_to_int(std::ceil(b.y1) + 1)};
}

// Whether a cell whose output has frame f and whose texts lie in `reach`
// may put a text into window. Each placement level below rounds once
// (by at most half a unit), so the reach is widened by that much.
inline bool may_reach(const Frame& f, const TextReach& reach, const Rect& window)
{
    if (!reach.any)
        return false;
    TextReach b;
    const double xs[2] = {reach.x0, reach.x1};
    const double ys[2] = {reach.y0, reach.y1};
    for (double y : ys)
        for (double x : xs) {
            const util::Point<double> p =
                f.turned ? f.matrix * util::Point<double>(x, y) : util::Point<double>(x, y);
            b.add(p.x + f.offset.x, p.y + f.offset.y);
        }
    if (!std::isfinite(b.x0) || !std::isfinite(b.x1) || !std::isfinite(b.y0) || !std::isfinite(b.y1))
        return true;
    const double slack = 0.5 * (static_cast<double>(reach.levels) + 1) + 1;
    // Positions saturate at the int range, so the box is clamped as well.
    auto clamp = [](double v) { return std::clamp(v, double{INT_MIN}, double{INT_MAX}); };
    return clamp(b.x0 - slack) < window.x1 && clamp(b.x1 + slack) >= window.x0 &&
           clamp(b.y0 - slack) < window.y1 && clamp(b.y1 + slack) >= window.y0;
}

// Calls f(position, text) for each text of the tiles that meet `tiles`
// (a window with its edges included), as the tile picker gives them
// (model/walk_tiles.h).
template <class F>
void for_each_text(const Layer& layer, const Rect& tiles, F&& f)
{
    if (layer.tiles.empty() || tiles.x1 < tiles.x0 || tiles.y1 < tiles.y0)
        return;
    for_each_tile_under(layer, tiles, [&](std::uint32_t key, const Tile& tile, bool) {
        const Point o = tile_origin(key);
        for (const auto& t : tile.texts)
            f(Point(o.x + t.position.x, o.y + t.position.y), t.text);
    });
}

// One cell of the walk. `window` is in the start frame; null takes every
// text.
template <class I>
void walk_cell(const Cell& cell, I it, const Rect* window, const LayerSet& layers, int threshold, unsigned depth,
               TextReachMemo& reach)
{
    const Frame frame = frame_of(it);
    const Rect tiles = window ? frame_window(frame, *window) : whole_plane;
    for (unsigned key : layers) {
        const auto found = cell.layer_map.find(key);
        if (found == cell.layer_map.end())
            continue;
        auto out = layer_iterator(it, key);
        for_each_text(found->second, tiles, [&](const Point& p, const auto& text) {
            if (!window || util::contains(*window, frame.carry(p)))
                out.visit(TextRef(p, text.c_str()));
        });
    }
    if (depth == 0)
        return;
    // The level-of-detail cut of a walk that has one; the export has none,
    // so cells whose box is a point or a line are entered too.
    if (threshold > 0) {
        const Rect b = cell.box();
        if (!(width(b) > threshold) || !(height(b) > threshold))
            return;
    }
    for (const auto& p : cell.instances) {
        if (!p.cell)
            continue;
        const auto placed = placed_iterator(it, p.offset);
        const TextReach& r = reach.of(*p.cell);
        if (!r.any || (window && !may_reach(frame_of(placed), r, *window)))
            continue;
        walk_cell(*p.cell, placed, window, layers, threshold, depth - 1, reach);
    }
    for (const auto& p : cell.transformed_instances) {
        if (!p.cell || !invertible(p.matrix))
            continue;
        const auto placed = placed_iterator(it, p.offset, p.matrix);
        const TextReach& r = reach.of(*p.cell);
        if (!r.any || (window && !may_reach(frame_of(placed), r, *window)))
            continue;
        walk_cell(*p.cell, placed, window, layers, threshold, depth - 1, reach);
    }
}

} // namespace text_walk

template <class I>
void Layer::walk_texts(I it, const Rect& window) const
{
    // Half-open: the tiles are chosen with the edges, the texts without.
    text_walk::for_each_text(*this, window, [&](const Point& p, const auto& text) {
        if (util::contains(window, p))
            it.visit(TextRef(p, text.c_str()));
    });
}

template <class I>
void Cell::walk_texts(I it, const Rect& window, const LayerSet& layers, int threshold, unsigned depth) const
{
    if (layers.empty())
        return;
    TextReachMemo reach;
    text_walk::walk_cell(*this, it, &window, layers, threshold, depth, reach);
}

template <class I>
void Cell::walk_all_texts(I it, const LayerSet& layers, unsigned depth) const
{
    if (layers.empty())
        return;
    TextReachMemo reach;
    text_walk::walk_cell(*this, it, nullptr, layers, 0, depth, reach);
}

} // namespace TD::Lithoscan
