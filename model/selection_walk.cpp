/*
 * Appends each delivered shape to its list, but once the three lists together hold `limit` shapes
 * it throws SelectionFull with that shape's kind.
 */
#include "model/selection_walk.h"

namespace TD::Lithoscan {

void SelectionInserter::insert(const Rect& r)
{
    // The test comes before the append, so a limit of 0 keeps nothing.
    if (full())
        throw SelectionFull(1);
    rects.push_back(r);
}

void SelectionInserter::insert(const util::Polygon<int, 4>& b)
{
    if (full())
        throw SelectionFull(2);
    boxes.push_back(b);
}

void SelectionInserter::insert(const Poly& p)
{
    if (full())
        throw SelectionFull(3);
    polygons.push_back(p);
}

} // namespace TD::Lithoscan
