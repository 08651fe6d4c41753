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
    words_per_row_ = (static_cast<std::size_t>(width) + 63) / 64;
    bits_ = std::make_unique<std::atomic<std::uint64_t>[]>(words_per_row_ * static_cast<std::size_t>(height));
}

bool PixelMarks::test(int x, int y) const
{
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
    struct Run {
        int x0, x1, top;
    };
    std::vector<PixelRect> out;
    std::vector<Run> open, next;
    for (int y = 0; y <= height_; ++y) {
        // A row marked as the one above continues every open run.
        if (y > 0 && y < height_ && same_as_row_above(y))
            continue;
        next.clear();
        std::size_t o = 0;
        auto close_before = [&](int x0) __attribute__((always_inline)) {
            // Open runs that start left of x0 and were not continued end
            // above this row.
            while (o < open.size() && open[o].x0 < x0) {
                out.push_back({open[o].x0, open[o].top, open[o].x1, y});
                ++o;
            }
        };
        auto take_run = [&](int x0, int x1) {
            close_before(x0);
            if (o < open.size() && open[o].x0 == x0 && open[o].x1 == x1) {
                next.push_back(open[o++]);
                return;
            }
            if (o < open.size() && open[o].x0 == x0) {
                out.push_back({open[o].x0, open[o].top, open[o].x1, y});
                ++o;
            }
            next.push_back({x0, x1, y});
        };
        if (y < height_)
            runs_of_row(y, take_run);
        close_before(width_ + 1);
        open.swap(next);
    }
    return out;
}

} // namespace TD::Lithoscan
