#include "model/placement_matrix.h"

#include <cmath>

#include "model/element_records.h"

namespace TD::Lithoscan {

namespace {

bool near(double a, double b) { return std::fabs(a - b) < kPlacementAngleTolerance; }

// floor(numerator / denominator) for a positive denominator.
std::int64_t floor_div(std::int64_t numerator, std::int64_t denominator)
{
    std::int64_t q = numerator / denominator;
    if ((numerator % denominator != 0) && (numerator < 0))
        --q;
    return q;
}

// floor(span * step / steps + 0.5), exactly: |span| < 2^33 and steps < 2^15,
// so every product fits 64 bits. Equal to the double-precision quotient,
// whose error is far below the 1 / (2 steps) gap to any rounding boundary.
std::int64_t nearest_step(std::int64_t span, std::uint32_t step, std::uint32_t steps)
{
    std::int64_t n = static_cast<std::int64_t>(steps);
    return floor_div(2 * span * static_cast<std::int64_t>(step) + n, 2 * n);
}

// The low 32 bits, as the two's complement int they spell.
int wrap_to_int(std::int64_t v) { return static_cast<int>(static_cast<std::uint32_t>(v)); }

} // namespace

util::Matrix2 placement_matrix(double m, double a, bool reflect)
{
    util::Matrix2 r;
    if (std::fabs(a) < kPlacementAngleTolerance)
        r = util::Matrix2(m, 0.0, 0.0, m);
    else if (near(a, -90.0) || near(a, 270.0))
        r = util::Matrix2(0.0, m, -m, 0.0);
    else if (near(a, 180.0) || near(a, -180.0))
        r = util::Matrix2(-m, 0.0, 0.0, -m);
    else if (near(a, 90.0) || near(a, -270.0))
        r = util::Matrix2(0.0, -m, m, 0.0);
    else {
        double rad = a * 0.017453292519943295;
        double c = std::cos(rad), s = std::sin(rad);
        r = util::Matrix2(m * c, -m * s, m * s, m * c);
    }
    // On the right, so that the reflection about the x axis acts first.
    if (reflect)
        r = r * reflection_matrix();
    return r;
}

util::Point<int> array_step(const util::Point<int>& p0, const util::Point<int>& end, std::uint32_t step,
                            std::uint32_t steps)
{
    const std::int64_t ux = static_cast<std::int64_t>(end.x) - p0.x, uy = static_cast<std::int64_t>(end.y) - p0.y;
    return {wrap_to_int(nearest_step(ux, step, steps)), wrap_to_int(nearest_step(uy, step, steps))};
}

util::Point<int> array_position(const util::Point<int>& p0, const util::Point<int>& p1,
                                const util::Point<int>& p2, std::uint32_t column, std::uint32_t row,
                                std::uint32_t columns, std::uint32_t rows)
{
    return wrapping_sum(wrapping_sum(p0, array_step(p0, p1, column, columns)), array_step(p0, p2, row, rows));
}

util::Matrix2 placement_matrix(const StransRec& record)
{
    return placement_matrix(record.magnification, record.angle, record.reflect);
}

} // namespace TD::Lithoscan
