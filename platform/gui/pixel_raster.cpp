#include "platform/gui/pixel_raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "platform/word_blocks.h"

namespace TD::platform {

namespace {

constexpr PixelWord opaque = 0xFF000000;

// floor(a / b) for b > 0, in 128 bits so that products of two coordinate
// differences (up to 2^33 each) cannot overflow.
long long floor_div(__int128 a, __int128 b)
{
    __int128 q = a / b;
    if ((a % b != 0) && (a < 0))
        --q;
    return static_cast<long long>(q);
}

// The same in 64 bits, for operands that fit (a 128-bit division costs
// many times a 64-bit one, once per pixel of a line).
long long floor_div(long long a, long long b)
{
    long long q = a / b;
    if ((a % b != 0) && (a < 0))
        --q;
    return q;
}

// Row y of the box [l, r) x [t, b) with elliptic corners of radii rx, ry:
// the pixels whose centres lie inside, as [x0, x1). False when none.
bool rounded_row(long long l, long long t, long long r, long long b, double rx, double ry, long long y,
                 long long& x0, long long& x1)
{
    if (y < t || y >= b || l >= r)
        return false;
    const double yc = static_cast<double>(y) + 0.5;
    double yy = 0;
    if (ry > 0) {
        if (yc < static_cast<double>(t) + ry)
            yy = static_cast<double>(t) + ry - yc;
        else if (yc > static_cast<double>(b) - ry)
            yy = yc - (static_cast<double>(b) - ry);
    }
    if (yy > 0) {
        const double q = yy / ry;
        const double dx = rx * std::sqrt(std::max(0.0, 1.0 - q * q));
        x0 = static_cast<long long>(std::ceil(static_cast<double>(l) + rx - dx - 0.5));
        x1 = static_cast<long long>(std::floor(static_cast<double>(r) - rx + dx - 0.5)) + 1;
    } else {
        x0 = l;
        x1 = r;
    }
    return x1 > x0;
}

} // namespace

namespace {

// The pen mode `Mode` on pen words `p` and destination words `d`: one word
// or a block (the same operators work on both).
template <TPenMode Mode, class T>
T combined(const T& p, const T& d)
{
    if constexpr (Mode == pmXor)
        return p ^ d;
    else if constexpr (Mode == pmNotXor)
        return ~(p ^ d);
    else if constexpr (Mode == pmNot)
        return ~d;
    else if constexpr (Mode == pmMerge)
        return p | d;
    else if constexpr (Mode == pmMask)
        return p & d;
    else
        return p;
}

// `word` combined by `Mode` into every word of [row, end): the mode is a
// template argument so that the loop holds no branch, and it runs a block
// of words at a time.
template <TPenMode Mode>
void combine_words(PixelWord* row, PixelWord* end, PixelWord word)
{
    const WordBlock words = same_words(word);
    for (; end - row >= static_cast<std::ptrdiff_t>(block_words); row += block_words)
        store_block(row, combined<Mode>(words, load_block(row)) | opaque);
    for (; row != end; ++row)
        *row = combined<Mode>(word, *row) | opaque;
}

void combine_words(TPenMode mode, PixelWord* row, PixelWord* end, PixelWord word)
{
    switch (mode) {
    case pmCopy: std::fill(row, end, word | opaque); return;
    case pmXor: combine_words<pmXor>(row, end, word); return;
    case pmNotXor: combine_words<pmNotXor>(row, end, word); return;
    case pmNot: combine_words<pmNot>(row, end, word); return;
    case pmMerge: combine_words<pmMerge>(row, end, word); return;
    case pmMask: combine_words<pmMask>(row, end, word); return;
    }
    combine_words<pmCopy>(row, end, word);
}

// Words [x0, x1) of a row combined with a tile row of `width` words that
// repeats from column 0: whole repeats run over the tile as a fixed row,
// two blocks at a time for the eight-word tiles of the fill patterns.
template <TPenMode Mode>
void combine_tiled(PixelWord* row, long long x0, long long x1, const PixelWord* tile, long long width)
{
    long long x = x0;
    long long px = x0 % width;
    // Up to the next start of the tile.
    for (; x < x1 && px != 0; ++x) {
        row[x] = combined<Mode>(tile[px], row[x]) | opaque;
        if (++px == width)
            px = 0;
    }
    if (width == 2 * static_cast<long long>(block_words)) {
        const WordBlock first = load_block(tile), second = load_block(tile + block_words);
        for (; x + width <= x1; x += width) {
            store_block(row + x, combined<Mode>(first, load_block(row + x)) | opaque);
            store_block(row + x + block_words, combined<Mode>(second, load_block(row + x + block_words)) | opaque);
        }
    }
    for (; x + width <= x1; x += width) {
        PixelWord* out = row + x;
        for (long long i = 0; i < width; ++i)
            out[i] = combined<Mode>(tile[i], out[i]) | opaque;
    }
    for (long long i = 0; x < x1; ++x, ++i)
        row[x] = combined<Mode>(tile[i], row[x]) | opaque;
}

void combine_tiled(TPenMode mode, PixelWord* row, long long x0, long long x1, const PixelWord* tile, long long width)
{
    switch (mode) {
    case pmCopy: combine_tiled<pmCopy>(row, x0, x1, tile, width); return;
    case pmXor: combine_tiled<pmXor>(row, x0, x1, tile, width); return;
    case pmNotXor: combine_tiled<pmNotXor>(row, x0, x1, tile, width); return;
    case pmNot: combine_tiled<pmNot>(row, x0, x1, tile, width); return;
    case pmMerge: combine_tiled<pmMerge>(row, x0, x1, tile, width); return;
    case pmMask: combine_tiled<pmMask>(row, x0, x1, tile, width); return;
    }
    combine_tiled<pmCopy>(row, x0, x1, tile, width);
}

using Bytes = std::uint8_t __attribute__((vector_size(16)));

// Sixteen indices of a table of `colours` words mapped at once: the lanes
// holding index i take lanes_of(i), the sixteen indices i becomes.
template <class LanesOf>
void map_block(std::uint8_t* at, int colours, LanesOf lanes_of)
{
    Bytes v, mapped = {};
    std::memcpy(&v, at, 16);
    // Sixteen of one index (a fresh plane, the inside of a solid shape)
    // take that index's lanes as they are.
    const std::uint8_t first = v[0];
    const Bytes equal = reinterpret_cast<Bytes>(v == first);
    std::uint64_t same[2];
    std::memcpy(same, &equal, 16);
    if ((same[0] & same[1]) == ~std::uint64_t{0} && first < colours) {
        mapped = lanes_of(first);
        std::memcpy(at, &mapped, 16);
        return;
    }
    for (int i = 0; i < colours; ++i)
        mapped |= reinterpret_cast<Bytes>(v == static_cast<std::uint8_t>(i)) & lanes_of(i);
    std::memcpy(at, &mapped, 16);
}

// Map `m` (of the plane's maps) over the indices [row, end).
void map_indices(const PlaneMaps& plane, int m, std::uint8_t* row, std::uint8_t* end)
{
    if (const int same = plane.same[static_cast<std::size_t>(m)]; same >= 0) {
        std::fill(row, end, static_cast<std::uint8_t>(same));
        return;
    }
    const PlaneMap& map = plane.maps[static_cast<std::size_t>(m)];
    // A table of a few words: sixteen indices at a time by comparison.
    if (plane.colours <= small_plane_table)
        for (; end - row >= 16; row += 16)
            map_block(row, plane.colours, [&](int i) { return Bytes{} + map[static_cast<std::size_t>(i)]; });
    for (; row != end; ++row)
        *row = map[*row];
}

// n indices `step` bytes apart from `at` under map m, one at a time: a
// short span or a column.
void map_each(const PlaneMaps& plane, int m, std::uint8_t* at, std::ptrdiff_t step, long long n)
{
    const int same = plane.same[static_cast<std::size_t>(m)];
    const PlaneMap& map = plane.maps[static_cast<std::size_t>(m)];
    for (; n > 0; --n, at += step)
        *at = same >= 0 ? static_cast<std::uint8_t>(same) : map[*at];
}

// Indices [x0, x1) of a row under the maps of a tile row of `width`
// pattern pixels that repeats from column 0 (x0 falls on its column px);
// with the lanes of the row (PlaneMaps::pattern_lanes), sixteen indices at
// a time from the first column where the pattern starts.
void map_tiled(const PlaneMaps& plane, const int* tile, const std::array<std::uint8_t, 16>* lanes,
               std::uint8_t* row, long long x0, long long x1, long long width, long long px)
{
    long long x = x0;
    auto one_by_one = [&](long long until) {
        for (; x < until; ++x) {
            row[x] = plane.maps[static_cast<std::size_t>(tile[px])][row[x]];
            if (++px == width)
                px = 0;
        }
    };
    if (lanes) {
        one_by_one(std::min(x1, x + (px == 0 ? 0 : width - px)));
        for (; x1 - x >= 16; x += 16)
            map_block(row + x, plane.colours, [&](int i) {
                Bytes to;
                std::memcpy(&to, lanes[i].data(), 16);
                return to;
            });
    }
    one_by_one(x1);
}

} // namespace

void PixelRaster::pen_span(long long y, long long x0, long long x1)
{
    if (y < 0 || y >= s_.height)
        return;
    x0 = std::max<long long>(x0, 0);
    x1 = std::min<long long>(x1, s_.width);
    if (x0 >= x1)
        return;
    if (s_.plane) {
        std::uint8_t* row = s_.index_row(static_cast<int>(y));
        map_indices(*s_.plane, s_.plane->pen, row + x0, row + x1);
        return;
    }
    PixelWord* row = s_.row(static_cast<int>(y));
    combine_words(mode, row + x0, row + x1, pen.color);
}

void PixelRaster::brush_span(long long y, long long x0, long long x1, TPenMode span_mode)
{
    if (brush.clear || y < 0 || y >= s_.height)
        return;
    x0 = std::max<long long>(x0, 0);
    x1 = std::min<long long>(x1, s_.width);
    if (x0 >= x1)
        return;
    if (s_.plane) {
        const PlaneMaps& plane = *s_.plane;
        const int which = span_mode == mode ? 0 : 1;
        std::uint8_t* row = s_.index_row(static_cast<int>(y));
        if (!plane.pattern[which].empty()) {
            const long long tile_row = y % brush.pattern_height;
            const int* tile = plane.pattern[which].data() + static_cast<std::ptrdiff_t>(tile_row) * brush.pattern_width;
            const auto& lanes = plane.pattern_lanes[which];
            const auto* m = lanes.empty() ? nullptr : lanes.data() + tile_row * plane.colours;
            map_tiled(plane, tile, m, row, x0, x1, brush.pattern_width, x0 % brush.pattern_width);
            return;
        }
        map_indices(plane, plane.brush[which], row + x0, row + x1);
        return;
    }
    PixelWord* row = s_.row(static_cast<int>(y));
    if (brush.pattern && brush.pattern_width > 0 && brush.pattern_height > 0) {
        const PixelWord* tile = brush.pattern + static_cast<std::ptrdiff_t>(y % brush.pattern_height) * brush.pattern_stride;
        combine_tiled(span_mode, row, x0, x1, tile, brush.pattern_width);
        return;
    }
    combine_words(span_mode, row + x0, row + x1, brush.color);
}

void PixelRaster::plot(long long x, long long y)
{
    if (x < 0 || y < 0 || x >= s_.width || y >= s_.height)
        return;
    if (s_.plane) {
        std::uint8_t& index = s_.index_row(static_cast<int>(y))[x];
        index = s_.plane->maps[static_cast<std::size_t>(s_.plane->pen)][index];
        return;
    }
    PixelWord& word = s_.row(static_cast<int>(y))[x];
    word = apply_pen_mode(mode, pen.color, word) | opaque;
}

void PixelRaster::pen_column(long long x, long long y0, long long y1)
{
    if (x < 0 || x >= s_.width)
        return;
    y0 = std::max<long long>(y0, 0);
    y1 = std::min<long long>(y1, s_.height);
    if (!s_.plane) {
        for (long long y = y0; y < y1; ++y)
            plot(x, y);
        return;
    }
    // plot's pixels, with the pen's map looked up once.
    if (y0 < y1)
        map_each(*s_.plane, s_.plane->pen, s_.index_row(static_cast<int>(y0)) + x, s_.stride, y1 - y0);
}

bool PixelRaster::pen_on(long long phase) const
{
    switch (pen.style) {
    case psSolid: return true;
    case psDot: return phase % 6 < 3;
    case psDash: return phase % 24 < 18;
    case psClear: return false;
    }
    return true;
}

void PixelRaster::line(long long x0, long long y0, long long x1, long long y1, long long& phase)
{
    const long long dx = x1 - x0;
    const long long dy = y1 - y0;
    const long long n = std::max(std::llabs(dx), std::llabs(dy));
    if (n == 0)
        return;
    if (pen.style == psClear) {
        phase += n;
        return;
    }
    const int width = std::max(pen.width, 1);
    const long long lo = -(width - 1) / 2;
    const long long hi = width / 2;
    const bool x_major = std::llabs(dx) >= std::llabs(dy);
    const long long a0 = x_major ? x0 : y0;
    const long long b0 = x_major ? y0 : x0;
    const long long da = x_major ? dx : dy;
    const long long db = x_major ? dy : dx;
    const long long sa = da > 0 ? 1 : -1;
    const long long size_a = x_major ? s_.width : s_.height;
    const long long size_b = x_major ? s_.height : s_.width;

    // Pixel i (0 <= i < n) sits at major a0 + i*sa and minor
    // b0 + round(i*db/n), halves rounding up. Clip i to the pixels whose
    // major coordinate is on the surface...
    long long first = 0, last = n - 1;
    if (sa > 0) {
        first = std::max(first, -a0);
        last = std::min(last, size_a - 1 - a0);
    } else {
        first = std::max(first, a0 - (size_a - 1));
        last = std::min(last, a0);
    }
    // ...and whose minor coordinate (widened by the pen) can be, with two
    // pixels to spare for rounding.
    if (db != 0 && first <= last) {
        const double scale = static_cast<double>(n) / static_cast<double>(db);
        const double i_at_low = static_cast<double>(-hi - b0) * scale;
        const double i_at_high = static_cast<double>(size_b - 1 - lo - b0) * scale;
        const double from = std::min(i_at_low, i_at_high) - 2;
        const double to = std::max(i_at_low, i_at_high) + 2;
        if (from > static_cast<double>(first))
            first = static_cast<long long>(std::min(from, static_cast<double>(last) + 1));
        if (to < static_cast<double>(last))
            last = static_cast<long long>(std::max(to, static_cast<double>(first) - 1));
    } else if (db == 0 && (b0 + hi < 0 || b0 + lo >= size_b)) {
        first = 1;
        last = 0;
    }
    // A solid one-pixel line along an axis: the same pixels as the loop
    // below, a span of one row or the pixels of one column.
    if (db == 0 && width == 1 && pen.style == psSolid) {
        if (first <= last) {
            const long long from = std::min(a0 + first * sa, a0 + last * sa);
            const long long to = std::max(a0 + first * sa, a0 + last * sa);
            if (x_major)
                pen_span(b0, from, to + 1);
            else
                pen_column(b0, from, to + 1);
        }
        phase += n;
        return;
    }
    // Below 2^30 pixels a line's products 2 * i * db stay within 62 bits.
    const bool narrow = n < (1LL << 30);
    // Styles are patterns of one-pixel pens; wider pens draw solid.
    const bool styled = width == 1;
    for (long long i = first; i <= last; ++i) {
        if (styled && !pen_on(phase + i))
            continue;
        const long long a = a0 + i * sa;
        const long long b = b0 + (narrow ? floor_div(2 * i * db + n, 2 * n)
                                         : floor_div(static_cast<__int128>(2) * i * db + n, static_cast<__int128>(2) * n));
        for (long long k = lo; k <= hi; ++k) {
            if (x_major)
                plot(a, b + k);
            else
                plot(b + k, a);
        }
    }
    phase += n;
}

void PixelRaster::box_span(long long y, long long x0, long long x1, long long inner_x0,
                           long long inner_x1, bool inside)
{
    if (!inside || inner_x0 >= inner_x1) {
        pen_span(y, x0, x1);
        return;
    }
    pen_span(y, x0, inner_x0);
    brush_span(y, inner_x0, inner_x1, mode);
    pen_span(y, inner_x1, x1);
}

void PixelRaster::rectangle(long long left, long long top, long long right, long long bottom)
{
    if (right < left)
        std::swap(left, right);
    if (bottom < top)
        std::swap(top, bottom);
    if (pen.style == psClear) {
        const long long y_end = std::min<long long>(bottom - 1, s_.height);
        for (long long y = std::max<long long>(top, 0); y < y_end; ++y)
            brush_span(y, left, right - 1, mode);
        return;
    }
    if (right == left || bottom == top)
        return;
    const long long width = std::max(pen.width, 1);
    if (width == 1 && pen.style != psSolid && right - left > 2 && bottom - top > 2) {
        // A styled border follows its pattern round the frame.
        const long long y_end = std::min<long long>(bottom - 1, s_.height);
        for (long long y = std::max<long long>(top + 1, 0); y < y_end; ++y)
            brush_span(y, left + 1, right - 1, mode);
        long long phase = 0;
        line(left, top, right - 1, top, phase);
        line(right - 1, top, right - 1, bottom - 1, phase);
        line(right - 1, bottom - 1, left, bottom - 1, phase);
        line(left, bottom - 1, left, top, phase);
        return;
    }
    // The pen is centred on the outermost pixel rows and columns.
    const long long out_l = left - (width - 1) / 2, out_r = right + width / 2;
    const long long out_t = top - (width - 1) / 2, out_b = bottom + width / 2;
    const long long in_l = left + width / 2 + 1, in_r = right - 1 - (width - 1) / 2;
    const long long in_t = top + width / 2 + 1, in_b = bottom - 1 - (width - 1) / 2;
    if (s_.plane) {
        plane_rectangle(out_l, out_t, out_r, out_b, in_l, in_t, in_r, in_b);
        return;
    }
    const long long y_end = std::min<long long>(out_b, s_.height);
    for (long long y = std::max<long long>(out_t, 0); y < y_end; ++y)
        box_span(y, out_l, out_r, in_l, in_r, y >= in_t && y < in_b);
}

void PixelRaster::plane_rectangle(long long out_l, long long out_t, long long out_r, long long out_b, long long in_l,
                                  long long in_t, long long in_r, long long in_b)
{
    // The rows of box_span, with what each span would look up again (its
    // clipping, maps and pattern column and row) found once: most
    // rectangles of a view of a whole chip are a few pixels wide, and their
    // spans of one or two pixels cost little more than those lookups.
    const PlaneMaps& plane = *s_.plane;
    const long long width = s_.width;
    const long long y0 = std::max<long long>(out_t, 0);
    const long long y_end = std::min<long long>(out_b, s_.height);
    if (y0 >= y_end)
        return;
    // Indices [x0, x1), clipped, under map m: short spans here, longer
    // ones by map_indices (the same indices, blocks at a time).
    auto map_span = [&](std::uint8_t* row, int m, long long x0, long long x1) {
        x0 = std::max<long long>(x0, 0);
        x1 = std::min(x1, width);
        if (x1 - x0 >= 16)
            map_indices(plane, m, row + x0, row + x1);
        else
            map_each(plane, m, row + x0, 1, x1 - x0);
    };
    // The brush inside, in the raster's mode (map set 0, as brush_span
    // picks for that mode): the pattern's row and its column at the
    // clipped left edge follow from the rows and that edge.
    const long long fill_l = std::max<long long>(in_l, 0), fill_r = std::min(in_r, width);
    const bool filled = !brush.clear && fill_l < fill_r;
    const std::vector<int>& pattern = plane.pattern[0];
    const bool patterned = filled && !pattern.empty();
    const long long pattern_w = patterned ? brush.pattern_width : 1;
    const long long pattern_h = patterned ? brush.pattern_height : 1;
    const long long pattern_x = patterned ? fill_l % pattern_w : 0;
    long long pattern_y = patterned ? y0 % pattern_h : 0;
    const auto& lanes = plane.pattern_lanes[0];
    for (long long y = y0; y < y_end; ++y) {
        std::uint8_t* row = s_.index_row(static_cast<int>(y));
        if (y < in_t || y >= in_b || in_l >= in_r) {
            map_span(row, plane.pen, out_l, out_r);
        } else {
            map_span(row, plane.pen, out_l, in_l);
            if (patterned) {
                const int* tile = pattern.data() + static_cast<std::ptrdiff_t>(pattern_y) * pattern_w;
                const auto* m = lanes.empty() ? nullptr : lanes.data() + pattern_y * plane.colours;
                map_tiled(plane, tile, m, row, fill_l, fill_r, pattern_w, pattern_x);
            } else if (filled) {
                map_span(row, plane.brush[0], fill_l, fill_r);
            }
            map_span(row, plane.pen, in_r, out_r);
        }
        if (++pattern_y == pattern_h)
            pattern_y = 0;
    }
}

void PixelRaster::rounded_rectangle(long long left, long long top, long long right, long long bottom,
                                    long long corner_width, long long corner_height)
{
    if (right < left)
        std::swap(left, right);
    if (bottom < top)
        std::swap(top, bottom);
    const double rx = static_cast<double>(std::min(std::llabs(corner_width), right - left)) / 2;
    const double ry = static_cast<double>(std::min(std::llabs(corner_height), bottom - top)) / 2;
    const long long width = pen.style == psClear ? 0 : std::max(pen.width, 1);
    const long long y_end = std::min<long long>(bottom, s_.height);
    for (long long y = std::max<long long>(top, 0); y < y_end; ++y) {
        long long x0, x1, i0 = 0, i1 = 0;
        if (!rounded_row(left, top, right, bottom, rx, ry, y, x0, x1))
            continue;
        if (width == 0) {
            brush_span(y, x0, x1, mode);
            continue;
        }
        const bool inside = rounded_row(left + width, top + width, right - width, bottom - width,
                                        std::max(0.0, rx - static_cast<double>(width)),
                                        std::max(0.0, ry - static_cast<double>(width)), y, i0, i1);
        box_span(y, x0, x1, i0, i1, inside);
    }
}

void PixelRaster::polygon(std::span<const TPoint> points, std::vector<double>& scratch)
{
    const std::size_t n = points.size();
    if (n < 2)
        return;
    if (!brush.clear) {
        long long min_y = points[0].y, max_y = points[0].y;
        for (const TPoint& p : points) {
            min_y = std::min<long long>(min_y, p.y);
            max_y = std::max<long long>(max_y, p.y);
        }
        const long long y_end = std::min<long long>(max_y, s_.height);
        for (long long y = std::max<long long>(min_y, 0); y < y_end; ++y) {
            const double yc = static_cast<double>(y) + 0.5;
            scratch.clear();
            for (std::size_t i = 0; i < n; ++i) {
                const TPoint& a = points[i];
                const TPoint& b = points[i + 1 == n ? 0 : i + 1];
                if ((a.y <= yc) == (b.y <= yc))
                    continue;
                scratch.push_back(a.x + (yc - a.y) * (static_cast<double>(b.x) - a.x) /
                                            (static_cast<double>(b.y) - a.y));
            }
            std::sort(scratch.begin(), scratch.end());
            for (std::size_t i = 0; i + 1 < scratch.size(); i += 2) {
                const double from = std::ceil(scratch[i] - 0.5);
                const double to = std::ceil(scratch[i + 1] - 0.5);
                const double limit = static_cast<double>(s_.width);
                brush_span(y, static_cast<long long>(std::clamp(from, -1.0, limit)),
                           static_cast<long long>(std::clamp(to, -1.0, limit)), mode);
            }
        }
    }
    if (pen.style != psClear) {
        long long phase = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const TPoint& a = points[i];
            const TPoint& b = points[i + 1 == n ? 0 : i + 1];
            line(a.x, a.y, b.x, b.y, phase);
        }
    }
}

void PixelRaster::polyline(std::span<const TPoint> points)
{
    long long phase = 0;
    for (std::size_t i = 1; i < points.size(); ++i)
        line(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y, phase);
}

void PixelRaster::fill_rect(long long left, long long top, long long right, long long bottom)
{
    const long long y_end = std::min<long long>(bottom, s_.height);
    for (long long y = std::max<long long>(top, 0); y < y_end; ++y)
        brush_span(y, left, right, pmCopy);
}

void PixelRaster::frame_rect(long long left, long long top, long long right, long long bottom)
{
    if (right <= left || bottom <= top)
        return;
    brush_span(top, left, right, pmCopy);
    if (bottom - 1 > top)
        brush_span(bottom - 1, left, right, pmCopy);
    const long long y_end = std::min<long long>(bottom - 1, s_.height);
    for (long long y = std::max<long long>(top + 1, 0); y < y_end; ++y) {
        brush_span(y, left, left + 1, pmCopy);
        if (right - 1 > left)
            brush_span(y, right - 1, right, pmCopy);
    }
}

} // namespace TD::platform
