#pragma once
// The polygons of one layer, their vertices in one contiguous store.
//
// A polygon kept as its own vertex vector costs a vector header and a heap
// block (with the allocator's rounding) besides its vertices; a layer of a
// million small polygons paid more for that than for the vertices. Here
// every polygon of the layer lies in one array of 32-bit words and each
// polygon adds one 32-bit end offset. Both arrays grow in place (see
// GrowBuffer).
//
// A polygon takes one of two forms. Wide: its vertices as they are, two
// words each. Narrow, when every vertex lies within 32767 units of the
// first one in x and in y (nearly every polygon of a mask: a cell's shapes,
// a wire's outline): the first vertex in two words, then each other vertex
// as its 16-bit x and y offsets from the first, in one word. A four-vertex
// outline takes 20 bytes instead of 32. The top bit of the end offset
// marks a narrow polygon. While every polygon of the layer has the same
// vertex count and form (a layer of wires stored as four-vertex outlines)
// no end offsets are kept at all: polygon i starts at word i times the
// words each one takes. The first polygon of another count or form writes
// the offsets of those before it. Polygons keep their insertion order and
// read back exactly the vertices they were given.
//
// Reading a polygon gives a PolygonRef, a view into the store that stays
// good until the next polygon is added (loading finishes before anything
// reads). Its vertices are read by value. A walk that hands polygons to an
// output as util::Polygon<int> copies each into one buffer it reuses
// (PolygonRef::copy_to), so no polygon costs an allocation there either.
// A PolygonRef also views vertices given as points, which is how readers
// hand a polygon to the store.
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <vector>

#include "model/grow_buffer.h"
#include "model/index_iterator.h"
#include "model/tile.h"

namespace TD::Lithoscan {

// A wide polygon's words are its points as they lie in memory, read either
// way (a word is the unsigned counterpart of a coordinate).
static_assert(sizeof(Point) == 2 * sizeof(std::uint32_t), "a point is read as two words");

class PolygonRef {
public:
    using const_iterator = IndexIterator<PolygonRef, Point>;
    using iterator = const_iterator;
    using value_type = Point;

    PolygonRef() = default;
    // A view of n points; they must outlive it. Past 2^32 - 1 points (a
    // store holds far fewer) it throws std::length_error.
    PolygonRef(const Point* first, std::size_t n)
        : words_(reinterpret_cast<const std::uint32_t*>(first)), n_(static_cast<std::uint32_t>(n)), narrow_(false)
    {
        if (n > 0xffffffffu)
            throw std::length_error("more polygon vertices on one layer than the store holds");
    }
    // A view of a stored polygon: n vertices in their wide or narrow form.
    PolygonRef(const std::uint32_t* words, std::size_t n, bool narrow)
        : words_(words), n_(static_cast<std::uint32_t>(n)), narrow_(narrow)
    {
    }

    std::size_t size() const { return n_; }
    bool empty() const { return n_ == 0; }
    Point operator[](std::size_t i) const
    {
        if (!narrow_)
            return {static_cast<int>(words_[2 * i]), static_cast<int>(words_[2 * i + 1])};
        const Point first = origin();
        if (i == 0)
            return first;
        return offset_from(first, words_[i + 1]);
    }
    Point front() const { return (*this)[0]; }
    Point back() const { return (*this)[n_ - 1]; }
    // Iterators read through this view: take them from a named one, not
    // from a temporary that ends before they do.
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, n_}; }

    // As util::Polygon<int>::bounding_box: the zero box below two vertices.
    Rect bounding_box() const
    {
        if (n_ < 2)
            return Rect();
        if (!narrow_)
            return util::bounding_box_of(reinterpret_cast<const Point*>(words_), n_);
        // The offsets' own box, moved to the first vertex.
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        for (std::size_t i = 2; i <= n_; ++i) {
            const int dx = low_half(words_[i]), dy = high_half(words_[i]);
            x0 = dx < x0 ? dx : x0;
            x1 = dx > x1 ? dx : x1;
            y0 = dy < y0 ? dy : y0;
            y1 = dy > y1 ? dy : y1;
        }
        const Point o = origin();
        return {o.x + x0, o.y + y0, o.x + x1, o.y + y1};
    }
    double doubled_area() const { return util::doubled_area_of(*this, n_); }

    // Replaces out's vertices by these, reusing out's storage.
    void copy_to(Poly& out) const
    {
        if (!narrow_) {
            const auto* points = reinterpret_cast<const Point*>(words_);
            out.assign(points, points + n_);
            return;
        }
        out.resize(n_);
        Point* to = out.data();
        const Point first = origin();
        to[0] = first;
        for (std::size_t i = 1; i < n_; ++i)
            to[i] = offset_from(first, words_[i + 1]);
    }
    // A polygon of its own; implicit so that code written against stored
    // util::Polygon<int> objects keeps working, at the price of a copy.
    operator Poly() const
    {
        Poly p(std::size_t{0});
        copy_to(p);
        return p;
    }

    friend bool operator==(const PolygonRef& a, const PolygonRef& b)
    {
        if (a.n_ != b.n_)
            return false;
        for (std::size_t i = 0; i < a.n_; ++i)
            if (!(a[i] == b[i]))
                return false;
        return true;
    }
    friend bool operator==(const PolygonRef& a, const Poly& b) { return a == PolygonRef(b.data(), b.size()); }
    friend bool operator==(const Poly& a, const PolygonRef& b) { return b == a; }
    friend std::ostream& operator<<(std::ostream& os, const PolygonRef& p)
    {
        return util::write_vertices(os, p, p.n_);
    }

