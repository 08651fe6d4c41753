#pragma once
// RGB32 pictures of many megabytes on memory the system may back with
// large pages. A fresh picture's first write faults in every 4 KB page; on
// a virtual machine that costs tens of milliseconds per window-size
// picture, with large pages (2 MB) a few hundred microseconds.
#include <QImage>
#include <atomic>
#include <cstddef>
#include <stop_token>
#include <utility>
#include <vector>

namespace TD::platform {

// The size of a large page; a mapped image's pixels start on one.
inline constexpr std::size_t large_page_bytes = std::size_t{2} << 20;

// A width x height RGB32 image whose pixels are not set (zero, in fact),
// on its own mapping advised for large pages; a plain QImage where the
// system has none or refuses. Null when the pixels cannot be had. The
// mapping goes with the last copy of the image.
QImage large_rgb32_image(int width, int height);
// The same for an Indexed8 image, every index 0 (the mapping is zero until
// written; a plain image is zeroed), no colour table yet.
QImage large_indexed8_image(int width, int height);

class PageBacking;

// `count` such Indexed8 images laid end to end on one mapping, which goes
// with the last copy of the last of them (and `backing`, when given): a
// window-size image takes most of a large page, and side by side they take
// fewer (five of 1600 x 1000 in four). Fewer than `count` when pixels run
// out. `backing`, when not null, is set to back their pages.
std::vector<QImage> large_indexed8_images(int count, int width, int height, PageBacking* backing = nullptr);

// Backs the pages of images laid on one mapping, on the thread that runs
// it, while other threads may already draw there: the system backs them,
// and no pixel is read or written, so drawing meanwhile is no data race
// and loses nothing. It holds a use of the mapping, so the pages stay
// mapped until it is destroyed even when every image has gone. Empty
// (nothing to back) for images that are not on a mapping of their own:
// those are written, and so backed, when made.
class PageBacking {
public:
    PageBacking() = default;
    PageBacking(PageBacking&& other) noexcept;
    PageBacking& operator=(PageBacking&& other) noexcept;
    PageBacking(const PageBacking&) = delete;
    PageBacking& operator=(const PageBacking&) = delete;
    ~PageBacking();

    bool empty() const { return images_.empty(); }
    // Whether `bits` are the pixels of one of its images.
    bool holds(const uchar* bits) const;
    // Backs every page of the images in the order they were made, a large
    // page at a time; `stop` is asked before each. Several threads may run
    // it at once: they share the large pages out in that order. Not while
    // the backing is moved.
    void run(const std::stop_token& stop) const;

private:
    friend std::vector<QImage> large_indexed8_images(int, int, int, PageBacking*);
    void* mapping_ = nullptr; // one use of the mapping
    std::vector<std::pair<uchar*, std::size_t>> images_;
    // The large pages handed out so far, counted from the first image's.
    mutable std::atomic<std::size_t> next_{0};
};

} // namespace TD::platform
