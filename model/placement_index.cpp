#include "model/placement_index.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "model/cell.h"
#include "model/placed_tally.h"
#include "model/walk_geometry.h"

namespace TD::Lithoscan {

namespace {

// About two placements per bin, at most 2048 bins a side.
constexpr double placements_per_bin = 2.0;
constexpr int most_bins_a_side = 2048;
// A placement touching more bins than this is kept aside.
constexpr std::int64_t most_bins_a_placement = 64;

// The bin of coordinate v on an axis from lo cut in n bins of 1 / scale
// units: rising with v, so that boxes and windows that meet have bins that
// meet.
int bin_of(std::int64_t v, std::int64_t lo, double scale, int n)
{
    if (v <= lo)
        return 0;
    return static_cast<int>(std::min(static_cast<double>(v - lo) * scale, static_cast<double>(n - 1)));
}

} // namespace

PlacementIndex::PlacementIndex(const Cell& cell)
{
    const std::size_t plain = cell.instances.size();
    const std::size_t n = plain + cell.transformed_instances.size();
    PlacedTally(cell).for_each([this](Cell& placed, std::uint64_t) { cells_.push_back(&placed); });

    // The grid spans the cell's box, which holds every placed box.
    box_ = cell.box();
    if (is_empty_box(box_))
        return;
    const double w = static_cast<double>(width(box_)), h = static_cast<double>(height(box_));
    const double bins = std::max(1.0, static_cast<double>(n) / placements_per_bin);
    columns_ = static_cast<int>(std::clamp(std::round(std::sqrt(bins * w / h)), 1.0, double{most_bins_a_side}));
    rows_ = static_cast<int>(std::clamp(std::round(bins / columns_), 1.0, double{most_bins_a_side}));
    column_scale_ = columns_ / w;
    row_scale_ = rows_ / h;

    // Each placement's bin range, from its placed box, taken once; none for
    // a box without area or spread over many bins (kept aside). Counted
    // first, then placed: two passes, one list.
    struct Bins {
        std::uint16_t c0, r0, c1, r1;
    };
    constexpr std::uint16_t none = UINT16_MAX;
    std::vector<Bins> ranges(n, Bins{none, 0, 0, 0});
    starts_.assign(static_cast<std::size_t>(columns_) * rows_ + 1, 0);
    auto bin = [&](std::size_t k, const Rect& b) {
        if (is_empty_box(b))
            return;
        const auto [c0, c1] = columns_of(b.x0, b.x1);
        const auto [r0, r1] = rows_of(b.y0, b.y1);
        if (std::int64_t{c1 - c0 + 1} * (r1 - r0 + 1) > most_bins_a_placement) {
            spread_.push_back(static_cast<std::uint32_t>(k));
            return;
        }
        ranges[k] = Bins{static_cast<std::uint16_t>(c0), static_cast<std::uint16_t>(r0), static_cast<std::uint16_t>(c1),
                         static_cast<std::uint16_t>(r1)};
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
                ++starts_[static_cast<std::size_t>(r) * columns_ + c + 1];
    };
    for (std::size_t i = 0; i < plain; ++i)
        if (const auto& p = cell.instances[i]; p.cell)
            bin(i, placed_box(p.cell->box(), p.offset));
    for (std::size_t i = 0; i < cell.transformed_instances.size(); ++i)
        if (const auto p = cell.transformed_instances[i]; p.cell)
            bin(plain + i, placed_box(p.matrix, p.cell->box(), p.offset));
    for (std::size_t b = 1; b < starts_.size(); ++b)
        starts_[b] += starts_[b - 1];
    numbers_.resize(starts_.back());
    std::vector<std::uint32_t> filled(starts_.begin(), starts_.end() - 1);
    for (std::size_t k = 0; k < n; ++k) {
        const Bins& in = ranges[k];
        if (in.c0 == none)
            continue;
        for (std::size_t r = in.r0; r <= in.r1; ++r)
            for (std::size_t c = in.c0; c <= in.c1; ++c)
                numbers_[filled[r * static_cast<std::size_t>(columns_) + c]++] = static_cast<std::uint32_t>(k);
    }
}

std::pair<int, int> PlacementIndex::columns_of(std::int64_t x0, std::int64_t x1) const
{
    return {bin_of(x0, box_.x0, column_scale_, columns_), bin_of(x1, box_.x0, column_scale_, columns_)};
}

std::pair<int, int> PlacementIndex::rows_of(std::int64_t y0, std::int64_t y1) const
{
    return {bin_of(y0, box_.y0, row_scale_, rows_), bin_of(y1, box_.y0, row_scale_, rows_)};
}

bool PlacementIndex::pick(const Rect& window, std::vector<std::uint32_t>& picked) const
{
    if (columns_ == 0) {
        // Nothing with an area: no placement meets any window.
        picked.clear();
        return true;
    }
    if (!util::meet(window, box_)) {
        picked.clear();
        return true;
    }
    const auto [c0, c1] = columns_of(window.x0, window.x1);
    const auto [r0, r1] = rows_of(window.y0, window.y1);
    const std::int64_t bins = std::int64_t{c1 - c0 + 1} * (r1 - r0 + 1);
    if (2 * bins > std::int64_t{columns_} * rows_)
        return false;
    picked.assign(spread_.begin(), spread_.end());
    for (int r = r0; r <= r1; ++r) {
        const std::size_t row = static_cast<std::size_t>(r) * columns_;
        picked.insert(picked.end(), numbers_.begin() + starts_[row + c0], numbers_.begin() + starts_[row + c1 + 1]);
    }
    std::sort(picked.begin(), picked.end());
    picked.erase(std::unique(picked.begin(), picked.end()), picked.end());
    return true;
}

} // namespace TD::Lithoscan
