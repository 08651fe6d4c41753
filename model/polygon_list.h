#pragma once
// The polygons of one layer, their vertices in one contiguous store.
//
// A polygon kept as its own vertex vector costs a vector header and a heap
// block (with the allocator's rounding) besides its vertices; a layer of a
// million small polygons paid more for that than for the vertices. Here
// every vertex of the layer lies in one array and each polygon adds one
// 32-bit end offset. Both arrays grow in place (see GrowBuffer). While
// every polygon of the layer has the same vertex count (a layer of wires
// stored as four-vertex outlines, of boxes turned off the axes) no end
// offsets are kept at all: polygon i starts at vertex i times that count.
// The first polygon of another count writes the offsets of those before
// it. Polygons keep their insertion order and their vertices exactly as
// given.
//
// Reading a polygon gives a PolygonRef, a view into the store that stays
// good until the next polygon is added (loading finishes before anything
// reads). A walk that hands polygons to an output as util::Polygon<int>
// copies each into one buffer it reuses (PolygonRef::copy_to), so no
// polygon costs an allocation there either.
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <vector>

#include "model/grow_buffer.h"
#include "model/index_iterator.h"
#include "model/tile.h"

namespace TD::Lithoscan {

class PolygonRef {
public:
    PolygonRef() = default;
    PolygonRef(const Point* first, std::size_t n) : first_(first), n_(n) {}

    const Point* data() const { return first_; }
    std::size_t size() const { return n_; }
    bool empty() const { return n_ == 0; }
    const Point* begin() const { return first_; }
    const Point* end() const { return first_ + n_; }
    const Point& operator[](std::size_t i) const { return first_[i]; }
    const Point& front() const { return first_[0]; }
    const Point& back() const { return first_[n_ - 1]; }

    // As util::Polygon<int>::bounding_box: the zero box below two vertices.
    Rect bounding_box() const { return n_ < 2 ? Rect() : util::bounding_box_of(first_, n_); }
    double doubled_area() const { return util::doubled_area_of(first_, n_); }

    // Replaces out's vertices by these, reusing out's storage.
    void copy_to(Poly& out) const { out.assign(first_, first_ + n_); }
    // A polygon of its own; implicit so that code written against stored
    // util::Polygon<int> objects keeps working, at the price of a copy.
    operator Poly() const { return Poly(first_, first_ + n_); }

    friend bool operator==(const PolygonRef& a, const PolygonRef& b)
    {
        if (a.n_ != b.n_)
            return false;
        for (std::size_t i = 0; i < a.n_; ++i)
            if (!(a.first_[i] == b.first_[i]))
                return false;
        return true;
    }
    friend bool operator==(const PolygonRef& a, const Poly& b) { return a == PolygonRef(b.data(), b.size()); }
    friend bool operator==(const Poly& a, const PolygonRef& b) { return b == a; }
    friend std::ostream& operator<<(std::ostream& os, const PolygonRef& p)
    {
        return util::write_vertices(os, p.first_, p.n_);
    }

private:
    const Point* first_ = nullptr;
    std::size_t n_ = 0;
};

class PolygonList {
public:
    using const_iterator = IndexIterator<PolygonList, PolygonRef>;
    using iterator = const_iterator;
    using value_type = PolygonRef;
    using size_type = std::size_t;

    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    // Vertices of all polygons together.
    std::size_t vertex_count() const { return vertices_.size(); }

    PolygonRef operator[](std::size_t i) const
    {
        if (ends_.empty())
            return {vertices_.data() + i * std::size_t{uniform_}, uniform_};
        const std::size_t first = i == 0 ? 0 : ends_[i - 1];
        return {vertices_.data() + first, ends_[i] - first};
    }
    PolygonRef at(std::size_t i) const
    {
        if (i >= size())
            throw std::out_of_range("PolygonList::at");
        return (*this)[i];
    }
    PolygonRef front() const { return (*this)[0]; }
    PolygonRef back() const { return (*this)[size() - 1]; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    // Throws std::length_error past 2^32 - 1 vertices or polygons on one
    // layer (32 GB of vertices), where the 32-bit end offsets and the count
    // would wrap.
    void push_back(const Point* first, std::size_t n)
    {
        if (n > max_vertices - vertices_.size() || count_ == max_polygons)
            throw std::length_error("more polygon vertices on one layer than the store holds");
        if (count_ == 0)
            uniform_ = static_cast<std::uint32_t>(n);
        if (ends_.empty() && n != uniform_) {
            // The first polygon of another count: from here on each
            // polygon's end is kept, those before it included.
            ends_.reserve(count_ + 1);
            for (std::size_t i = 1; i <= count_; ++i)
                ends_.push_back(static_cast<std::uint32_t>(i * std::size_t{uniform_}));
        }
        vertices_.append(first, n);
        if (!ends_.empty() || n != uniform_)
            ends_.push_back(static_cast<std::uint32_t>(vertices_.size()));
        ++count_;
    }
    void push_back(const Poly& p) { push_back(p.data(), p.size()); }
    void shrink_to_fit()
    {
        vertices_.shrink_to_fit();
        ends_.shrink_to_fit();
    }

    friend bool operator==(const PolygonList& a, const PolygonList& b)
    {
        if (a.size() != b.size() || !(a.vertices_ == b.vertices_))
            return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (a[i].size() != b[i].size())
                return false;
        return true;
    }
    friend bool operator==(const PolygonList& a, const std::vector<Poly>& b)
    {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < b.size(); ++i)
            if (!(a[i] == b[i]))
                return false;
        return true;
    }
    friend std::ostream& operator<<(std::ostream& os, const PolygonList& list)
    {
        os << "{";
        for (std::size_t i = 0; i < list.size(); ++i)
            os << (i ? ", " : " ") << list[i];
        return os << " }";
    }

private:
    static constexpr std::size_t max_vertices = 0xffffffffu;
    static constexpr std::uint32_t max_polygons = 0xffffffffu;

    GrowBuffer<Point> vertices_;
    // One past the last vertex of each polygon: 32 bits, 4 bytes a polygon;
    // empty while every polygon has uniform_ vertices.
    GrowBuffer<std::uint32_t> ends_;
    std::uint32_t uniform_ = 0;
    std::uint32_t count_ = 0;
};

} // namespace TD::Lithoscan
