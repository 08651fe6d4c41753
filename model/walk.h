#pragma once
// The one level-of-detail walk of a cell hierarchy, shared by drawing,
// export and the nearest-shape search: Cell::for_each_shape, the placement
// steps visit_instance and the cell work item Cell::visit_instances.
//
// The output I needs copying by value and visit(const Rect&) and
// visit(const Poly&) (through a transformed placement, the box overload
// visit(const Polygon<int, 4>&) too). Into a placed cell the walk goes on
// with placed_iterator(it, offset[, matrix]) and hands a layer walk
// layer_iterator(it, key); an output type may overload both for itself.
// Thresholds are never scaled: every test is made in the current cell's
// own frame, against the window carried into it once per placement.
//
// Each walk first copies its cell's prefer_speed into a placed cell, then
// tests the placement; with prefer_speed set the layer threshold is 2c and
// small or dense placements are left out, with it clear it is c/2 and
// nothing is left out for its size. What is left out is marked for
// outputs that want it (model/walk_marks.h): a small placement by its
// placed box, a dense cell's placements by the cell's box, each on the
// walk's layers that the cells below hold.
//
// A placed cell that holds none of the walk's layers at any depth is not
// entered: it would hand over and mark nothing. It is still tested for
// its size first, so that it ends a run of left-out placements of another
// cell as before. The cells it places then miss the copy of prefer_speed,
// which nobody reads before the next walk into them copies it again (a
// walk's top cell is given it by whoever starts the walk).
//
// With a budget of 2 or more, layers of more than 10000 shapes and the
// placements of a top cell placing 16 or more run as work items on a pool
// made for the call (eight cell items of stride 8). The walks below those
// items get a budget of 1 or 0 and never make a pool; a placement holding
// most of the work is handed back and walked with the whole budget, and
// below a cell placing fewer the walk shares out what it enters
// (model/walk_shares.h). The output must then stand being copied and used
// from several threads; the search iterators do not, and the search and
// the export always pass a budget of 1.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <optional>

#include "model/cell.h"
#include "model/offset_iterator.h"
#include "model/subscript_iterator.h"
#include "model/transform_iterator.h"
#include "model/walk_geometry.h"
#include "model/walk_keys.h"
#include "model/walk_layer.h"
#include "model/walk_marks.h"
#include "model/walk_placement.h"
#include "model/walk_shares.h"
#include "util/member_function.h"
#include "util/thread_pool.h"

