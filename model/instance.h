#pragma once
// The two kinds of placement of one cell inside another.
//
// Instance<Cell*>: a point p of the placed cell lies at p + offset in the
// placing cell. Instance<Cell*, Transform>: a point (x, y) lies at
// (floor(m00 x + m01 y + 0.5), floor(m10 x + m11 y + 0.5)) + offset. The
// placed cell is not owned; it belongs to the loaded file.
#include "util/geometry.h"

namespace TD::Lithoscan {

using Transform = util::Matrix2;

// Exactly (1, 0, 0, 1), compared as doubles without tolerance.
inline bool is_identity_matrix(const Transform& m)
{
    return m.m[0][0] == 1.0 && m.m[0][1] == 0.0 && m.m[1][0] == 0.0 && m.m[1][1] == 1.0;
}

template <class C, class M = void>
struct Instance;

template <class C>
struct Instance<C, void> {
    util::Point<int> offset;
    C cell{};

    Instance() = default;
    Instance(const util::Point<int>& o, C c) : offset(o), cell(c) {}
};

template <class C>
struct Instance<C, Transform> {
    util::Point<int> offset;
    C cell{};
    Transform matrix{1.0, 0.0, 0.0, 1.0};

    Instance() = default;
    Instance(const util::Point<int>& o, C c, const Transform& m) : offset(o), cell(c), matrix(m) {}

    // Exactly (1, 0, 0, 1), compared as doubles without tolerance.
    bool is_identity() const { return is_identity_matrix(matrix); }
};

} // namespace TD::Lithoscan
