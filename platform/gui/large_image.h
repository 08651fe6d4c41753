#pragma once
// RGB32 pictures of many megabytes on memory the system may back with
// large pages. A fresh picture's first write faults in every 4 KB page; on
// a virtual machine that costs tens of milliseconds per window-size
// picture, with large pages (2 MB) a few hundred microseconds.
#include <QImage>
#include <cstddef>
#include <vector>

namespace TD::platform {

// A width x height RGB32 image whose pixels are not set (zero, in fact),
// on its own mapping advised for large pages; a plain QImage where the
// system has none or refuses. Null when the pixels cannot be had. The
// mapping goes with the last copy of the image.
QImage large_rgb32_image(int width, int height);
// The same for an Indexed8 image, every index 0 (the mapping is zero until
// written; a plain image is zeroed), no colour table yet.
QImage large_indexed8_image(int width, int height);

// `count` such Indexed8 images laid end to end on one mapping, which goes
// with the last copy of the last of them: a window-size image takes most of
// a large page, and side by side they take fewer (five of 1600 x 1000 in
// four). Fewer than `count` when pixels run out.
std::vector<QImage> large_indexed8_images(int count, int width, int height);

// Has the system back every page of `bytes` bytes from `bits` now, as
// writing them would, without writing them: safe while other threads draw
// there, and harmless on memory freed meanwhile. Nothing happens where the
// system cannot.
void populate_pixels(const uchar* bits, std::size_t bytes);

} // namespace TD::platform
