/*
 * Builds one-byte-a-pixel planes, plans the index maps that drawing tools become on them, and
 * turns planes back into RGB32 pictures. plan_raster collects the raster's distinct operations and
 * hands them to plan_plane_ops. That function grows the plane's colour table until every entry has
 * a target under every operation. plan_raster then derives shortcuts from the finished table:
 * constant maps and sixteen-lane pattern tables. promote_plane replaces a plane in place by its
 * RGB32 picture and throws when the pixels cannot be had.
 */
#include "platform/gui/pixel_plane.h"

#include <algorithm>

#include "platform/exception.h"
#include "platform/gui/large_image.h"

namespace TD::platform {

namespace {

// ORed into every word an operation yields, as the raster does for RGB32 pixels. For example,
// pmNot on white gives 0x00000000, which becomes opaque black 0xFF000000, so both paths store the
// same word.
constexpr PixelWord opaque = 0xFF000000;
constexpr PixelWord white = 0xFFFFFFFF;

} // namespace

QImage large_plane_image(int width, int height)
{
    QImage plane = large_indexed8_image(width, height);
    if (!plane.isNull())
        plane.setColorTable(QList<QRgb>{white});
    return plane;
}

std::vector<QImage> large_plane_images(int count, int width, int height, PageBacking* backing)
{
    std::vector<QImage> planes = large_indexed8_images(count, width, height, backing);
    for (QImage& plane : planes)
        plane.setColorTable(QList<QRgb>{white});
    return planes;
}

bool is_plane(const QImage& image)
{
    // An Indexed8 image without a colour table is not taken for a plane.
    return image.format() == QImage::Format_Indexed8 && !image.isNull() && image.colorCount() > 0;
}

bool plan_plane_ops(QImage& plane, std::span<const PlaneOp> ops, std::vector<PlaneMap>& maps)
{
    const QList<QRgb> table = plane.colorTable();
    std::vector<PixelWord> words(table.begin(), table.end());
    maps.assign(ops.size(), PlaneMap{});
    // Finds a word's index, appends a new word, or gives -1 once the table holds plane_colours
    // words.
    auto index_of = [&](PixelWord word) -> int {
        const auto found = std::find(words.begin(), words.end(), word);
        if (found != words.end())
            return static_cast<int>(found - words.begin());
        if (words.size() == plane_colours)
            return -1;
        words.push_back(word);
        return static_cast<int>(words.size() - 1);
    };
    // Every word the table holds, including those the operations add, gets
    // its entry in every map: the table is then closed under them.
    for (std::size_t i = 0; i < words.size(); ++i)
        for (std::size_t k = 0; k < ops.size(); ++k) {
            const int to = index_of(apply_pen_mode(ops[k].mode, ops[k].word, words[i]) | opaque);
            // The plane's table is written only after both loops, so returning here leaves the
            // plane as it was.
            if (to < 0)
                return false;
            maps[k][i] = static_cast<std::uint8_t>(to);
        }
    if (words.size() != static_cast<std::size_t>(table.size())) {
        plane.setColorCount(static_cast<int>(words.size()));
        for (std::size_t i = static_cast<std::size_t>(table.size()); i < words.size(); ++i)
            plane.setColor(static_cast<int>(i), words[i]);
    }
    return true;
}

bool plan_raster(QImage& plane, const PixelRaster& raster, PlaneMaps& out)
{
    out = PlaneMaps{};
    std::vector<PlaneOp> ops;
    // Duplicate (mode, word) pairs share one map: a pen and brush of one colour, or repeated
    // pattern pixels, cost a single map.
    auto op = [&](TPenMode mode, PixelWord word) {
        for (std::size_t k = 0; k < ops.size(); ++k)
            if (ops[k].mode == mode && ops[k].word == word)
                return static_cast<int>(k);
        ops.push_back({mode, word});
        return static_cast<int>(ops.size() - 1);
    };
    out.pen = op(raster.mode, raster.pen.color);
    const PixelBrush& brush = raster.brush;
    if (!brush.clear) {
        // Set 0 serves spans in the raster's own mode and set 1 serves pmCopy spans, such as those
        // of fill_rect and frame_rect; brush_span picks between them by span_mode.
        const TPenMode modes[2] = {raster.mode, pmCopy};
        const bool tiled = brush.pattern && brush.pattern_width > 0 && brush.pattern_height > 0;
        for (int which = 0; which < 2; ++which) {
            if (!tiled) {
                out.brush[which] = op(modes[which], brush.color);
                continue;
            }
            for (int y = 0; y < brush.pattern_height; ++y)
                for (int x = 0; x < brush.pattern_width; ++x)
                    out.pattern[which].push_back(
                        op(modes[which], brush.pattern[static_cast<std::ptrdiff_t>(y) * brush.pattern_stride + x]));
        }
    }
    if (!plan_plane_ops(plane, ops, out.maps))
        return false;
    const int count = plane.colorCount();
    out.colours = count;
    for (const PlaneMap& map : out.maps) {
        // same[k] is the one index map k sends every used index to (any pmCopy map), letting spans
        // be filled instead of mapped; otherwise it is -1.
        const bool one = std::all_of(map.begin() + 1, map.begin() + count, [&](std::uint8_t i) { return i == map[0]; });
        out.same.push_back(one ? map[0] : -1);
    }
    // Only when the tile width divides 16 does a sixteen-pixel block starting at a tile start
    // cover whole tiles. Width 8 gives lanes from columns 0 to 7 twice. Entries are stored at
    // (tile row × count + index), as brush_span looks them up.
    if (!out.pattern[0].empty() && 16 % brush.pattern_width == 0 && count <= small_pattern_table)
        for (int which = 0; which < 2; ++which)
            for (int y = 0; y < brush.pattern_height; ++y)
                for (int i = 0; i < count; ++i) {
                    std::array<std::uint8_t, 16> lanes;
                    for (int x = 0; x < 16; ++x) {
                        const int m = out.pattern[which][static_cast<std::size_t>(y * brush.pattern_width + x % brush.pattern_width)];
                        lanes[static_cast<std::size_t>(x)] = out.maps[static_cast<std::size_t>(m)][static_cast<std::size_t>(i)];
                    }
                    out.pattern_lanes[which].push_back(lanes);
                }
    return true;
}

std::array<PixelWord, plane_colours> plane_words(const QImage& plane)
{
    std::array<PixelWord, plane_colours> words;
    words.fill(opaque);
    const QList<QRgb> table = plane.colorTable();
    std::copy_n(table.begin(), std::min<qsizetype>(table.size(), plane_colours), words.begin());
    return words;
}

QImage plane_to_rgb32(const QImage& plane)
{
    QImage picture = large_rgb32_image(plane.width(), plane.height());
    if (picture.isNull())
        return picture;
    const auto words = plane_words(plane);
    for (int y = 0; y < plane.height(); ++y) {
        const uchar* from = plane.constScanLine(y);
        auto* to = reinterpret_cast<PixelWord*>(picture.scanLine(y));
        for (int x = 0; x < plane.width(); ++x)
            to[x] = words[from[x]];
    }
    return picture;
}

void promote_plane(QImage& image)
{
    if (!is_plane(image))
        return;
    QImage picture = plane_to_rgb32(image);
    // Both this function and the plane are left untouched when the RGB32 pixels cannot be
    // allocated.
    if (picture.isNull())
        throw Exception("Out of system resources");
    image = std::move(picture);
}

} // namespace TD::platform
