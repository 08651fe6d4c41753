#pragma once
// The walk's output inside a cell reached through plain placements only:
// the wrapped output and the sum of the placement offsets on the path. A
// point p of the current cell lies at p + offset in the frame where the walk
// began. Shapes are moved in a temporary copy just before they are handed
// on; stored shapes are never changed. Sums saturate at the int range.
//
// A plain value: copies copy the offset and whatever the wrapped output
// shares (the search iterators share their best point and square; a
// pointer to a selection list shares the list).
//
// The offset is the exact sum (PathOffset): only the shapes carried out
// with it saturate, so a shape past the int range is never moved back into
// it by a later placement.
#include "model/polygon_list.h"
#include "model/subscript_iterator.h"
#include "model/text_ref.h"
#include "model/walk_geometry.h"
#include "util/geometry.h"

namespace TD::Lithoscan {

template <class I>
struct OffsetIterator {
    I inner;
    PathOffset offset;

    OffsetIterator(const I& i, const util::Point<int>& o) : inner(i), offset(path_offset(o)) {}
    OffsetIterator(const I& i, const PathOffset& o) : inner(i), offset(o) {}

    void visit(const util::Rect<int>& r) { deliver(inner, moved(r, offset)); }
    void visit(const util::Polygon<int>& p)
    {
        util::Polygon<int> q(p);
        move(q, offset);
        deliver(inner, q);
    }
    // The selection walks' name for the same delivery.
    template <class Shape>
    void insert(const Shape& s)
    {
        visit(s);
    }
    void visit(const TextRef& t) { inner.visit(t + offset); }
    // A left-out shape's or placement's box, moved like a shape.
    void mark(const util::Rect<int>& r) { inner.mark(moved(r, offset)); }
    // That something was drawn coarser than its shapes, as it is.
    void coarse() { inner.coarse(); }
};

template <class I>
struct wants_marks<OffsetIterator<I>> : wants_marks<I> {};

// A stored polygon moved straight from the layer's store into the walk's
// scratch polygon (model/walk_polygons.h), one copy.
template <class I>
void visit_stored(OffsetIterator<I>& w, const PolygonRef& stored, util::Polygon<int>& scratch)
{
    scratch.resize(stored.size());
    for (std::size_t i = 0; i < stored.size(); ++i)
        scratch[i] = moved(stored[i], w.offset);
    deliver(w.inner, scratch);
}

// At a plain placement (offset o) of the cell where the walk began.
template <class I>
OffsetIterator<I> placed_iterator(const I& it, const util::Point<int>& o)
{
    return {it, o};
}

// At a plain placement inside a placed cell: the offsets add up.
template <class I>
OffsetIterator<I> placed_iterator(const OffsetIterator<I>& w, const util::Point<int>& o)
{
    return {w.inner, path_plus(w.offset, o)};
}

template <class I>
OffsetIterator<SubscriptIterator<I>> layer_iterator(const OffsetIterator<I>& w, unsigned key)
{
    return {SubscriptIterator<I>(w.inner, key), w.offset};
}

} // namespace TD::Lithoscan
