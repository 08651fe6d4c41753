// The two search entries of a cell, each one walk with a search iterator
// whose own square is the walk's window.
#include "model/cell.h"
#include "model/closest_iterator.h"
#include "model/walk.h"

namespace TD::Lithoscan {

namespace {

template <class Search>
Point search(const Cell& cell, const Point& query, const Point& start, const LayerSet& layers, unsigned threshold,
             int depth)
{
    Search it(query, start);
    // The window is the shared square itself, so the walk sees every
    // shrink. A budget of 1: the iterators' shared state is unguarded.
    const Rect& window = *it.square;
    cell.for_each_shape(it, window, layers, threshold, depth, 1);
    return *it.best;
}

} // namespace

Point Cell::closest(const Point& query, const Point& start, const LayerSet& layers, unsigned threshold,
                    int depth) const
{
    return search<ClosestIterator>(*this, query, start, layers, threshold, depth);
}

Point Cell::closest_vertex(const Point& query, const Point& start, const LayerSet& layers, unsigned threshold,
                           int depth) const
{
    return search<ClosestVertexIterator>(*this, query, start, layers, threshold, depth);
}

} // namespace TD::Lithoscan
