#pragma once
// The placement step the text, frame and single-layer walks share with the
// multi-layer walk: a placement whose placed box meets the window strictly
// is entered with the composed output and the window carried into the
// placed cell's frame (model/walk_geometry.h, model/*_iterator.h).
//
// A transformed placement's box is taken before anything is inverted, so a
// matrix that collapses the cell (magnification 0) never reaches inverse();
// one whose box still meets the window but cannot be inverted is skipped.
#include <cstddef>

#include "model/cell.h"
#include "model/offset_iterator.h"
#include "model/transform_iterator.h"
#include "model/walk_geometry.h"
#include "model/walk_placement.h"

namespace TD::Lithoscan {

// Calls f(placement, placed cell, child output, child window, placed box)
// for the plain placements start, start + stride, ... in list order, then
// for the transformed placements of the same indices, each only when its
// placed box meets `window` (those the cell's placement index leaves out
// cannot).
template <class I, class F>
void for_each_placement_in_window(const Cell& cell, const I& it, const Rect& window, F&& f, std::size_t start = 0,
                                  std::size_t stride = 1)
{
    for_each_placement_near(
        cell, window, start, stride, nullptr,
        [&](const Instance<Cell*>& p) {
            if (!p.cell)
                return;
            const Rect placed = placed_box(p.cell->box(), p.offset);
            if (!util::meet(placed, window))
                return;
            f(p, *p.cell, placed_iterator(it, p.offset), moved_back(window, p.offset), placed);
        },
        [&](const TransformedRef<Cell*>& p) {
            if (!p.cell)
                return;
            const Rect placed = placed_box(p.matrix, p.cell->box(), p.offset);
            if (!util::meet(placed, window) || !invertible(p.matrix))
                return;
            f(p, *p.cell, placed_iterator(it, p.offset, p.matrix), window_through_inverse(window, p.offset, p.matrix),
              placed);
        });
}

} // namespace TD::Lithoscan
