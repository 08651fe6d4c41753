#pragma once
// The placements of one cell that carry a matrix, each distinct matrix
// stored once.
//
// Such a placement took 48 bytes, 32 of them its matrix, while a cell with
// thousands of placements uses a handful of distinct matrices (the right-
// angle turns and mirrors, a magnification or two). Here a placement keeps
// its offset, its cell and a 4-byte index into the list's table of
// matrices: 20 bytes. Matrices are told apart by their bits, so each
// placement reads back exactly the matrix it was stored with.
//
// Reading an entry gives a TransformedRef: the members `offset`, `cell` and
// `matrix` (a reference into the table) of the Instance it was stored
// from, which it also converts to. Iterators hand out such values, so
// `for (const auto& p : list)` and `list[i].matrix` read as before. Filled
// by one loader thread; references stay good until the next placement is
// added.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "model/grow_buffer.h"
#include "model/index_iterator.h"
#include "model/instance.h"

namespace TD::Lithoscan {

template <class C>
struct TransformedRef {
    util::Point<int> offset;
    C cell;
    const Transform& matrix;

    bool is_identity() const { return is_identity_matrix(matrix); }
    operator Instance<C, Transform>() const { return Instance<C, Transform>(offset, cell, matrix); }
};

template <class C>
class TransformedList {
#pragma pack(push, 4)
    // Packed to 4-byte alignment: 20 bytes instead of 24.
    struct Record {
        util::Point<int> offset;
        C cell;
        std::uint32_t matrix;
    };
#pragma pack(pop)

public:
    using const_iterator = IndexIterator<TransformedList, TransformedRef<C>>;
    using iterator = const_iterator;
    using value_type = TransformedRef<C>;
    using size_type = std::size_t;

    std::size_t size() const { return records_.size(); }
    bool empty() const { return records_.empty(); }
    std::size_t capacity() const { return records_.capacity(); }
    void reserve(std::size_t n) { records_.reserve(n); }
    // Distinct matrices held (the table may hold a matrix twice when a cell
    // uses more than `searched` of them).
    std::size_t matrix_count() const { return matrices_.size(); }

    TransformedRef<C> operator[](std::size_t i) const
    {
        const Record& r = records_[i];
        return {r.offset, r.cell, matrices_[r.matrix]};
    }
    TransformedRef<C> at(std::size_t i) const
    {
        if (i >= size())
            throw std::out_of_range("TransformedList::at");
        return (*this)[i];
    }
    TransformedRef<C> front() const { return (*this)[0]; }
    TransformedRef<C> back() const { return (*this)[size() - 1]; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    void emplace_back(const util::Point<int>& offset, C cell, const Transform& matrix)
    {
        records_.push_back(Record{offset, cell, matrix_index(matrix)});
    }
    void push_back(const Instance<C, Transform>& p) { emplace_back(p.offset, p.cell, p.matrix); }

    // Keeps the entries for which keep(index) is true, in their order.
    template <class F>
    void keep_if(F&& keep)
    {
        records_.keep_if(keep);
    }
    void shrink_to_fit()
    {
        records_.shrink_to_fit();
        matrices_.shrink_to_fit();
    }
    void clear()
    {
        records_.clear();
        matrices_.clear();
        last_ = 0;
    }
    void swap(TransformedList& other) noexcept
    {
        records_.swap(other.records_);
        matrices_.swap(other.matrices_);
        std::swap(last_, other.last_);
    }

private:
    // A cell using more distinct matrices than this (placements at
    // arbitrary angles) stores a new one without searching the whole table,
    // so adding stays linear; only the memory saving is lost.
    static constexpr std::size_t searched = 16;

    static bool same_bits(const Transform& a, const Transform& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

    std::uint32_t matrix_index(const Transform& m)
    {
        // Placements of one matrix come in runs (an array, a row of cells).
        if (last_ < matrices_.size() && same_bits(matrices_[last_], m))
            return last_;
        const std::size_t n = matrices_.size() < searched ? matrices_.size() : searched;
        for (std::size_t i = 0; i < n; ++i)
            if (same_bits(matrices_[i], m))
                return last_ = static_cast<std::uint32_t>(i);
        if (matrices_.size() >= 0xffffffffu)
            throw std::length_error("more placement matrices in one cell than the table holds");
        matrices_.push_back(m);
        return last_ = static_cast<std::uint32_t>(matrices_.size() - 1);
    }

    GrowBuffer<Record> records_;
    GrowBuffer<Transform> matrices_;
    std::uint32_t last_ = 0;
};

} // namespace TD::Lithoscan
