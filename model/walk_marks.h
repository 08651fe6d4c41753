#pragma once
// What the level-of-detail walk leaves out, marked for outputs that want it
// (wants_marks): a shape too small to draw, a placement too small to enter
// and the placements of a small dense cell all still cover pixels, and a
// view of a layout whose every shape is below a pixel must not come out
// empty. For other outputs (export, searches) every call here is nothing.
//
// Marks are gathered before they are handed on: consecutive left-out boxes
// (of one placed cell, for placements) grow one box, so a dense run of tiny
// shapes costs a few compares each and the output sees one mark per run.
// The limit is the size below which the walk leaves things out: a box
// grows by a shape no further than that from it, and stays within the
// limit across, so a mark never spreads over more empty space than the
// detail it stands for; along a row or a column it may grow to sixteen
// times the limit, as stored shapes run.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/cell.h"
#include "model/subscript_iterator.h"
#include "model/walk_geometry.h"
#include "util/clip.h"

namespace TD::Lithoscan {

// Tells an output that wants marks that a rule drew something coarser than
// its shapes (a layer or tile as its box) or left shapes out unmarked (a
// layer walk stopped early).
template <class I>
void note_coarse(I& it)
{
    if constexpr (wants_marks<I>::value)
        it.coarse();
    else
        (void)it;
}

// One left-out box marked through an output that wants marks.
template <class I>
void mark_left_out(I& it, const Rect& box)
{
    if constexpr (wants_marks<I>::value)
        it.mark(box);
    else
        (void)it, (void)box;
}

// Left-out shapes of one layer walk, marked through the layer's output.
template <class I>
class LeftOutShapes {
public:
    LeftOutShapes(I& it, const Rect& window, std::int64_t limit) : it_(it), window_(window), limit_(limit) {}

    // A shape's box that the size rules left out.
    void add(const Rect& r)
    {
        if constexpr (wants_marks<I>::value) {
            if (util::meet(r, window_))
                add_in_window(r);
        } else {
            (void)r;
        }
    }
    // The same for a box known to lie in the window (its tile does).
    void add_in_window(const Rect& r)
    {
        if constexpr (wants_marks<I>::value) {
            if (open_) {
                if (near(r)) {
                    const Rect u = box_union(box_, r);
                    const std::int64_t w = width(u), h = height(u);
                    if ((w <= limit_ && h <= 16 * limit_) || (h <= limit_ && w <= 16 * limit_)) {
                        box_ = u;
                        return;
                    }
                }
                it_.mark(box_);
            }
            box_ = r;
            open_ = true;
        } else {
            (void)r;
        }
    }
    void flush()
    {
        if constexpr (wants_marks<I>::value) {
            if (open_)
                it_.mark(box_);
            open_ = false;
        }
    }

private:
    // r lies no further than the limit from the gathered box, both ways.
    bool near(const Rect& r) const
    {
        return std::int64_t{r.x0} - box_.x1 <= limit_ && std::int64_t{box_.x0} - r.x1 <= limit_ &&
               std::int64_t{r.y0} - box_.y1 <= limit_ && std::int64_t{box_.y0} - r.y1 <= limit_;
    }

    I& it_;
    const Rect& window_;
    std::int64_t limit_;
    Rect box_;
    bool open_ = false;
};

// box marked through the layer output of every key of `layers` (ascending)
// that `held` (ascending) holds.
template <class I, class Keys>
void mark_on_layers(const I& it, const Rect& box, const Keys& layers, const std::vector<unsigned>& held)
{
    if constexpr (wants_marks<I>::value) {
        auto h = held.begin();
        for (unsigned key : layers) {
            h = std::lower_bound(h, held.end(), key);
            if (h == held.end())
                return;
            if (*h == key)
                layer_iterator(it, key).mark(box);
        }
    } else {
        (void)it, (void)box, (void)layers, (void)held;
    }
}

// Placements too small to enter, each marked by its placed box on the
// layers its cell holds at any depth; consecutive placements of one cell
// share a mark while its box stays within the limit.
template <class I, class Keys = LayerSet>
class LeftOutPlacements {
public:
    LeftOutPlacements(const I& it, const Keys& layers, std::int64_t limit)
        : it_(it), layers_(layers), limit_(limit)
    {
    }

    void add(const Cell& placed, const Rect& box)
    {
        if constexpr (wants_marks<I>::value) {
            if (cell_ == &placed) {
                const Rect u = box_union(box_, box);
                if (width(u) <= limit_ && height(u) <= limit_) {
                    box_ = u;
                    return;
                }
            }
            flush();
            cell_ = &placed;
            box_ = box;
        } else {
            (void)placed, (void)box;
        }
    }
    void flush()
    {
        if constexpr (wants_marks<I>::value) {
            if (cell_) {
                if (cell_ != keys_of_)
                    take_keys();
                if (keys_fit_) {
                    for (std::size_t k = 0; k < key_count_; ++k)
                        layer_iterator(it_, keys_[k]).mark(box_);
                } else {
                    mark_on_layers(it_, box_, layers_, cell_->flat_layers());
                }
            }
            cell_ = nullptr;
        }
    }

private:
    // The walk's keys that cell_ holds, ascending, kept for the next mark
    // of the same cell (arrays leave out one cell many times over).
    void take_keys()
    {
        keys_of_ = cell_;
        key_count_ = 0;
        keys_fit_ = true;
        const std::vector<unsigned>& held = cell_->flat_layers();
        auto h = held.begin();
        for (unsigned key : layers_) {
            h = std::lower_bound(h, held.end(), key);
            if (h == held.end())
                return;
            if (*h != key)
                continue;
            if (key_count_ == keys_.size()) {
                keys_fit_ = false;
                return;
            }
            keys_[key_count_++] = key;
        }
    }

    const I& it_;
    const Keys& layers_;
    std::int64_t limit_;
    const Cell* cell_ = nullptr;
    Rect box_;
    const Cell* keys_of_ = nullptr;
    std::array<unsigned, 64> keys_;
    std::size_t key_count_ = 0;
    bool keys_fit_ = true;
};

} // namespace TD::Lithoscan
