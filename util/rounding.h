#pragma once
// The two rules that bring doubles back to database integers, and the one
// saturating conversion every double-to-int step goes through: a value
// outside the int range clamps to its bound and NaN becomes 0, so no
// conversion is undefined.
#include <cmath>
#include <concepts>
#include <limits>
#include <utility>

namespace TD::util {

// Truncates toward zero (-2.7 gives -2), saturating at the int range.
inline int saturate_to_int(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= 2147483647.0)
        return std::numeric_limits<int>::max();
    if (v <= -2147483648.0)
        return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// Clamps any integer (64-bit sums and products of coordinates, sizes) into
// the int range.
template <std::integral I>
constexpr int saturate_to_int(I v)
{
    if (std::cmp_greater(v, std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (std::cmp_less(v, std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// floor(v + 0.5), the sum formed in double: halves round upward, also for
// negative values (2.5 gives 3, -2.5 gives -2). Used for matrix, clip and
// outline results.
inline int round_half_up(double v)
{
    const double t = v + 0.5;
    // Inside the int range the floor is the truncation, one less when that
    // went up (a negative fraction): no library call on the hot paths that
    // round every outline vertex and transformed corner.
    if (t < 2147483648.0 && t >= -2147483648.0) {
        const int i = static_cast<int>(t);
        return static_cast<double>(i) > t ? i - 1 : i;
    }
    return saturate_to_int(std::floor(t));
}

} // namespace TD::util
