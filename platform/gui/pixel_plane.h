#pragma once
// Pictures of one byte a pixel ("planes"): Indexed8 images whose colour
// table holds the RGB32 words their pixels stand for. A layer's drawing
// makes only a few distinct words (white, the layer's colour and what its
// pen mode and fill pattern make of them), so a plane holds the picture an
// RGB32 image would hold, word for word, in a quarter of the memory. Index
// 0 is white, so memory that is still zero is a white plane: a fresh plane
// needs no whitening, and its pages that no drawing reaches are never
// touched.
//
// Drawing on a plane works on the indices: an operation (a pen mode with a
// word) becomes a map from each index to the index of the word the
// operation gives on that index's word, the new words added to the table.
// A table that would need more than 256 words cannot be planned; the
// canvas then turns the plane into an RGB32 image and goes on there.
#include <QImage>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/canvas_tools.h"
#include "platform/gui/large_image.h"
#include "platform/gui/pixel_raster.h"
#include "platform/raster_ops.h"

namespace TD::platform {

// A pen mode applied with a word, as the raster applies it to a pixel.
struct PlaneOp {
    TPenMode mode = pmCopy;
    PixelWord word = 0;
};

// A width x height white plane (every index 0, colour table {white}) on
// memory no one has written; null when the pixels cannot be had.
QImage large_plane_image(int width, int height);
// `count` of them on one mapping (large_indexed8_images), with `backing`
// set to back their pages when given; fewer when the pixels run out.
std::vector<QImage> large_plane_images(int count, int width, int height, PageBacking* backing = nullptr);

bool is_plane(const QImage& image);

// The maps of `ops` on `plane`, maps[k] for ops[k], covering every index
// the plane's table has once the words the maps lead to are added to it
// (they are added here). False, with the plane unchanged, when the table
// would need more than plane_colours words.
bool plan_plane_ops(QImage& plane, std::span<const PlaneOp> ops, std::vector<PlaneMap>& maps);
// The maps of the tools of `raster` (its pen, mode and brush) on `plane`,
// for a raster on it; false, with the plane unchanged, as above.
bool plan_raster(QImage& plane, const PixelRaster& raster, PlaneMaps& out);

// The plane's colour table as words, unused entries opaque black.
std::array<PixelWord, plane_colours> plane_words(const QImage& plane);

// The same picture as an RGB32 image (null when its pixels cannot be had).
QImage plane_to_rgb32(const QImage& plane);

// Makes `image` an RGB32 image of the same pixels when it is a plane.
// Throws Exception "Out of system resources" when that fails.
void promote_plane(QImage& image);

} // namespace TD::platform
