#pragma once
// A found or placed text: an absolute position and a pointer to the stored
// characters. The pointer stays valid while the layer lives and no further
// text is stored in the same tile (true once a file has loaded). The empty
// value, "none", is position (0, 0) with a null text.
#include <cstdint>

#include "util/geometry.h"

namespace TD::Lithoscan {

struct TextRef {
    util::Point<int> position;
    const char* text = nullptr;

    TextRef() = default;
    TextRef(util::Point<int> p, const char* t) : position(p), text(t) {}

    bool found() const { return text != nullptr; }

    // Moved by a placement offset; a sum past the int range saturates.
    friend TextRef operator+(const TextRef& r, const util::Point<int>& d)
    {
        return {{util::saturate_to_int(std::int64_t{r.position.x} + d.x),
                 util::saturate_to_int(std::int64_t{r.position.y} + d.y)},
                r.text};
    }
    // Moved by a walk's exact path offset; the sum saturates once.
    friend TextRef operator+(const TextRef& r, const util::Point<std::int64_t>& d)
    {
        return {{util::saturate_to_int(r.position.x + d.x), util::saturate_to_int(r.position.y + d.y)}, r.text};
    }
};

// Position multiplied by a placement matrix, rounded with floor(v + 0.5).
inline TextRef operator*(const util::Matrix2& m, const TextRef& r)
{
    return {util::transform_point(m, r.position), r.text};
}

} // namespace TD::Lithoscan
