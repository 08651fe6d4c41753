#pragma once
// Scan conversion on 32-bit pixel words: the pixel rules of the canvas
// (canvas.h) worked out span by span, with the pen mode applied to every
// word. Coordinates are clipped to the surface before any loop runs, so a
// shape reaching millions of pixels outside costs what its visible part
// costs. No Qt here: the surface is plain memory, of words or of the
// indices of a plane (pixel_plane.h), where each word operation is its map
// from index to index.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/canvas_tools.h"
#include "platform/raster_ops.h"

namespace TD::platform {

// The most words a plane's colour table holds, and the map of one
// operation on a plane: map[i] is the index of what it makes of index i.
inline constexpr int plane_colours = 256;
using PlaneMap = std::array<std::uint8_t, plane_colours>;

// The most words of a plane's table that spans map by comparing indices
// rather than looking each up: a solid span, whose lookup reads one map,
// and a patterned one, whose lookup picks the map of each pattern column
// in turn and so costs several times as much a pixel.
inline constexpr int small_plane_table = 6;
inline constexpr int small_pattern_table = 16;

// The maps of a raster's operations on a plane (plan them with
// plan_plane_ops): the pen in the raster's mode, and the brush (its solid
// word, or each pixel of its pattern, row by row) in the raster's mode
// ([0]) and copied ([1]), the only span modes the raster uses. A map that
// gives one index whatever the pixel holds is that index in `same`.
struct PlaneMaps {
    std::vector<PlaneMap> maps;
    std::vector<int> same; // per map: the one index it gives, or -1
    int colours = 0; // the words of the plane's table the maps cover
    int pen = -1;
    int brush[2] = {-1, -1};
    std::vector<int> pattern[2];
    // For a table of at most small_pattern_table words and a pattern width
    // that divides 16: per pattern row r and index i, the sixteen indices
    // index i becomes in the sixteen columns from one where the pattern
    // starts, at [r * colours + i]; empty otherwise.
    std::vector<std::array<std::uint8_t, 16>> pattern_lanes[2];
};

struct PixelSurface {
    PixelWord* bits = nullptr;
    int stride = 0; // words per row (bytes per row for a plane)
    int width = 0;
    int height = 0;
    // Set for a plane: its indices, and the maps of the raster's tools.
    std::uint8_t* indices = nullptr;
    const PlaneMaps* plane = nullptr;
    PixelWord* row(int y) const { return bits + static_cast<std::ptrdiff_t>(y) * stride; }
    std::uint8_t* index_row(int y) const { return indices + static_cast<std::ptrdiff_t>(y) * stride; }
};

// A brush as words: a solid word, a tiled picture, or nothing.
struct PixelBrush {
    bool clear = false;
    PixelWord color = 0xFFFFFFFF;
    const PixelWord* pattern = nullptr; // tiled from the surface origin when set
    int pattern_stride = 0;
    int pattern_width = 0;
    int pattern_height = 0;
};

struct PixelPen {
    PixelWord color = 0xFF000000;
    TPenStyle style = psSolid;
    int width = 1;
};

class PixelRaster {
public:
    explicit PixelRaster(PixelSurface surface) : s_(surface) {}

    PixelPen pen;
    PixelBrush brush;
    TPenMode mode = pmCopy;

    // Pixels [x0, x1) of row y in the pen word, or the brush, by `mode`
    // (on a plane, the brush's span mode is `mode` or pmCopy).
    void pen_span(long long y, long long x0, long long x1);
    void brush_span(long long y, long long x0, long long x1, TPenMode span_mode);

    // From (x0, y0) towards (x1, y1), excluding the end pixel. `phase`
    // counts pixels along the pen style's pattern and carries over from
    // one segment to the next.
    void line(long long x0, long long y0, long long x1, long long y1, long long& phase);

    void rectangle(long long left, long long top, long long right, long long bottom);
    void rounded_rectangle(long long left, long long top, long long right, long long bottom,
                           long long corner_width, long long corner_height);
    // Even-odd fill, then the closed outline. `scratch` is reused between
    // calls so that drawing allocates nothing once it has grown.
    void polygon(std::span<const TPoint> points, std::vector<double>& scratch);
    void polyline(std::span<const TPoint> points);
    // Brush fill by plain copy, no pen.
    void fill_rect(long long left, long long top, long long right, long long bottom);
    // One-pixel border in the brush colour, by plain copy.
    void frame_rect(long long left, long long top, long long right, long long bottom);

private:
    void plot(long long x, long long y);
    // Pixels [y0, y1) of column x in the pen word, by `mode`.
    void pen_column(long long x, long long y0, long long y1);
    void box_span(long long y, long long x0, long long x1, long long inner_x0, long long inner_x1,
                  bool inside);
    bool pen_on(long long phase) const;
    // rectangle's rows on a plane: the pen on [out) outside [in), the
    // brush on [in).
    void plane_rectangle(long long out_l, long long out_t, long long out_r, long long out_b, long long in_l,
                         long long in_t, long long in_r, long long in_b);

    PixelSurface s_;
};

} // namespace TD::platform
