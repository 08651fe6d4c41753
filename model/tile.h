#pragma once
// The tile grid of the layer store and one tile of it.
//
// The plane is cut into squares of 65536 x 65536 database units. A tile is
// named by its key (row << 16) | (column & 0xffff), where column and row are
// the tile indices floor(x / 65536) and floor(y / 65536), each kept as its
// low 16 bits. Everything that picks tiles (storing, walking, drawing,
// export) uses the helpers here, so the floor rule exists once.
//
// Inside a tile, rectangles and text positions are kept relative to the
// tile origin as 16-bit unsigned values: a rectangle costs 8 bytes.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "model/grow_buffer.h"
#include "model/text_chars.h"
#include "util/geometry.h"

namespace TD::Lithoscan {

using Point = util::Point<int>;
using Rect = util::Rect<int>;
using Poly = util::Polygon<int>;

// The side of a tile, for users that build a tile's square.
inline constexpr Point tile_size{65536, 65536};

// floor(v / 65536): -1 gives -1, -65536 gives -1, -65537 gives -2. The
// arithmetic shift is the floor; plain division would truncate toward zero.
constexpr int tile_index(int v) { return v >> 16; }

// (row << 16) | (column & 0xffff) from two tile indices, in unsigned
// arithmetic so that negative rows need no signed shift.
constexpr std::uint32_t tile_key_of_indices(int column, int row)
{
    return (static_cast<std::uint32_t>(row) << 16) | (static_cast<std::uint32_t>(column) & 0xffffu);
}

constexpr std::uint32_t tile_key(const Point& p) { return tile_key_of_indices(tile_index(p.x), tile_index(p.y)); }

// The tile indices a key names: each half of the key read as a signed
// 16-bit index.
constexpr int tile_column(std::uint32_t key) { return static_cast<std::int16_t>(key & 0xffffu); }
constexpr int tile_row(std::uint32_t key) { return static_cast<std::int16_t>(key >> 16); }

// The tile's lower-left corner: its indices times 65536. The tile covers
// [x, x + 65536) x [y, y + 65536).
constexpr Point tile_origin(std::uint32_t key) { return {tile_column(key) * 65536, tile_row(key) * 65536}; }

// The box union rule shared by tile, layer and cell boxes. A box is empty
// when its width or its height is 0.
constexpr bool is_empty_box(const Rect& r) { return r.x0 == r.x1 || r.y0 == r.y1; }

// An empty accumulator a is replaced by b, even when b is empty too: so a
// zero-width rectangle stored first in a fresh tile becomes that tile's
// (still empty) box, and a cell whose only placement is of an empty
// placeholder gets the empty box at the placement's offset. Otherwise an
// empty b leaves a, and two boxes give the smallest box holding both,
// without normalising. Any later non-empty box replaces an empty one.
constexpr Rect box_union(const Rect& a, const Rect& b)
{
    if (is_empty_box(a))
        return b;
    if (is_empty_box(b))
        return a;
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// One TEXT element. TextRec<unsigned short> holds a tile-relative position
// and takes 16 bytes.
template <class T>
struct TextRec {
    util::Point<T> position;
    TextChars text;
};
static_assert(sizeof(TextRec<unsigned short>) == 16, "a stored text takes 16 bytes");

// The contents of one tile of a layer. `bbox` is absolute and starts as the
// zero box; `rects` and `texts` are tile-relative, in insertion order.
struct Tile {
    Rect bbox;
    // Grows in place (see GrowBuffer): a tile collects its rectangles one
    // at a time, often thousands of them.
    GrowBuffer<util::Rect<unsigned short>> rects;
    std::vector<TextRec<unsigned short>> texts;

    // The per-tile step of the text search: counts n down by one for each
    // text equal to name, in insertion order, and returns the one at which
    // n reaches 0, else null. n equal to 0 on entry finds nothing.
    const TextRec<unsigned short>* find_text(const std::string& name, int& n) const;
};

} // namespace TD::Lithoscan
