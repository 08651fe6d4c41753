#pragma once
// The two rules that bring doubles back to database integers, and the one
// saturating conversion every double-to-int step goes through: a value
// outside the int range clamps to its bound and NaN becomes 0, so no
// conversion is undefined.
#include <cmath>
#include <limits>

namespace TD::util {

// Truncates toward zero, saturating at the int range.
inline int saturate_to_int(double v)
{
    if (!(v == v))
        return 0;
    if (v >= 2147483647.0)
        return std::numeric_limits<int>::max();
    if (v <= -2147483648.0)
        return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// floor(v + 0.5): halves round upward, also for negative values
// (2.5 gives 3, -2.5 gives -2). Used for matrix, clip and outline results.
inline int round_half_up(double v)
{
    return saturate_to_int(std::floor(v + 0.5));
}

// Clamps a 64-bit integer into the int range.
inline int saturate_to_int(long long v)
{
    if (v > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

} // namespace TD::util
