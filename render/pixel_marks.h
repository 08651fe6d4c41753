#pragma once
// The pixels of one layer picture that small marks cover, one bit each,
// gathered while a drawing runs and drawn once at its end as few
// rectangles as their runs allow. A level-of-detail walk may mark millions
// of left-out shapes, most on pixels marked already: setting a bit costs
// next to nothing, and the canvas sees each covered pixel once.
//
// Bits are set from any number of threads at once (atomic word ORs);
// reading the runs happens after every such thread has ended.
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "render/canvas_transform.h"

namespace TD::Lithoscan {

class PixelMarks {
public:
    // A picture of width x height pixels; nothing when either is 0 or less.
    PixelMarks(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }

    // Marks columns left..right-1 and rows top..bottom-1, clipped to the
    // picture first (coordinates may lie anywhere in the int range).
    void set(int left, int top, int right, int bottom)
    {
        const int x0 = left > 0 ? left : 0, x1 = right < width_ ? right : width_;
        const int y0 = top > 0 ? top : 0, y1 = bottom < height_ ? bottom : height_;
        if (x0 >= x1 || y0 >= y1)
            return;
        // The words of the first and last columns and their bits, taken
        // once for every row.
        const std::size_t k0 = static_cast<std::size_t>(x0) / 64, k1 = static_cast<std::size_t>(x1 - 1) / 64;
        const std::uint64_t all = ~std::uint64_t{0};
        std::uint64_t first = all << (x0 % 64);
        const std::uint64_t last = all >> (63 - (x1 - 1) % 64);
        if (k0 == k1)
            first &= last;
        std::atomic<std::uint64_t>* row = bits_.get() + static_cast<std::size_t>(y0) * words_per_row_;
        for (int y = y0; y < y1; ++y, row += words_per_row_) {
            or_bits(row[k0], first);
            if (k0 == k1)
                continue;
            for (std::size_t k = k0 + 1; k < k1; ++k)
                or_bits(row[k], all);
            or_bits(row[k1], last);
        }
    }

    bool test(int x, int y) const;

    // Calls f(y, x0, x1) for each run of marked pixels x0..x1-1 of row y,
    // rows top to bottom, runs left to right.
    template <class F>
    void for_each_run(F f) const
    {
        for (int y = 0; y < height_; ++y)
            runs_of_row(y, [&](int x0, int x1) { f(y, x0, x1); });
    }

    // Calls f(x0, x1) for each run of row y, left to right; unmarked words
    // are skipped whole.
    template <class F>
    void runs_of_row(int y, F f) const
    {
        int x = 0;
        while (x < width_) {
            const std::size_t k = static_cast<std::size_t>(x) / 64;
            const std::uint64_t marked = word(y, k) >> (x % 64);
            if (marked == 0) {
                x = static_cast<int>(k + 1) * 64;
                continue;
            }
            x += std::countr_zero(marked);
            if (x >= width_)
                break;
            const int start = x;
            x = run_end(y, x);
            f(start, x);
        }
    }

    // Rectangles (right and bottom exclusive) that together cover exactly
    // the marked pixels, without overlap: the runs of each row, a run that
    // repeats on the rows below taken with them. Top to bottom by their
    // last row, left to right.
    std::vector<PixelRect> rects() const;
    // Calls f(rect) for each of those rectangles in the same order,
    // without gathering them.
    template <class F>
    void for_each_rect(F f) const;

    // Unmarks everything.
    void clear();

private:
    static void or_bits(std::atomic<std::uint64_t>& word, std::uint64_t bits)
    {
        // Most marks land on pixels marked already: read first.
        if ((word.load(std::memory_order_relaxed) & bits) != bits)
            word.fetch_or(bits, std::memory_order_relaxed);
    }
    bool same_as_row_above(int y) const;
    // The first unmarked column at or after the marked column x of row y
    // (width_ when the run reaches the edge).
    int run_end(int y, int x) const;
    std::uint64_t word(int y, std::size_t k) const
    {
        return bits_[static_cast<std::size_t>(y) * words_per_row_ + k].load(std::memory_order_relaxed);
    }

    int width_ = 0, height_ = 0;
    std::size_t words_per_row_ = 0;
    std::unique_ptr<std::atomic<std::uint64_t>[]> bits_;
};

template <class F>
void PixelMarks::for_each_rect(F f) const
{
    struct Run {
        int x0, x1, top;
    };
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
                f(PixelRect{open[o].x0, open[o].top, open[o].x1, y});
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
                f(PixelRect{open[o].x0, open[o].top, open[o].x1, y});
                ++o;
            }
            next.push_back({x0, x1, y});
        };
        if (y < height_)
            runs_of_row(y, take_run);
        close_before(width_ + 1);
        open.swap(next);
    }
}

} // namespace TD::Lithoscan
