#pragma once
// Reading a bitmap in tests: its pixels as colours and as a picture of
// characters ('#' for pixels of one colour, '.' for all others), so pixel
// rules read as small drawings.
#include <string>
#include <vector>

#include "platform/gui/bitmap.h"

namespace TD::test {

inline std::vector<std::string> picture(const platform::TBitmap& bitmap, platform::TColor ink)
{
    std::vector<std::string> rows;
    for (int y = 0; y < bitmap.Height(); ++y) {
        std::string row;
        for (int x = 0; x < bitmap.Width(); ++x)
            row += platform::from_pixel(bitmap.Image().pixel(x, y)) == ink ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

inline platform::TColor color_at(const platform::TBitmap& bitmap, int x, int y)
{
    return platform::from_pixel(bitmap.Image().pixel(x, y));
}

// Pixels of `bitmap` that are not white.
inline int inked(const platform::TBitmap& bitmap)
{
    int count = 0;
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            count += bitmap.Image().pixel(x, y) != 0xFFFFFFFFu;
    return count;
}

} // namespace TD::test