namespace TD::Lithoscan {

// Shape count above which a layer becomes a work item (budget 2 or more).
inline constexpr std::size_t walk_layer_item_shapes = 10000;
// Placement count from which a cell's placements become work items.
inline constexpr std::size_t walk_cell_item_placements = 16;
// Number of cell work items, which is also their stride.
inline constexpr unsigned walk_cell_items = 8;

// The layer threshold of a cell walk: 2c (saturating) with prefer_speed
// set, c/2 with it clear.
inline unsigned walk_layer_threshold(unsigned c, bool prefer_speed)
{
    if (!prefer_speed)
        return c / 2;
    return c > UINT_MAX / 2 ? UINT_MAX : 2 * c;
}

// One level further down; a negative depth stays negative for ever.
inline int walk_lower_depth(int depth) { return depth == INT_MIN ? depth : depth - 1; }

// The layer work item: a call of the layer walk with a copy of the layer's
// iterator, the window by reference (it must outlive the item: the cell
// walk destroys its pool before it returns) and the layer threshold.
template <class J>
util::MemberFunction<const Layer, void, J, const Rect&, unsigned> make_member_function(const Layer& layer,
                                                                                     const J& it,
                                                                                     const Rect& window,
                                                                                     unsigned t)
{
    return {&layer, &Layer::for_each_shape<J>, it, window, t};
}

// What visit_instance runs on a placed cell: its walk with the window in
// its own frame, below a placement (thread budget 1 or 0).
inline auto placed_cell_walk(const WalkKeys& layers, unsigned c, int depth, bool budget)
{
    return [&layers, c, depth, budget](const Cell& placed, auto inner, const Rect& inner_window) {
        placed.for_each_shape(inner, inner_window, layers, c, depth, budget ? 1u : 0u);
    };
}

// One plain placement: when the placed cell's box, moved by the offset,
// meets the window, walk the placed cell with the window moved back into
// its frame (enter_placement). depth is already lowered; budget true gives
// the nested walk a thread budget of 1, false of 0.
template <class I>
void visit_instance(const Instance<Cell*>& p, I it, const Rect& window, const WalkKeys& layers, unsigned c,
                    int depth, bool budget)
{
    enter_placement(p, it, window, placed_cell_walk(layers, c, depth, budget));
}

// One transformed placement, as the list stores it: the placed cell's box
// through the matrix, moved by the offset, must meet the window; the window
// goes into the placed cell's frame through the inverse matrix; a singular
// matrix is skipped.
template <class I>
void visit_instance(const TransformedRef<Cell*>& p, I it, const Rect& window, const WalkKeys& layers,
                    unsigned c, int depth, bool budget)
{
    enter_placement(p, it, window, placed_cell_walk(layers, c, depth, budget));
}

template <class I>
void Cell::for_each_shape(I it, const Rect& window, const LayerSet& layers, unsigned c, int depth,
                          unsigned budget) const
{
    if (layers.empty())
        return;
    for_each_shape(it, window, WalkKeys(layers), c, depth, budget);
}

template <class I>
void walk_cell(const Cell& cell, I it, const Rect& window, const WalkKeys& layers, unsigned c, int depth,
               unsigned budget, bool top);

// Enters a gathered placement (its box meets the window) with a thread
// budget of b; depth is already lowered.
template <class I>
void enter_due(const DuePlacement& d, const I& it, const Rect& window, const WalkKeys& layers, unsigned c, int depth,
               unsigned b)
{
    auto walk = [&layers, c, depth, b](const Cell& placed, auto inner, const Rect& inner_window) {
        walk_cell(placed, inner, inner_window, layers, c, depth, b, false);
    };
    if (d.matrix)
        enter_placed(TransformedRef<Cell*>{d.offset, d.cell, *d.matrix}, it, window, walk);
    else
        enter_placed(Instance<Cell*>(d.offset, d.cell), it, window, walk);
}

// The cell work item's walk (Cell::visit_instances). With `heavy`, a
// placement whose cell's walk_weight at c exceeds `limit` is not entered
// but handed over there, once its box meets the window and its cell holds
// a walked layer: the walk that made the item enters it after the items,
// with its whole budget.
template <class I>
void visit_instances_up_to(const Cell& cell, I it, const Rect& window, const WalkKeys& layers, InstanceArgs args,
                           std::uint64_t limit, HeavyPlacements* heavy)
{
    if (layers.empty())
        return;
    const auto [c, depth_bits, start, stride, budget] = args;
    // The depth travels as unsigned; converting back is modulo 2^32.
    const int depth = static_cast<int>(depth_bits);
    const bool speed = cell.prefer_speed.load(std::memory_order_relaxed);
    HeldKeys<WalkKeys> holds(layers);
    WalkWeights weight(c);
    // The bindings go in by copy: a lambda may not capture a structured
    // binding in every compiler the project builds with.
    auto visit = [&, c = c, has_budget = budget != 0](const auto& p) {
        if (!p.cell)
            return;
        p.cell->prefer_speed.store(speed, std::memory_order_relaxed);
        if (heavy && weight(*p.cell) > limit) {
            const DuePlacement d = due_of(p);
            if (util::meet(placed_box_of(d), window) && holds(*p.cell))
                heavy->add(d);
            return;
        }
        if (holds(*p.cell))
            visit_instance(p, it, window, layers, c, depth, has_budget);
    };
    for_each_placement_near(cell, window, start, stride, &speed, visit, visit);
}

// Walks what a walk with a budget of 2 or more gathered to enter
// (model/walk_shares.h): the heaviest placements here with the whole
// budget, one after another, then the rest in runs on a pool, each with a
// budget of 1 (a single run here). depth is already lowered.
template <class I>
void walk_due(DuePlacements& due, const I& it, const Rect& window, const WalkKeys& layers, unsigned c, int depth,
              unsigned budget)
{
    std::vector<DuePlacement>& list = due.list();
    const std::vector<DueRun> runs = share_placements(list, due.total(), budget);
    for (const DuePlacement& d : list)
        if (d.whole_budget)
            enter_due(d, it, window, layers, c, depth, budget);
    auto walk_run = [&](const DueRun& r, const I& out) {
        for (std::size_t i = r.begin; i < r.end; ++i)
            if (!list[i].whole_budget)
                enter_due(list[i], out, window, layers, c, depth, 1);
    };
    if (runs.size() == 1) {
        walk_run(runs.front(), it);
        return;
    }
    util::ThreadPool pool(budget);
    for (const DueRun& r : runs)
        pool.add([&walk_run, r, out = it] { walk_run(r, out); });
    pool.run();
}

template <class I>
void walk_cell(const Cell& cell, I it, const Rect& window, const WalkKeys& layers, unsigned c, int depth,
               unsigned budget, bool top)
{
    if (layers.empty())
        return;
    const Rect b = cell.box();
    if (!util::meet(b, window))
        return;

    const bool speed = cell.prefer_speed.load(std::memory_order_relaxed);
    const unsigned t = walk_layer_threshold(c, speed);

    // Own layers, in key order. The shape counts (a pass over each layer's
    // tiles) are taken only when a pool may want them or the dense-cell
    // test below will read their sum m.
    const bool culls_placements = speed && depth != 0 && !(cell.instances.empty() && cell.transformed_instances.empty());
    std::uint64_t m = 0;
    auto walk_layers = [&](util::ThreadPool* pool) {
        // Both key lists ascend: one merged pass finds the cell's layers
        // among the walk's, and ends with the cell's last layer.
        auto found = cell.layer_map.lower_bound(*layers.begin());
        for (unsigned key : layers) {
            while (found != cell.layer_map.end() && found->first < key)
                ++found;
            if (found == cell.layer_map.end())
                break;
            if (found->first != key)
                continue;
            const Layer& l = found->second;
            if (is_empty_box(l.box()))
                continue;
            std::size_t n = 0;
            if (pool || culls_placements) {
                n = l.rect_count() + l.polygon_count();
                m += n;
            }
            if (pool && n > walk_layer_item_shapes) {
                pool->add(make_member_function(l, layer_iterator(it, key), window, t));
            } else {
                l.for_each_shape(layer_iterator(it, key), window, t);
            }
        }
    };
    if (budget >= 2) {
        // A plain local pool: its destructor waits for the items and may
        // rethrow an item's error, which a wrapper with a non-throwing
        // destructor would turn into program termination.
        util::ThreadPool pool(budget);
        walk_layers(&pool);
        pool.run();
    } else {
        walk_layers(nullptr);
    }

    if (depth == 0)
        return;
    const std::size_t n = cell.instances.size() + cell.transformed_instances.size();
    if (n == 0)
        return;

    const std::int64_t cc = c;
    if (speed) {
        // Small cells dense with shapes or placements are not entered.
        const std::int64_t s = std::min(width(b), height(b));
        m /= layers.size();
        const std::uint64_t mn = m + n;
        // 2c*c is exact in long double (64-bit mantissa); the area side is
        // floating point as well.
        if ((s < 2 * cc && m > 10) || (s < 10 * cc && (8 * s) / static_cast<std::int64_t>(mn) < cc) ||
            (s < 20 * cc && 2.0L * c * c > static_cast<long double>(width(b)) * height(b) / mn)) {
            mark_on_layers(it, b, layers, cell.placed_layers());
            return;
        }
    }

    const int below = walk_lower_depth(depth);
    if (top && budget >= 2 && n >= walk_cell_item_placements) {
        // A placement holding most of the work would keep its item busy
        // long after the others: the items hand those over, and this
        // thread enters them once the items are done, with the whole
        // budget (model/walk_shares.h).
        const std::uint64_t limit = whole_budget_limit(walk_weight(cell, c), budget);
        HeavyPlacements heavy;
        {
            util::ThreadPool pool(budget);
            for (unsigned k = 0; k < walk_cell_items; ++k) {
                const InstanceArgs args(c, static_cast<unsigned>(below), k, walk_cell_items, 1u);
                pool.add([&cell, it, &window, &layers, args, limit, &heavy] {
                    visit_instances_up_to(cell, it, window, layers, args, limit, &heavy);
                });
            }
            pool.run();
        }
        for (const DuePlacement& d : heavy.list())
            enter_due(d, it, window, layers, c, below, budget);
        return;
    }

    LeftOutPlacements<I, WalkKeys> left_out(it, layers, cc);
    // With threads to spare, what is entered is gathered first and shared
    // out afterwards (model/walk_shares.h).
    std::optional<DuePlacements> due;
    if (budget >= 2)
        due.emplace(c);
    HeldKeys<WalkKeys> holds(layers);
    // Whether a placement is passed by: without a box or out of the
    // window, or (marked) too small to enter.
    auto passed_by = [&](const Cell& placed, const Rect& bp) {
        if (is_empty_box(bp) || !util::meet(bp, window))
            return true;
        if (!speed || width(bp) >= cc || height(bp) >= cc)
            return false;
        left_out.add(placed, bp);
        return true;
    };
    // Placements out of the window are passed by without a mark, so those
    // the placement index leaves out change nothing.
    for_each_placement_near(
        cell, window, 0, 1, &speed,
        // What passed_by tested is what visit_instance would test again.
        [&](const Instance<Cell*>& p) {
            if (!p.cell)
                return;
            p.cell->prefer_speed.store(speed, std::memory_order_relaxed);
            if (passed_by(*p.cell, placed_box(p.cell->box(), p.offset)) || !holds(*p.cell))
                return;
            if (due)
                due->add(p.offset, p.cell, nullptr);
            else
                enter_placed(p, it, window, placed_cell_walk(layers, c, below, budget != 0));
        },
        [&](const TransformedRef<Cell*>& p) {
            if (!p.cell)
                return;
            p.cell->prefer_speed.store(speed, std::memory_order_relaxed);
            if (passed_by(*p.cell, placed_box(p.matrix, p.cell->box(), p.offset)) || !holds(*p.cell))
                return;
            if (due)
                due->add(p.offset, p.cell, &p.matrix);
            else
                enter_placed(p, it, window, placed_cell_walk(layers, c, below, budget != 0));
        });
    left_out.flush();
    if (due)
        walk_due(*due, it, window, layers, c, below, budget);
}

template <class I>
void Cell::for_each_shape(I it, const Rect& window, const WalkKeys& layers, unsigned c, int depth,
                          unsigned budget) const
{
    walk_cell(*this, it, window, layers, c, depth, budget, true);
}

template <class I>
void Cell::visit_instances(I it, const Rect& window, const LayerSet& layers, InstanceArgs args) const
{
    if (layers.empty())
        return;
    visit_instances(it, window, WalkKeys(layers), args);
}

template <class I>
void Cell::visit_instances(I it, const Rect& window, const WalkKeys& layers, InstanceArgs args) const
{
    visit_instances_up_to(*this, it, window, layers, args, UINT64_MAX, nullptr);
}

// An unsigned depth past the int range counts as "every level".
inline int walk_depth(unsigned depth) { return depth > static_cast<unsigned>(INT_MAX) ? -1 : static_cast<int>(depth); }

template <class I>
void Cell::walk(I it, const Rect& window, const LayerSet& layers, unsigned threshold, unsigned depth,
                unsigned budget) const
{
    for_each_shape(it, window, layers, threshold, walk_depth(depth), budget);
}

template <class I>
void Cell::walk_instances(I it, const Rect& window, const LayerSet& layers, InstanceArgs args) const
{
    visit_instances(it, window, layers, args);
}

} // namespace TD::Lithoscan
