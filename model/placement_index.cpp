#include "model/placement_index.h"

#include <algorithm>
#include <cmath>

#include "model/cell.h"
#include "model/walk_geometry.h"

namespace TD::Lithoscan {

namespace {

// About two placements per bin, at most 2048 bins a side.
constexpr double placements_per_bin = 2.0;
constexpr int most_bins_a_side = 2048;
// A placement touching more bins than this is kept aside.
constexpr std::int64_t most_bins_a_placement = 64;

// The bin of coordinate v on an axis from lo of `span` units cut in n bins.
int bin_of(std::int64_t v, std::int64_t lo, std::int64_t span, int n)
{
    if (v <= lo)
        return 0;
    const std::int64_t b = (v - lo) * n / span;
    return static_cast<int>(std::min<std::int64_t>(b, n - 1));
}

} // namespace

PlacementIndex::PlacementIndex(const Cell& cell)
{
    const std::size_t plain = cell.instances.size();
    const std::size_t n = plain + cell.transformed_instances.size();
    // Each placed box is taken once; its bins once the grid is known.
    std::vector<Rect> boxes(n);
    // Arrays place one cell in long runs: a pointer equal to the last one
    // needs no search. The distinct cells are few, sorted out at the end.
    const Cell* last = nullptr;
    auto note_cell = [&](Cell* c) {
        if (c && c != last) {
            last = c;
            cells_.push_back(c);
        }
    };
    for (std::size_t i = 0; i < plain; ++i) {
        const auto& p = cell.instances[i];
        note_cell(p.cell);
        if (p.cell)
            boxes[i] = placed_box(p.cell->box(), p.offset);
    }
    for (std::size_t i = 0; i < cell.transformed_instances.size(); ++i) {
        const auto p = cell.transformed_instances[i];
        note_cell(p.cell);
        if (p.cell)
            boxes[plain + i] = placed_box(p.matrix, p.cell->box(), p.offset);
    }
    std::sort(cells_.begin(), cells_.end());
    cells_.erase(std::unique(cells_.begin(), cells_.end()), cells_.end());
    bool any = false;
    for (const Rect& b : boxes)
        if (!is_empty_box(b)) {
            box_ = any ? box_union(box_, b) : b;
            any = true;
        }
    if (!any)
        return;
    const double w = static_cast<double>(width(box_)), h = static_cast<double>(height(box_));
    const double bins = std::max(1.0, static_cast<double>(n) / placements_per_bin);
    columns_ = static_cast<int>(std::clamp(std::round(std::sqrt(bins * w / h)), 1.0, double{most_bins_a_side}));
    rows_ = static_cast<int>(std::clamp(std::round(bins / columns_), 1.0, double{most_bins_a_side}));

    // Each box's bin range, in place of the box: (c0, r0, c1, r1); a box
    // without area or spread over many bins gets c0 = -1 and is not
    // binned. Counted first, then placed: two passes, one list.
    starts_.assign(static_cast<std::size_t>(columns_) * rows_ + 1, 0);
    for (std::size_t k = 0; k < n; ++k) {
        Rect& b = boxes[k];
        if (is_empty_box(b)) {
            b.x0 = -1;
            continue;
        }
        const auto [c0, c1] = columns_of(b.x0, b.x1);
        const auto [r0, r1] = rows_of(b.y0, b.y1);
        if (std::int64_t{c1 - c0 + 1} * (r1 - r0 + 1) > most_bins_a_placement) {
            spread_.push_back(static_cast<std::uint32_t>(k));
            b.x0 = -1;
            continue;
        }
        b = Rect(c0, r0, c1, r1);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
                ++starts_[static_cast<std::size_t>(r) * columns_ + c + 1];
    }
    for (std::size_t bin = 1; bin < starts_.size(); ++bin)
        starts_[bin] += starts_[bin - 1];
    numbers_.resize(starts_.back());
    std::vector<std::uint32_t> filled(starts_.begin(), starts_.end() - 1);
    for (std::size_t k = 0; k < n; ++k) {
        const Rect& b = boxes[k];
        if (b.x0 < 0)
            continue;
        for (int r = b.y0; r <= b.y1; ++r)
            for (int c = b.x0; c <= b.x1; ++c)
                numbers_[filled[static_cast<std::size_t>(r) * columns_ + c]++] = static_cast<std::uint32_t>(k);
    }
}

std::pair<int, int> PlacementIndex::columns_of(std::int64_t x0, std::int64_t x1) const
{
    const std::int64_t span = width(box_);
    return {bin_of(x0, box_.x0, span, columns_), bin_of(x1, box_.x0, span, columns_)};
}

std::pair<int, int> PlacementIndex::rows_of(std::int64_t y0, std::int64_t y1) const
{
    const std::int64_t span = height(box_);
    return {bin_of(y0, box_.y0, span, rows_), bin_of(y1, box_.y0, span, rows_)};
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
