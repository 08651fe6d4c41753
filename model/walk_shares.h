#pragma once
// How a walk with threads to spare shares out the placements it enters.
//
// A cell walk below the top one used to run on the one thread that reached
// it, so a view inside one large array (a memory's bit cells under a bank
// under the top) was drawn by one thread while the others idled. A walk
// with a thread budget of 2 or more now gathers the placements it would
// enter, in the order it would enter them, after the same size tests and
// marks as before, and then:
// - a placement that holds more than half the gathered weight (and is
//   heavy in itself) is walked by the gathering thread with the whole
//   budget, so that its own placements are shared out in turn;
// - the others go in runs of about equal weight to work items, one run
//   each, and are walked there with a budget of 1, as before;
// - placements lighter than walk_share_shapes in all are walked where they
//   were gathered, with a budget of 1.
// A placement's weight is what entering it may visit: its cell's
// flattened shape count, but no more than the cell's box holds squares of
// the walk's threshold c (a full view enters little of a large cell: what
// is smaller than c is left out or marked). Which thread draws what
// changes, and the order between threads; what is drawn does not.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/cell.h"
#include "model/level_list.h"
#include "model/walk_geometry.h"
#include "util/mutex.h"

namespace TD::Lithoscan {

// Gathered weight below which placements are walked where they were
// gathered: a share costs thread starts of a few milliseconds on a virtual
// machine, about what walking this many small shapes takes.
inline constexpr std::uint64_t walk_share_shapes = 150000;
// The least weight of a placement walked with the whole budget: it may
// lead down to placements worth sharing.
inline constexpr std::uint64_t walk_whole_budget_shapes = 20000;

// A placement to enter, as gathered: the offset, the cell and, for a
// transformed one, its matrix (null for a plain one).
struct DuePlacement {
    util::Point<int> offset;
    Cell* cell;
    const Transform* matrix;
    std::uint64_t weight : 63; // walk_weight, at most 2^63 - 1
    std::uint64_t whole_budget : 1 = 0;
};

// A placement as gathered, with no weight yet.
inline DuePlacement due_of(const Instance<Cell*>& p) { return DuePlacement{p.offset, p.cell, nullptr, 0}; }
inline DuePlacement due_of(const TransformedRef<Cell*>& p) { return DuePlacement{p.offset, p.cell, &p.matrix, 0}; }

// The placed cell's box, through the matrix and moved by the offset.
inline Rect placed_box_of(const DuePlacement& d)
{
    return d.matrix ? placed_box(*d.matrix, d.cell->box(), d.offset) : placed_box(d.cell->box(), d.offset);
}

// What walking `cell` with threshold c may visit: its shapes at every
// level, at most one per c x c square of its box (none for a threshold of
// 0), and one for the placement itself. Saturates.
inline std::uint64_t walk_weight(const Cell& cell, unsigned c)
{
    const std::uint64_t r = cell.flat_rect_count(), p = cell.flat_polygon_count();
    std::uint64_t sum = r + p < r ? UINT64_MAX : r + p;
    if (c > 0) {
        const Rect b = cell.box();
        const long double squares =
            (static_cast<long double>(width(b)) / c + 1) * (static_cast<long double>(height(b)) / c + 1);
        if (squares < static_cast<long double>(sum))
            sum = static_cast<std::uint64_t>(squares);
    }
    return sum == UINT64_MAX ? sum : sum + 1;
}

// walk_weight of the cells asked for lately, kept in a small table by
// address: rows of standard cells alternate between a few dozen cells,
// and the counts are read under their mutexes.
class WalkWeights {
public:
    explicit WalkWeights(unsigned c) : c_(c) {}

    std::uint64_t operator()(const Cell& cell)
    {
        Entry& e = table_[(reinterpret_cast<std::uintptr_t>(&cell) / alignof(Cell)) % table_.size()];
        if (e.cell != &cell)
            e = {&cell, walk_weight(cell, c_)};
        return e.weight;
    }

private:
    struct Entry {
        const Cell* cell = nullptr;
        std::uint64_t weight = 0;
    };
    unsigned c_;
    std::array<Entry, 64> table_{};
};

// The weight above which a placement, out of `total` to walk with `budget`
// threads, is walked with the whole budget: heavy in itself, and more than
// half of the total. A weight counts every shape below, where a full view
// enters little of a large cell; each share costs thread starts of a few
// milliseconds on a virtual machine, so only a placement that holds most
// of the work is worth them.
inline std::uint64_t whole_budget_limit(std::uint64_t total, unsigned budget)
{
    if (budget < 2)
        return UINT64_MAX;
    return std::max(total / 2, walk_whole_budget_shapes - 1);
}

// The placements a walk gathers, with their total weight (saturating), in
// a list the thread keeps for its walks at this level.
class DuePlacements {
public:
    explicit DuePlacements(unsigned c) : weights_(c) {}

    void add(const util::Point<int>& offset, Cell* cell, const Transform* matrix)
    {
        const std::uint64_t w = std::min(weights_(*cell), max_weight);
        list_.get().push_back(DuePlacement{offset, cell, matrix, w});
        total_ = total_ + w < total_ ? UINT64_MAX : total_ + w;
    }

    std::vector<DuePlacement>& list() { return list_.get(); }
    std::uint64_t total() const { return total_; }

private:
    static constexpr std::uint64_t max_weight = (std::uint64_t{1} << 63) - 1;
    LevelList<DuePlacement> list_;
    std::uint64_t total_ = 0;
    WalkWeights weights_;
};

// The placements the cell work items hand over to the walk that made
// them, for it to enter with its whole budget once they are done.
class HeavyPlacements {
public:
    void add(const DuePlacement& d)
    {
        util::Lock<util::SimpleMutex> lock(mutex_);
        list_.push_back(d);
    }
    // Read once the items have ended.
    const std::vector<DuePlacement>& list() const { return list_; }

private:
    util::SimpleMutex mutex_;
    std::vector<DuePlacement> list_;
};

// A run of gathered placements for one work item: [begin, end), leaving
// out those walked with the whole budget.
struct DueRun {
    std::size_t begin;
    std::size_t end;
};

// Marks the placements to walk with the whole `budget` and splits the rest
// into at most `budget` runs of about equal weight, in list order: one run
// when they weigh less than walk_share_shapes, or with a budget below 2
// (nothing marked then).
std::vector<DueRun> share_placements(std::vector<DuePlacement>& due, std::uint64_t total, unsigned budget);

} // namespace TD::Lithoscan
