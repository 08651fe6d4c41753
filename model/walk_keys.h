#pragma once
// The layer keys of one level-of-detail walk as a flat ascending list, made
// once from the walk's LayerSet where the walk begins and handed down to
// every cell it reaches: each cell visit reads the keys several times (its
// own layers, the keys its placed cells hold, the marks), and a set costs
// a pointer chase per step where the list costs an increment.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/cell.h"

namespace TD::Lithoscan {

class WalkKeys {
public:
    explicit WalkKeys(const LayerSet& keys) : keys_(keys.begin(), keys.end())
    {
        for (unsigned key : keys_)
            bits_ |= layer_key_bit(key);
    }

    const unsigned* begin() const { return keys_.data(); }
    const unsigned* end() const { return keys_.data() + keys_.size(); }
    std::size_t size() const { return keys_.size(); }
    bool empty() const { return keys_.empty(); }
    // The layer_key_bit summary of the keys.
    std::uint64_t summary() const { return bits_; }

private:
    std::vector<unsigned> keys_;
    std::uint64_t bits_ = 0;
};

} // namespace TD::Lithoscan
