#pragma once
// The coordinates of an element, in one of three forms tried in this order:
//     RECT (x1 y1, x2 y2)    blanks allowed anywhere, before the comma too
//     XY n (x y, x y, ...)   n required but unused; each comma touches the
//                            y before it; a trailing comma is accepted
//     (x y)                  the bare point
// All numbers are signed 32-bit and wrap silently.
#include "gds_ascii/keyword.h"
#include "model/element_records.h"

namespace TD::GdsAsc {

// Fills `*target` (not owned) when a form matched: RECT gives a box with
// the vertices (x1, y1), (x2, y1), (x2, y2), (x1, y2) as written (not
// normalised); XY a polygon of the pairs in the order read (possibly none,
// a closing repeat kept); the bare point a point. With a null target the
// coordinates are parsed and dropped (NODE, BOX). When no form matches the
// rule fails and the target is left as it was.
struct XyRule {
    Lithoscan::XyShape* target;

    explicit XyRule(Lithoscan::XyShape* target_) : target(target_) {}

    Match parse(Iterator first, Iterator last) const;
};

using Lithoscan::first_point;

} // namespace TD::GdsAsc
