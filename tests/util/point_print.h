#pragma once
// How failing geometry tests print an integer point: "(x, y)".
#include <ostream>

#include "util/geometry.h"

namespace TD::util {

inline void PrintTo(const Point<int>& p, std::ostream* os) { *os << '(' << p.x << ", " << p.y << ')'; }

} // namespace TD::util
