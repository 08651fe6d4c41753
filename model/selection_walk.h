#pragma once
// The selection walks: for one layer key, the rectangles and polygons of a
// cell and of the cells it places, down to a number of placement levels,
// that meet a window in the cell's own coordinates, each delivered mapped
// into the frame of the cell where the walk began, into a bounded list.
// Shape selection runs them per visible layer over the selection rectangle;
// the 3-D export over its export rectangle with a threshold of 0.
//
// These walks keep their own rules, apart from the level-of-detail walk
// (model/walk.h), with which they share the step into a placement
// (enter_placement) and the choice of tiles (for_each_shape_tile_under):
// - the size threshold (database units of the starting cell, passed down
//   unchanged, also through magnifying placements; 0 switches it off) acts
//   only on whole things: a layer, or a tile, not larger than it in either
//   direction is delivered as its box by the rectangle walk and gives
//   nothing in the polygon walk; a cell not larger than it in both
//   directions is not entered below. Single shapes have no size test.
// - Meeting is strict: shapes that only touch the window along an edge or
//   at a corner are not delivered; polygons meet by util::overlaps.
// - Order: the cell's own shapes, then depth first below each plain
//   placement, then below each transformed one, in stored order.
//
// The handle is a SelectionInserter* at the starting cell and, below a
// placement, one OffsetIterator or TransformIterator around that pointer:
// offsets add up, offsets below a matrix N are turned by N (a + N(o)) and
// matrices multiply (N.M), so each shape is mapped once. A rectangle below
// a matrix arrives as its four-vertex box in `boxes`.
//
// GUI thread only; no threads, no locks of their own (the cell box is
// computed under the cell's mutex). The walks stop only by the list's
// SelectionFull when it is full.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <vector>

#include "model/cell.h"
#include "model/walk_placement.h"
#include "model/walk_tiles.h"
#include "util/clip.h"

namespace TD::Lithoscan {

// What a full SelectionInserter throws to end the walks: `kind` is the
// shape that did not fit, 1 for a rectangle, 2 for a box, 3 for a polygon.
// Callers catch it to report the limit; it is no fault.
class SelectionFull : public std::exception {
public:
    explicit SelectionFull(int kind_) : kind(kind_) {}
    const char* what() const noexcept override { return "the selection list is full"; }

    int kind;
};

// The bounded output list of a pair of selection walks (rectangles first,
// then polygons), owned by the caller. The three lists together never hold
// more than `limit` shapes: an insertion into a full list appends nothing
// and throws SelectionFull, so the lists keep the first `limit` shapes in
// delivery order.
class SelectionInserter {
public:
    std::vector<Rect> rects;
    std::vector<util::Polygon<int, 4>> boxes;
    std::vector<Poly> polygons;
    std::uint32_t limit;

    explicit SelectionInserter(std::uint32_t limit_) : limit(limit_) {}

    void insert(const Rect& r);
    void insert(const util::Polygon<int, 4>& b);
    void insert(const Poly& p);

    // Shapes held in the three lists together.
    std::size_t size() const { return rects.size() + boxes.size() + polygons.size(); }

private:
    bool full() const { return size() >= limit; }
};

// The shape limit from a count the user typed: a negative count is 0 (no
// shape), never the huge unsigned value its bits would give.
constexpr std::uint32_t selection_limit(int typed) { return typed < 0 ? 0u : static_cast<std::uint32_t>(typed); }

template <class H>
void Layer::for_each_rect(H h, const Rect& window, int threshold) const
{
    if (tiles.empty() && rects.empty())
        return;
    const Rect b = box();
    if (!util::meet(b, window))
        return;
    const std::int64_t t = threshold;
    if (width(b) <= t && height(b) <= t) {
        deliver(h, b);
        return;
    }
    for (const Rect& r : rects)
        if (util::meet(r, window))
            deliver(h, r);
    // A small tile goes over as its box, in position lookups even when the
    // box itself lies outside the window.
    for_each_shape_tile_under(*this, window, [&](std::uint32_t key, const Tile& tile, bool) {
        if (width(tile.bbox) <= t && height(tile.bbox) <= t) {
            deliver(h, tile.bbox);
            return;
        }
        const Point o = tile_origin(key);
        for (const auto& r : tile.rects) {
            const Rect a = tile_rect(r, o);
            if (util::meet(a, window))
                deliver(h, a);
        }
    });
}

template <class H>
void Layer::for_each_polygon(H h, const Rect& window, int threshold) const
{
    if (polygons.empty())
        return;
    const Rect b = box();
    if (!util::meet(b, window))
        return;
    // A layer this small is stood for by the box the rectangle walk gives.
    const std::int64_t t = threshold;
    if (width(b) <= t && height(b) <= t)
        return;
    Poly p;  // one buffer for every candidate (see PolygonList)
    for (const PolygonRef stored : polygons) {
        stored.copy_to(p);
        if (util::overlaps(p, window))
            deliver(h, p);
    }
}

// The cell walk shared by for_each_rect (rects true) and for_each_polygon.
template <bool rects, class H>
void selection_cell_walk(const Cell& cell, H h, const Rect& window, unsigned key, int threshold, unsigned depth)
{
    const auto found = cell.layer_map.find(key);
    if (found != cell.layer_map.end()) {
        if constexpr (rects)
            found->second.for_each_rect(h, window, threshold);
        else
            found->second.for_each_polygon(h, window, threshold);
    }
    if (depth == 0)
        return;
    // Both sides must exceed the threshold for the placements to be entered.
    const Rect b = cell.box();
    const std::int64_t t = threshold;
    if (width(b) <= t || height(b) <= t)
        return;
    auto below = [&](const Cell& placed, auto inner, const Rect& inner_window) {
        selection_cell_walk<rects>(placed, inner, inner_window, key, threshold, depth - 1);
    };
    for (const auto& p : cell.instances)
        enter_placement(p, h, window, below);
    for (const auto& p : cell.transformed_instances)
        enter_placement(p, h, window, below);
}

template <class H>
void Cell::for_each_rect(H h, const Rect& window, unsigned key, int threshold, unsigned depth) const
{
    selection_cell_walk<true>(*this, h, window, key, threshold, depth);
}

template <class H>
void Cell::for_each_polygon(H h, const Rect& window, unsigned key, int threshold, unsigned depth) const
{
    selection_cell_walk<false>(*this, h, window, key, threshold, depth);
}

} // namespace TD::Lithoscan
