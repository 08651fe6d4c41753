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
#include "model/polygon_list.h"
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
    // Decided once per placement: the matrix keeps axes on axes (no turn or
    // quarter turns, mirrors, magnification), so a carried box is a box
    // again and two opposite corners give all four; and whether its
    // entries are all -1, 0 or 1 (the eight turns and mirrors), so that
    // points are carried in integers.
    bool axes;
    UnitMatrix unit;

    TransformIterator(const I& i, const util::Point<int>& o, const M& m)
        : inner(i), offset(path_offset(o)), matrix(m), axes(keeps_axes(m)), unit(m)
    {
    }
    TransformIterator(const I& i, const PathOffset& o, const M& m)
        : inner(i), offset(o), matrix(m), axes(keeps_axes(m)), unit(m)
    {
    }
    // The same placement seen through another output (a layer's): what was
    // decided for the matrix carries over.
    template <class J>
    TransformIterator(const I& i, const TransformIterator<J, M>& same)
        : inner(i), offset(same.offset), matrix(same.matrix), axes(same.axes), unit(same.unit)
    {
    }

    util::Point<int> carry(const util::Point<int>& v) const
    {
        return unit.valid ? unit.carry(v, offset) : carried(matrix, v, offset);
    }

    // The four corners of r carried out, in the order (x0, y0), (x1, y0),
    // (x1, y1), (x0, y1) of the stored box.
    util::Polygon<int, 4> carried_box(const util::Rect<int>& r) const
    {
        util::Polygon<int, 4> b(r);
        if (axes) {
            // Under a diagonal matrix x' depends on x alone and y' on y;
            // under an anti-diagonal one x' on y and y' on x. Either way
            // the other two corners mix the coordinates of these two.
            const util::Point<int> a = carry(b.v[0]), c = carry(b.v[2]);
            const bool diagonal = matrix.m[0][1] == 0.0 && matrix.m[1][0] == 0.0;
            b.v[0] = a;
            b.v[2] = c;
            b.v[1] = diagonal ? util::Point<int>(c.x, a.y) : util::Point<int>(a.x, c.y);
            b.v[3] = diagonal ? util::Point<int>(a.x, c.y) : util::Point<int>(c.x, a.y);
            return b;
        }
        for (auto& v : b.v)
            v = carry(v);
        return b;
    }

    void visit(const util::Rect<int>& r)
    {
        if constexpr (rects_for_boxes<I>::value) {
            if (axes) {
                // The box carried_box gives, as the rectangle of its first
                // and third corners.
                deliver(inner, util::Rect<int>(carry(util::Point<int>(r.x0, r.y0)),
                                               carry(util::Point<int>(r.x1, r.y1)), true));
                return;
            }
        }
        deliver(inner, carried_box(r));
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
    // box like a rectangle; where the matrix keeps axes, handed on as the
    // rectangle that box is.
    void mark(const util::Rect<int>& r)
    {
        if (axes) {
            inner.mark(util::Rect<int>(carry(util::Point<int>(r.x0, r.y0)), carry(util::Point<int>(r.x1, r.y1)), true));
            return;
        }
        inner.mark(carried_box(r));
    }
    void coarse() { inner.coarse(); }
};

template <class I, class M>
struct wants_marks<TransformIterator<I, M>> : wants_marks<I> {};
template <class I, class M>
struct rects_for_boxes<TransformIterator<I, M>> : rects_for_boxes<I> {};

// A stored polygon carried straight from the layer's store into the walk's
// scratch polygon (model/walk_polygons.h), one copy.
template <class I, class M>
void visit_stored(TransformIterator<I, M>& w, const PolygonRef& stored, util::Polygon<int>& scratch)
{
    scratch.resize(stored.size());
    for (std::size_t i = 0; i < stored.size(); ++i)
        scratch[i] = w.carry(stored[i]);
    deliver(w.inner, scratch);
}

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
    return {SubscriptIterator<I>(w.inner, key), w};
}

} // namespace TD::Lithoscan
