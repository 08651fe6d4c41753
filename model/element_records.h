#pragma once
// Small records that a GDSII element rule fills while it parses one
// element, before the result goes into the cell. They live on the stack of
// that rule, are bound into its grammar by pointer and die with the parse.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "util/geometry.h"

namespace TD::Lithoscan {

// The coordinates of one element: nothing (kind 0), a point (kind 1), a
// four-vertex box (kind 2) or a vertex list (kind 3). The value lives in
// inline storage, so points and boxes allocate nothing; a polygon owns its
// vertex storage. `value` points at the current value and means nothing
// while kind is 0: test kind before reading it. Not copied or moved, since
// `value` points into the object itself.
class XyShape {
public:
    enum Kind : int { kind_empty = 0, kind_point = 1, kind_box = 2, kind_polygon = 3 };

    void* value = nullptr;
    int kind = kind_empty;

    XyShape() = default;
    XyShape(const XyShape&) = delete;
    XyShape& operator=(const XyShape&) = delete;
    ~XyShape() { release(); }

    // Each setter releases the current value first, so at most one value is
    // alive. Should the polygon copy throw, the shape is left empty.
    void set_point(const util::Point<int>& p);
    void set_box(const util::Polygon<int, 4>& b);
    void set_polygon(const util::Polygon<int>& p);
    // Takes over the vertex storage: the binary XY rule builds its polygon
    // once and hands it over without a second allocation.
    void set_polygon(util::Polygon<int>&& p);
    // Makes the value a polygon of n vertices, left for the caller to
    // fill, in storage the shape keeps from one element to the next: a
    // reader that fills one per element allocates only for a polygon
    // larger than any before it.
    util::Polygon<int>& fill_polygon(std::size_t n);

    // Destroys a polygon in place (the kept one is only emptied); leaves
    // the shape empty so that a later release or the destructor cannot
    // destroy it a second time.
    void release()
    {
        if (kind == kind_polygon && value != &kept_)
            destroy_polygon();
        kind = kind_empty;
        value = nullptr;
    }

    // Typed views of `value`; the kind must match.
    const util::Point<int>& point() const { return *static_cast<const util::Point<int>*>(value); }
    const util::Polygon<int, 4>& box() const { return *static_cast<const util::Polygon<int, 4>*>(value); }
    const util::Polygon<int>& polygon() const { return *static_cast<const util::Polygon<int>*>(value); }
    // The polygon for a reader that moves it on into a cell; what is left
    // behind is a valid, unspecified polygon that release destroys.
    util::Polygon<int>& polygon() { return *static_cast<util::Polygon<int>*>(value); }

private:
    void destroy_polygon();

    // The polygon fill_polygon hands out; its storage outlives each value.
    util::Polygon<int> kept_;
    alignas(util::Point<int>) alignas(util::Polygon<int, 4>) alignas(util::Polygon<int>) std::byte
        storage_[std::max({sizeof(util::Point<int>), sizeof(util::Polygon<int, 4>), sizeof(util::Polygon<int>)})];
};

// The STRANS group of a placement or a text. `magnification` is used as
// read (zero and negative are not refused); `angle` is in degrees,
// counter-clockwise. `present` tells whether the group was given at all.
struct StransRec {
    // Bit 15 of the STRANS flag word: reflect about the x axis before
    // rotating. The format's absolute-magnification and absolute-angle bits
    // are not interpreted.
    static constexpr std::uint32_t reflection_bit = 0x8000;

    bool reflect = false;
    double magnification = 1.0;
    double angle = 0.0;
    bool present = false;

    StransRec() = default;

    // Takes the flag word as read, 16-bit or widened; only bit 15 counts.
    void set_flags(std::uint32_t flags) { reflect = (flags & reflection_bit) != 0; }
};

// The column and row counts of an array reference, 0 until read. Counts
// are unsigned: a negative count written in a file arrives here modulo
// 2^32 and is the reader's to refuse.
struct ColRow {
    std::uint32_t columns = 0;
    std::uint32_t rows = 0;

    ColRow() = default;
};

// diag(1, -1), built once from the integer table (1, 0, 0, -1). A reflected
// placement multiplies its rotation and magnification matrix by it on the
// right, so that the reflection comes first. Safe to reach first from
// several loader threads at once.
const util::Matrix2& reflection_matrix();

// The layer key (datatype << 16) | layer, as a plain OR of the two 32-bit
// patterns with no masking: both readers widen the numbers with their sign
// first, so a layer number with its top bit set fills the upper half with
// ones, and an ASCII layer above 65535 shares bits with the datatype.
inline unsigned layer_key(int layer, int datatype)
{
    return (static_cast<unsigned>(datatype) << 16) | static_cast<unsigned>(layer);
}

// The first point of coordinates as read: the bare point, the first corner
// of a box, the first vertex of a polygon. False for an empty shape or a
// polygon without vertices, which have none.
bool first_point(const XyShape& xy, util::Point<int>& point);

} // namespace TD::Lithoscan
