/*
 * Holds one atomic bit per pixel in rows of 64-bit words; test, clear and the row and run reads
 * below serve for_each_rect, whose rectangles rects gathers.
 */
#include "render/pixel_marks.h"

#include <algorithm>
#include <bit>

namespace TD::Lithoscan {

PixelMarks::PixelMarks(int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    width_ = width;
    height_ = height;
    // Rounded up to whole words: a width of 100 takes 2 words a row.
    words_per_row_ = (static_cast<std::size_t>(width) + 63) / 64;
    bits_ = std::make_unique<std::atomic<std::uint64_t>[]>(words_per_row_ * static_cast<std::size_t>(height));
}

bool PixelMarks::test(int x, int y) const
{
    // A pixel outside the picture reads as unmarked.
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return false;
    return (word(y, static_cast<std::size_t>(x) / 64) >> (x % 64)) & 1u;
}

void PixelMarks::clear()
{
    const std::size_t n = words_per_row_ * static_cast<std::size_t>(height_);
    for (std::size_t i = 0; i < n; ++i)
        bits_[i].store(0, std::memory_order_relaxed);
}

bool PixelMarks::same_as_row_above(int y) const
{
    // Compares whole words, so callers pass only rows y >= 1.
    for (std::size_t k = 0; k < words_per_row_; ++k)
        if (word(y, k) != word(y - 1, k))
            return false;
    return true;
}

int PixelMarks::run_end(int y, int x) const
{
    while (x < width_) {
        // The unmarked bits from x on; the zeros shifted in stand for the
        // columns past this word, which the next word decides.
        const std::uint64_t v = ~word(y, static_cast<std::size_t>(x) / 64) >> (x % 64);
        if (v == 0) {
            // Every bit from x to the word's end is marked, so the run goes on into the next word:
            // x = 70 moves on to 128.
            x = (x / 64 + 1) * 64;
            continue;
        }
        x += std::countr_zero(v);
        break;
    }
    return std::min(x, width_);
}

std::vector<PixelRect> PixelMarks::rects() const
{
    std::vector<PixelRect> out;
    for_each_rect([&out](const PixelRect& r) { out.push_back(r); });
    return out;
}

} // namespace TD::Lithoscan
