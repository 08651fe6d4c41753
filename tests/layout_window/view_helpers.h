#pragma once
// A view transform of a given scale and origin, for the tests' tables.
#include "render/canvas_transform.h"

namespace TD::Lithoscan::test {

inline CanvasTransform make_view(double scale, util::Point<int> origin)
{
    CanvasTransform view(scale);
    view.origin = origin;
    return view;
}

} // namespace TD::Lithoscan::test
