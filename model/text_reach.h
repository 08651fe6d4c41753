#pragma once
// Where the texts of a cell hierarchy can be: for each cell, the box of
// every text position of the cell and of the cells it places at any depth,
// in the cell's own frame, and how many placement levels lie below it.
//
// The text walk uses it to pass over placed cells that cannot hold a text
// inside its window, whatever their shapes' box says: a cell of texts only
// has a box of a point or a line, and a label may lie outside the shapes.
// The box is kept in double and placements are applied to it without
// rounding, so it holds the exact position of every text; the walk allows
// for the rounding of each placement level on top.
//
// One memo serves one walk: it is filled on demand and never invalidated.
#include <unordered_map>

#include "model/cell.h"

namespace TD::Lithoscan {

struct TextReach {
    // Whether the cell or a cell it places holds a text at all.
    bool any = false;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // Placement levels between the cell and its deepest text.
    unsigned levels = 0;

    void add(double x, double y);
};

class TextReachMemo {
public:
    const TextReach& of(const Cell& cell);

private:
    std::unordered_map<const Cell*, TextReach> known_;
};

} // namespace TD::Lithoscan
