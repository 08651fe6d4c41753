#pragma once
// What both GDSII readers agree on for placements: the 2x2 matrix of a
// STRANS group and the positions of an expanded array reference.
//
// Matrices are row-major (m00, m01, m10, m11); a point (x, y) of the placed
// cell goes to (m00 x + m01 y, m10 x + m11 y) before the offset is added.
// Positions are database units (32-bit).
#include <cstdint>

#include "model/element_records.h"
#include "util/geometry.h"

namespace TD::Lithoscan {

// Angles within this many degrees of 0, +-90, +-180 or 270/-270 give exact
// matrices (zeros and exactly +-magnification).
inline constexpr double kPlacementAngleTolerance = 1e-4;

// Magnification times rotation (counter-clockwise, degrees), with the
// reflection about the x axis applied first when `reflect` is set. The
// special angles are tested in the order 0, -90/270, +-180, 90/-270; any
// other angle, 360 included, goes through sine and cosine and is therefore
// not exact. The magnification is used as given (zero or negative too).
util::Matrix2 placement_matrix(double magnification, double angle_degrees, bool reflect);

// The matrix of a STRANS record: its magnification, angle and reflection.
util::Matrix2 placement_matrix(const StransRec& record);

// The largest column or row count a stream file can express (a signed
// 16-bit field). Counts outside 1..kMaxArrayCount make an AREF malformed.
inline constexpr std::uint32_t kMaxArrayCount = 32767;

inline constexpr bool array_counts_valid(std::uint32_t columns, std::uint32_t rows)
{
    return columns >= 1 && columns <= kMaxArrayCount && rows >= 1 && rows <= kMaxArrayCount;
}

// The step (p1 - p0) * step / steps of an array lattice, each coordinate
// rounded to nearest (floor(v + 0.5), exact in 64 bits) and then wrapped to
// 32 bits. An array's positions are p0 plus one column step plus one row
// step, so a reader computes each step once per column and once per row.
util::Point<int> array_step(const util::Point<int>& p0, const util::Point<int>& end, std::uint32_t step,
                            std::uint32_t steps);

// a + b, each coordinate wrapped to 32 bits as the array positions are.
inline util::Point<int> wrapping_sum(const util::Point<int>& a, const util::Point<int>& b)
{
    return {static_cast<int>(static_cast<std::uint32_t>(a.x) + static_cast<std::uint32_t>(b.x)),
            static_cast<int>(static_cast<std::uint32_t>(a.y) + static_cast<std::uint32_t>(b.y))};
}

// Position of element (column, row) of an array with reference point p0,
// p1 `columns` column steps from p0 and p2 `rows` row steps from p0:
// p0 + nearest((p1 - p0) * column / columns) + nearest((p2 - p0) * row / rows),
// nearest(v) = floor(v + 0.5), each position from p0 afresh so that errors
// do not add up. Spans are formed in 64 bits and rounded exactly; the final
// sum wraps to 32 bits. Requires valid counts (see array_counts_valid).
util::Point<int> array_position(const util::Point<int>& p0, const util::Point<int>& p1,
                                const util::Point<int>& p2, std::uint32_t column, std::uint32_t row,
                                std::uint32_t columns, std::uint32_t rows);

} // namespace TD::Lithoscan
