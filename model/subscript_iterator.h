#pragma once
// The output of a hierarchy walk as seen by one layer: the walk's output
// and the layer key ((datatype << 16) | layer number). It passes every
// shape on unchanged; outputs that keep one target per layer specialise it
// or overload layer_iterator for their own type.
#include <type_traits>
#include <utility>

namespace TD::Lithoscan {

// Hands a shape to a walk output. An output held by value takes it through
// its visit; one held by pointer (the bounded selection list) through its
// insert. The placement wrappers pass their mapped shapes on this way, so
// they serve both kinds.
template <class I, class S>
void deliver(I& out, const S& shape)
{
    out.visit(shape);
}

template <class I, class S>
void deliver(I* out, const S& shape)
{
    out->insert(shape);
}

// Whether a walk output wants what the level-of-detail rules leave out
// marked: a drawing does, so that a shape or placement too small to draw
// still shows as the pixels it covers (it.mark(rect), and below a matrix
// it.mark(box)), and is told with it.coarse() when a rule draws a layer or
// tile as its box or ends a layer's shapes early; the export and the
// searches do not, and never see a mark. The wrappers want marks when
// their inner output does.
template <class I>
struct wants_marks : std::false_type {};

// Whether a walk output takes a rectangle carried out through a matrix that
// keeps axes as the rectangle of its two carried corners, the same thing to
// it as the four-vertex box of those corners (a drawing: its box and its
// rectangle cover the same pixels). Other outputs see the box, whose
// vertex order they keep. The wrappers follow their inner output.
template <class I>
struct rects_for_boxes : std::false_type {};

template <class I>
struct SubscriptIterator {
    I inner;
    unsigned key = 0;

    SubscriptIterator(const I& i, unsigned k) : inner(i), key(k) {}

    template <class Shape>
    void visit(const Shape& s)
    {
        deliver(inner, s);
    }
    template <class Shape>
    void mark(const Shape& s)
    {
        inner.mark(s);
    }
    void coarse() { inner.coarse(); }
};

template <class I>
struct wants_marks<SubscriptIterator<I>> : wants_marks<I> {};
template <class I>
struct rects_for_boxes<SubscriptIterator<I>> : rects_for_boxes<I> {};

// The iterator a cell walk hands to the walk of its layer of key: at the
// cell where the walk began, a copy of the walk's own output. The
// placement wrappers overload this with their subscripted forms.
template <class I>
I layer_iterator(const I& it, unsigned /*key*/)
{
    return it;
}

} // namespace TD::Lithoscan
