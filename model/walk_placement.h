#pragma once
// The step into one placement, shared by every hierarchy walk (the
// level-of-detail walk and the selection walks): the placed cell's box is
// carried into the placing cell and tested against the window; when it
// meets, the window goes the other way, into the placed cell's frame, and
// the walk's output is composed with the placement (placed_iterator).
//
// A plain placement moves the window back by its offset. A transformed one
// takes the box of the window's corners, moved back by the offset, through
// the inverse matrix; a singular matrix maps the placed cell onto a line or
// a point and has no inverse, so such a placement is skipped.
#include "model/cell.h"
#include "model/offset_iterator.h"
#include "model/transform_iterator.h"
#include "model/walk_geometry.h"

namespace TD::Lithoscan {

// Calls walk(placed cell, output for it, window in its frame) when the
// placed cell's box, moved by the offset, meets window. A placement
// without a cell is skipped.
template <class I, class F>
void enter_placement(const Instance<Cell*>& p, const I& it, const Rect& window, F&& walk)
{
    if (!p.cell || !util::meet(placed_box(p.cell->box(), p.offset), window))
        return;
    walk(*p.cell, placed_iterator(it, p.offset), moved_back(window, p.offset));
}

// The same through a matrix: the placed cell's box goes through it before
// the offset is added.
template <class I, class F>
void enter_placement(const Instance<Cell*, Transform>& p, const I& it, const Rect& window, F&& walk)
{
    if (!p.cell || !util::meet(placed_box(p.matrix, p.cell->box(), p.offset), window))
        return;
    if (!invertible(p.matrix))
        return;
    walk(*p.cell, placed_iterator(it, p.offset, p.matrix), window_through_inverse(window, p.offset, p.matrix));
}

} // namespace TD::Lithoscan
