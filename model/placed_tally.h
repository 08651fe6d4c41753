#pragma once
// Counts of placements that stop at a limit instead of wrapping, and the
// distinct cells a cell places with their numbers of placements.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "model/cell.h"

namespace TD::Lithoscan {

inline constexpr std::uint64_t count_limit = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());

// Totals multiply through the hierarchy and can pass any fixed width; they
// stop at count_limit, which still fits the signed caches beside -1.
inline std::uint64_t add_count(std::uint64_t a, std::uint64_t b)
{
    return a >= count_limit || b > count_limit - a ? count_limit : a + b;
}

// n times c, stopping at count_limit like a sum of n counts c.
inline std::uint64_t times_count(std::uint64_t n, std::uint64_t c)
{
    if (n == 1)
        return c;
    return n != 0 && c > count_limit / n ? count_limit : n * c;
}

// The distinct cells a cell places, each with its number of placements,
// counted in one pass over the placements: a run of one cell (an array) at
// a time, into a table open-addressed by the cell's address. Rows of
// standard cells alternate between cells at nearly every placement, and a
// top cell holds a hundred thousand of them: a lookup must cost little.
class PlacedTally {
public:
    explicit PlacedTally(const Cell& c)
    {
        Cell* last = nullptr;
        std::uint64_t run = 0;
        auto count = [&](Cell* placed) {
            if (placed == last) {
                ++run;
                return;
            }
            add(last, run);
            last = placed;
            run = 1;
        };
        for (const auto& p : c.instances)
            count(p.cell);
        for (const auto& p : c.transformed_instances)
            count(p.cell);
        add(last, run);
    }

    // f(cell, placements) for each placed cell (unresolved ones left out).
    template <class F>
    void for_each(F f) const
    {
        for (const Slot& s : slots_)
            if (s.cell)
                f(*s.cell, s.placements);
    }

private:
    struct Slot {
        Cell* cell = nullptr;
        std::uint64_t placements = 0;
    };

    Slot& slot_of(const Cell* cell)
    {
        // The address's bits mixed by a multiplication (cells lie a fixed
        // distance apart, which low bits alone would crowd together).
        const std::uint64_t mixed = (reinterpret_cast<std::uintptr_t>(cell) >> 4) * 0x9E3779B97F4A7C15ull;
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = static_cast<std::size_t>(mixed >> 32) & mask;
        while (slots_[i].cell && slots_[i].cell != cell)
            i = (i + 1) & mask;
        return slots_[i];
    }

    void add(Cell* cell, std::uint64_t n)
    {
        if (!cell)
            return;
        // At most half full.
        if (2 * (used_ + 1) > slots_.size()) {
            std::vector<Slot> old(std::max<std::size_t>(16, 2 * slots_.size()));
            old.swap(slots_);
            for (const Slot& s : old)
                if (s.cell)
                    slot_of(s.cell) = s;
        }
        Slot& s = slot_of(cell);
        if (!s.cell) {
            s.cell = cell;
            ++used_;
        }
        s.placements = add_count(s.placements, n);
    }

    std::vector<Slot> slots_;
    std::size_t used_ = 0;
};

} // namespace TD::Lithoscan
