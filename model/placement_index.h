#pragma once
// A grid over the placed boxes of a cell with many placements, so that a
// walk of a small window tests only the placements near it instead of
// every placement of the cell (an array of thousands, of which a zoomed
// view shows a few).
//
// Placements are numbered as the walks visit them: the plain ones 0 to
// n - 1 in list order, then the transformed ones n + i. The grid spans the
// cell's box, about two placements a bin. A placement lies in
// every bin its placed box (model/walk_geometry.h's placed_box) touches;
// one touching many bins is kept aside and always picked; one whose box
// has no area meets no window and is left out. The pick is a superset of
// the placements whose box meets a window, in ascending order, so a walk
// that tests each picked placement as before visits the same placements in
// the same order as a scan of the lists.
//
// Made once from a loaded cell (Cell::placement_index); it reads the placed
// cells' boxes as they are then, like the cell's own box.
#include <cstdint>
#include <utility>
#include <vector>

#include "model/tile.h"

namespace TD::Lithoscan {

class Cell;

class PlacementIndex {
public:
    explicit PlacementIndex(const Cell& cell);

    // The numbers of the placements whose placed box may meet window,
    // ascending, into picked (cleared first). False, picked untouched, when
    // the window covers so much of the grid that a scan of the lists costs
    // no more.
    bool pick(const Rect& window, std::vector<std::uint32_t>& picked) const;

    // Each placed cell once, in no particular order.
    const std::vector<Cell*>& placed_cells() const { return cells_; }

private:
    // The bin columns (or rows) from x0 to x1, clamped to the grid.
    std::pair<int, int> columns_of(std::int64_t x0, std::int64_t x1) const;
    std::pair<int, int> rows_of(std::int64_t y0, std::int64_t y1) const;

    Rect box_;
    int columns_ = 0, rows_ = 0;
    double column_scale_ = 0, row_scale_ = 0; // bins a unit
    // Per bin, row by row: its placement numbers are
    // numbers_[starts_[b]] to numbers_[starts_[b + 1]].
    std::vector<std::uint32_t> starts_;
    std::vector<std::uint32_t> numbers_;
    std::vector<std::uint32_t> spread_;
    std::vector<Cell*> cells_;
};

} // namespace TD::Lithoscan
