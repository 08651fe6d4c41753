#pragma once
// The step into one placement, shared by every hierarchy walk (the
// level-of-detail walk and the selection walks): the placed cell's box is
// carried into the placing cell and tested against the window; when it
// meets, the window goes the other way, into the placed cell's frame, and
// the walk's output is composed with the placement (placed_iterator).
//
// A plain placement moves the window back by its offset. A transformed one
// takes the box of the window's corners, moved back by the offset, through
// the inverse matrix; a singular matrix maps the placed cell onto a line or
// a point and has no inverse, so such a placement is skipped.
#include <algorithm>
#include <atomic>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/cell.h"
#include "model/level_list.h"
#include "model/offset_iterator.h"
#include "model/placement_index.h"
#include "model/transform_iterator.h"
#include "model/walk_geometry.h"
#include "model/walk_keys.h"

namespace TD::Lithoscan {

// Whether the cell, or any cell below it, holds a layer of keys (an
// ascending range of layer keys). A walk for those keys finds nothing to
// hand over or mark in a placement of a cell that holds none: no shape, no
// left-out shape, and no mark, since marks go only onto the keys held
// below; so it need not enter it.
template <class Keys>
bool holds_any(const Cell& cell, const Keys& keys)
{
    const std::vector<unsigned>& held = cell.flat_layers();
    auto h = held.begin();
    for (unsigned key : keys) {
        h = std::lower_bound(h, held.end(), key);
        if (h == held.end())
            return false;
        if (*h == key)
            return true;
    }
    return false;
}

// The same for a walk's key list: a cell whose summary shares no bit with
// the keys' holds none of them, and only the others are searched.
inline bool holds_any(const Cell& cell, const WalkKeys& keys)
{
    return (cell.flat_layer_summary() & keys.summary()) != 0 && holds_any<WalkKeys>(cell, keys);
}

// holds_any for the placements of one cell in turn, remembering the answer
// for the last cell asked: arrays place one cell in long runs.
template <class Keys>
class HeldKeys {
public:
    explicit HeldKeys(const Keys& keys) : keys_(keys) {}

    bool operator()(const Cell& cell)
    {
        if (&cell != last_) {
            last_ = &cell;
            held_ = holds_any(cell, keys_);
        }
        return held_;
    }

private:
    const Keys& keys_;
    const Cell* last_ = nullptr;
    bool held_ = false;
};

// The list a pick of the placement index fills (model/level_list.h).
using PickedList = LevelList<std::uint32_t>;

// Calls plain(p) for the plain placements start, start + stride, ... in
// list order, then turned(p) for the transformed placements of the same
// indices (as TransformedRef, read from the list without a copy of the
// matrix). For a window over less than half of the cell's box, a cell with
// a placement index (Cell::placement_index) leaves out those whose placed
// box cannot meet the window; the callers test every one they get, so
// what they do is what a scan of the lists does. A non-null speed is then
// first copied into every placed cell, as a scan copying it per placement
// would.
template <class Plain, class Turned>
void for_each_placement_near(const Cell& cell, const Rect& window, std::size_t start, std::size_t stride,
                             const bool* speed, Plain&& plain, Turned&& turned)
{
    if (stride == 0)
        stride = 1;
    // A window over half the cell's box or more (a full view) scans: the
    // index, made on first use, would pick most placements anyway.
    auto small_window = [&] {
        const Rect b = cell.box();
        const Rect seen(std::max(b.x0, window.x0), std::max(b.y0, window.y0), std::min(b.x1, window.x1),
                        std::min(b.y1, window.y1));
        return seen.x0 >= seen.x1 || seen.y0 >= seen.y1 ||
               2.0L * width(seen) * height(seen) < static_cast<long double>(width(b)) * height(b);
    };
    const PlacementIndex* index =
        cell.instances.size() + cell.transformed_instances.size() >= placement_index_placements && small_window()
            ? cell.placement_index()
            : nullptr;
    if (index) {
        const PickedList list;
        std::vector<std::uint32_t>& picked = list.get();
        if (index->pick(window, picked)) {
            if (speed)
                for (Cell* placed : index->placed_cells())
                    placed->prefer_speed.store(*speed, std::memory_order_relaxed);
            const std::size_t n = cell.instances.size();
            for (const std::uint32_t k : picked) {
                const std::size_t i = k < n ? k : k - n;
                if (i < start || (i - start) % stride != 0)
                    continue;
                if (k < n)
                    plain(cell.instances[i]);
                else
                    turned(cell.transformed_instances[i]);
            }
            return;
        }
    }
    for (std::size_t i = start; i < cell.instances.size(); i += stride)
        plain(cell.instances[i]);
    for (std::size_t i = start; i < cell.transformed_instances.size(); i += stride)
        turned(cell.transformed_instances[i]);
}

// Calls walk(placed cell, output for it, window in its frame) for a
// placement with a cell whose placed box the caller found meeting the
// window: the window goes into the placed cell's frame, and the output is
// composed with the placement.
template <class I, class F>
void enter_placed(const Instance<Cell*>& p, const I& it, const Rect& window, F&& walk)
{
    walk(*p.cell, placed_iterator(it, p.offset), moved_back(window, p.offset));
}

// The same through a matrix, which must have an inverse: a singular one is
// skipped. P is a transformed placement as stored (TransformedRef) or as a
// whole Instance.
template <class P, class I, class F>
    requires std::same_as<P, TransformedRef<Cell*>> || std::same_as<P, Instance<Cell*, Transform>>
void enter_placed(const P& p, const I& it, const Rect& window, F&& walk)
{
    if (!invertible(p.matrix))
        return;
    walk(*p.cell, placed_iterator(it, p.offset, p.matrix), window_through_inverse(window, p.offset, p.matrix));
}

// Calls walk(placed cell, output for it, window in its frame) when the
// placed cell's box, moved by the offset, meets window. A placement
// without a cell is skipped.
template <class I, class F>
void enter_placement(const Instance<Cell*>& p, const I& it, const Rect& window, F&& walk)
{
    if (!p.cell || !util::meet(placed_box(p.cell->box(), p.offset), window))
        return;
    enter_placed(p, it, window, walk);
}

// The same through a matrix: the placed cell's box goes through it before
// the offset is added.
template <class P, class I, class F>
    requires std::same_as<P, TransformedRef<Cell*>> || std::same_as<P, Instance<Cell*, Transform>>
void enter_placement(const P& p, const I& it, const Rect& window, F&& walk)
{
    if (!p.cell || !util::meet(placed_box(p.matrix, p.cell->box(), p.offset), window))
        return;
    enter_placed(p, it, window, walk);
}

} // namespace TD::Lithoscan
