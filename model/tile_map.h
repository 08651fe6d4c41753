#pragma once
// The tiles of one layer by key, in a flat table.
//
// Behaves as the ordered map it replaces: iteration runs in ascending
// unsigned key order (row 0 before row -1), each entry reads as
// (key, tile) through `first` and `second`, and find, at, count and
// operator[] look keys up. The storage is one vector of entries and an
// open-addressing index of their positions, instead of a tree node (and an
// allocation) per tile.
//
// Entries are appended as tiles are created. One that arrives below the
// last key leaves the table unsorted; the first read afterwards sorts it
// once, under a mutex, so that several walk threads may start reading a
// freshly loaded layer together. Readers in key order (the usual case)
// never sort. Filled by one loader thread; a tile reference stays good
// until the next tile is created or the table is read after an unsorted
// insertion.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <stdexcept>
#include <utility>
#include <vector>

#include "model/tile.h"

namespace TD::Lithoscan {

class TileMap {
public:
    using key_type = std::uint32_t;
    using mapped_type = Tile;
    using value_type = std::pair<std::uint32_t, Tile>;
    using iterator = std::vector<value_type>::iterator;
    using const_iterator = std::vector<value_type>::const_iterator;
    using size_type = std::size_t;

    TileMap() = default;
    TileMap(const TileMap& other) { assign(other); }
    TileMap& operator=(const TileMap& other)
    {
        if (this != &other)
            assign(other);
        return *this;
    }

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    // Whether pred holds for any tile, asked in no particular order: unlike
    // iteration, this leaves unsorted tiles unsorted (a question asked once
    // a file is read), holding off a sort by another thread meanwhile.
    template <class Pred>
    bool any_tile(Pred pred) const
    {
        auto any = [&] { return std::any_of(entries_.begin(), entries_.end(), [&](const value_type& e) { return pred(e.second); }); };
        if (sorted_.load(std::memory_order_acquire))
            return any();
        std::lock_guard<std::mutex> lock(sort_mutex_);
        return any();
    }

    // The tile of key, created empty (zero box) when absent.
    Tile& operator[](std::uint32_t key)
    {
        // A reader stores runs of shapes in one tile: the tile of the last
        // call is tried first.
        if (last_ < entries_.size() && entries_[last_].first == key)
            return entries_[last_].second;
        if (const std::size_t i = position(key); i != npos) {
            last_ = static_cast<std::uint32_t>(i);
            return entries_[i].second;
        }
        if (!entries_.empty() && key < entries_.back().first)
            sorted_.store(false, std::memory_order_relaxed);
        last_ = static_cast<std::uint32_t>(entries_.size());
        entries_.emplace_back(key, Tile{});
        if (entries_.size() > small_table) {
            if (entries_.size() * 4 > slots_.size() * 3)
                grow_index();
            else
                slots_[slot_of(key)] = static_cast<std::uint32_t>(entries_.size());
        }
        return entries_.back().second;
    }

    // Gives back the room each tile's lists grew past their contents, once
    // the layer is complete. The entry table stays: a copy of it would
    // raise the peak it is meant to lower.
    void shrink_to_fit()
    {
        for (auto& entry : entries_) {
            entry.second.rects.shrink_to_fit();
            entry.second.texts.shrink_to_fit();
        }
    }

    const_iterator begin() const { return sorted().begin(); }
    const_iterator end() const { return sorted().end(); }
    iterator begin() { return sorted().begin(); }
    iterator end() { return sorted().end(); }

    const_iterator find(std::uint32_t key) const
    {
        const auto& e = sorted();
        const std::size_t i = position(key);
        return i == npos ? e.end() : e.begin() + static_cast<std::ptrdiff_t>(i);
    }
    iterator find(std::uint32_t key)
    {
        auto& e = sorted();
        const std::size_t i = position(key);
        return i == npos ? e.end() : e.begin() + static_cast<std::ptrdiff_t>(i);
    }
    std::size_t count(std::uint32_t key) const { return find(key) == end() ? 0 : 1; }
    const Tile& at(std::uint32_t key) const
    {
        const auto found = find(key);
        if (found == end())
            throw std::out_of_range("TileMap::at");
        return found->second;
    }
    Tile& at(std::uint32_t key)
    {
        const auto found = find(key);
        if (found == end())
            throw std::out_of_range("TileMap::at");
        return found->second;
    }

private:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    // Up to this many tiles (most layers of a cell have one or two) are
    // found by a scan of the entries and have no index: it would cost an
    // allocation per layer.
    static constexpr std::size_t small_table = 8;

    // The index slot of key: its own, or the empty one where it would go.
    // Linear probing; the index is never more than three quarters full.
    std::size_t slot_of(std::uint32_t key) const
    {
        if (slots_.empty())
            return 0;
        const std::size_t mask = slots_.size() - 1;
        // The upper half of a 64-bit multiplicative hash depends on every
        // key bit; the low bits alone would see only the column.
        std::size_t i = static_cast<std::size_t>((std::uint64_t{key} * 0x9E3779B97F4A7C15ull) >> 32) & mask;
        while (slots_[i] != 0 && entries_[slots_[i] - 1].first != key)
            i = (i + 1) & mask;
        return i;
    }
    std::size_t position(std::uint32_t key) const
    {
        if (slots_.empty()) {
            for (std::size_t i = 0; i < entries_.size(); ++i)
                if (entries_[i].first == key)
                    return i;
            return npos;
        }
        const std::uint32_t s = slots_[slot_of(key)];
        return s == 0 ? npos : s - 1;
    }
    // Indexes every entry in a table at most three quarters full.
    void grow_index() const
    {
        std::size_t n = std::max<std::size_t>(16, slots_.size());
        while (entries_.size() * 4 > n * 3)
            n *= 2;
        rebuild_index(n);
    }
    void rebuild_index(std::size_t n) const
    {
        if (n == 0)
            return;
        slots_.assign(n, 0);
        for (std::size_t e = 0; e < entries_.size(); ++e)
            slots_[slot_of(entries_[e].first)] = static_cast<std::uint32_t>(e + 1);
    }
    // Inline: every walk of a layer's tiles asks first.
    std::vector<value_type>& sorted() const
    {
        if (!sorted_.load(std::memory_order_acquire)) [[unlikely]]
            sort_entries();
        return entries_;
    }
    [[gnu::noinline]] void sort_entries() const
    {
        std::lock_guard<std::mutex> lock(sort_mutex_);
        if (!sorted_.load(std::memory_order_relaxed)) {
            std::sort(entries_.begin(), entries_.end(),
                      [](const value_type& a, const value_type& b) { return a.first < b.first; });
            rebuild_index(slots_.size());
            sorted_.store(true, std::memory_order_release);
        }
    }
    void assign(const TileMap& other)
    {
        other.sorted();
        entries_ = other.entries_;
        slots_ = other.slots_;
        sorted_.store(true, std::memory_order_relaxed);
    }

    // Sorted by key whenever sorted_ reads true; the index, present once
    // there are more than small_table entries, holds each entry's position
    // plus one, 0 marking a free slot.
    mutable std::vector<value_type> entries_;
    mutable std::vector<std::uint32_t> slots_;
    mutable std::atomic<bool> sorted_{true};
    // The entry operator[] gave last; checked by key before use, so a sort
    // that moved the entries cannot mislead it. 32 bits, beside sorted_.
    std::uint32_t last_ = 0;
    mutable std::mutex sort_mutex_;
};

} // namespace TD::Lithoscan
