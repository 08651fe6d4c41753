#pragma once
// The walk's output inside a cell reached through at least one placement
// with a matrix: the wrapped output, an offset and the accumulated matrix.
// A point v of the current cell lies at R(matrix v) + offset in the frame
// where the walk began, R(a) = floor(a + 0.5) per coordinate, the sum
// saturating at the int range once, at the end.
//
// Shapes are carried out to that frame just before they are handed on: a
// rectangle becomes the four-vertex box (x0, y0), (x1, y0), (x1, y1),
// (x0, y1), each corner transformed and moved, so the output measures it as
// a polygon; a polygon is transformed in a copy. Once a walk has passed a
// matrix it stays on this wrapper down to the leaves.
#include "model/instance.h"
#include "model/offset_iterator.h"
#include "model/subscript_iterator.h"
#include "model/text_ref.h"
#include "model/walk_geometry.h"
#include "util/geometry.h"

namespace TD::Lithoscan {

template <class I, class M = Transform>
struct TransformIterator {
    I inner;
    // The exact sum, as in OffsetIterator; a carried point saturates.
    PathOffset offset;
    M matrix;

    TransformIterator(const I& i, const util::Point<int>& o, const M& m) : inner(i), offset(path_offset(o)), matrix(m)
    {
    }
    TransformIterator(const I& i, const PathOffset& o, const M& m) : inner(i), offset(o), matrix(m) {}

    util::Point<int> carry(const util::Point<int>& v) const { return carried(matrix, v, offset); }

    void visit(const util::Rect<int>& r)
    {
        util::Polygon<int, 4> b(r);
        for (auto& v : b.v)
            v = carry(v);
        deliver(inner, b);
    }
    void visit(const util::Polygon<int>& p)
    {
        util::Polygon<int> q(p);
        for (auto& v : q)
            v = carry(v);
        deliver(inner, q);
    }
    // The selection walks' name for the same delivery.
    template <class Shape>
    void insert(const Shape& s)
    {
        visit(s);
    }
    void visit(const TextRef& t) { inner.visit(TextRef(carry(t.position), t.text)); }
    // A left-out shape's or placement's box, carried out as a four-vertex
    // box like a rectangle.
    void mark(const util::Rect<int>& r)
    {
        util::Polygon<int, 4> b(r);
        for (auto& v : b.v)
            v = carry(v);
        inner.mark(b);
    }
};

template <class I, class M>
struct wants_marks<TransformIterator<I, M>> : wants_marks<I> {};

// At a transformed placement (offset o, matrix n) of the cell where the
// walk began.
template <class I>
TransformIterator<I> placed_iterator(const I& it, const util::Point<int>& o, const Transform& n)
{
    return {it, o, n};
}

// Hand-over from a plain path: the offsets add up, the matrix is n.
template <class I>
TransformIterator<I> placed_iterator(const OffsetIterator<I>& w, const util::Point<int>& o, const Transform& n)
{
    return {w.inner, path_plus(w.offset, o), n};
}

// Below a matrix M, a placement offset is turned by M and rounded before it
// is added; a placement matrix composes on the right (M x N).
template <class I, class M>
TransformIterator<I, M> placed_iterator(const TransformIterator<I, M>& w, const util::Point<int>& o)
{
    return {w.inner, path_plus(w.offset, w.matrix, o), w.matrix};
}

template <class I, class M>
TransformIterator<I, M> placed_iterator(const TransformIterator<I, M>& w, const util::Point<int>& o,
                                        const Transform& n)
{
    return {w.inner, path_plus(w.offset, w.matrix, o), w.matrix * n};
}

template <class I, class M>
TransformIterator<SubscriptIterator<I>, M> layer_iterator(const TransformIterator<I, M>& w, unsigned key)
{
    return {SubscriptIterator<I>(w.inner, key), w.offset, w.matrix};
}

} // namespace TD::Lithoscan