private:
    friend class PolygonList;

    static int low_half(std::uint32_t w) { return static_cast<std::int16_t>(w & 0xffffu); }
    static int high_half(std::uint32_t w) { return static_cast<std::int16_t>(w >> 16); }
    static Point offset_from(const Point& o, std::uint32_t w) { return {o.x + low_half(w), o.y + high_half(w)}; }
    Point origin() const { return {static_cast<int>(words_[0]), static_cast<int>(words_[1])}; }

    const std::uint32_t* words_ = nullptr;
    // 32 bits, so that a view is two words: a store holds fewer vertices.
    std::uint32_t n_ = 0;
    bool narrow_ = false;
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
    std::size_t vertex_count() const { return vertices_; }
    // 32-bit words the vertices take in the store.
    std::size_t word_count() const { return words_.size(); }

    PolygonRef operator[](std::size_t i) const
    {
        if (ends_.empty())
            return {words_.data() + i * words_of(uniform_, uniform_narrow_), uniform_, uniform_narrow_};
        const std::size_t first = i == 0 ? 0 : ends_[i - 1] & end_mask;
        const std::uint32_t end = ends_[i];
        const bool narrow = (end & narrow_bit) != 0;
        const std::size_t words = (end & end_mask) - first;
        return {words_.data() + first, narrow ? words - 1 : words / 2, narrow};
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

    // Throws std::length_error past 2^31 - 1 words or 2^32 - 1 polygons on
    // one layer (8 GB of vertices), where the end offsets and the count
    // would wrap.
    void push_back(const Point* first, std::size_t n)
    {
        const bool narrow = fits_narrow(first, n);
        const std::size_t words = words_of(n, narrow);
        if (words > max_words - words_.size() || count_ == max_polygons)
            throw std::length_error("more polygon vertices on one layer than the store holds");
        if (count_ == 0) {
            uniform_ = static_cast<std::uint32_t>(n);
            uniform_narrow_ = narrow;
        }
        const bool uniform = n == uniform_ && narrow == uniform_narrow_;
        if (ends_.empty() && !uniform) {
            // The first polygon of another count or form: from here on
            // each polygon's end is kept, those before it included.
            const std::size_t each = words_of(uniform_, uniform_narrow_);
            const std::uint32_t flag = uniform_narrow_ ? narrow_bit : 0;
            ends_.reserve(count_ + 1);
            for (std::size_t i = 1; i <= count_; ++i)
                ends_.push_back(static_cast<std::uint32_t>(i * each) | flag);
        }
        if (narrow) {
            std::uint32_t* to = words_.extend(words);
            const Point o = first[0];
            to[0] = static_cast<std::uint32_t>(o.x);
            to[1] = static_cast<std::uint32_t>(o.y);
            for (std::size_t i = 1; i < n; ++i) {
                const auto dx = static_cast<std::uint16_t>(first[i].x - o.x);
                const auto dy = static_cast<std::uint16_t>(first[i].y - o.y);
                to[i + 1] = std::uint32_t{dx} | (std::uint32_t{dy} << 16);
            }
        } else {
            words_.append(reinterpret_cast<const std::uint32_t*>(first), words);
        }
        if (!ends_.empty())
            ends_.push_back(static_cast<std::uint32_t>(words_.size()) | (narrow ? narrow_bit : 0));
        ++count_;
        vertices_ += n;
    }
    void push_back(const Poly& p) { push_back(p.data(), p.size()); }
    void push_back(const PolygonRef& p)
    {
        if (!p.narrow_) {
            push_back(reinterpret_cast<const Point*>(p.words_), p.n_);
            return;
        }
        const Poly copy = p;
        push_back(copy);
    }
    void shrink_to_fit()
    {
        words_.shrink_to_fit();
        ends_.shrink_to_fit();
    }

    // Equal when they hold the same polygons in the same order, whatever
    // form each is stored in.
    friend bool operator==(const PolygonList& a, const PolygonList& b) { return same_polygons(a, b); }
    friend bool operator==(const PolygonList& a, const std::vector<Poly>& b) { return same_polygons(a, b); }
    friend std::ostream& operator<<(std::ostream& os, const PolygonList& list)
    {
        os << "{";
        for (std::size_t i = 0; i < list.size(); ++i)
            os << (i ? ", " : " ") << list[i];
        return os << " }";
    }

private:
    static constexpr std::uint32_t narrow_bit = 0x80000000u;
    static constexpr std::uint32_t end_mask = 0x7fffffffu;
    static constexpr std::size_t max_words = end_mask;
    static constexpr std::uint32_t max_polygons = 0xffffffffu;

    template <class List>
    static bool same_polygons(const PolygonList& a, const List& b)
    {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!(a[i] == b[i]))
                return false;
        return true;
    }
    static std::size_t words_of(std::size_t n, bool narrow) { return narrow ? n + 1 : 2 * n; }
    // Narrow when every vertex lies within a 16-bit offset of the first;
    // a polygon of one vertex or none gains nothing from it.
    static bool fits_narrow(const Point* first, std::size_t n)
    {
        if (n < 2)
            return false;
        const std::int64_t x = first[0].x, y = first[0].y;
        for (std::size_t i = 1; i < n; ++i) {
            const std::int64_t dx = first[i].x - x, dy = first[i].y - y;
            if (dx < -32768 || dx > 32767 || dy < -32768 || dy > 32767)
                return false;
        }
        return true;
    }

    GrowBuffer<std::uint32_t> words_;
    // One past the last word of each polygon, narrow_bit set for a narrow
    // one; empty while every polygon has uniform_ vertices in one form.
    GrowBuffer<std::uint32_t> ends_;
    std::uint64_t vertices_ = 0;
    std::uint32_t uniform_ = 0;
    std::uint32_t count_ = 0;
    bool uniform_narrow_ = false;
};

} // namespace TD::Lithoscan
