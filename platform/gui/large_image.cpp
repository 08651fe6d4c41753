#include "platform/gui/large_image.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <utility>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace TD::platform {

namespace {

// A plain image of `format`; an Indexed8 one is zeroed (index 0 is its
// blank), an RGB32 one is left to the caller to fill.
QImage plain_image(int width, int height, QImage::Format format)
{
    QImage image(width, height, format);
    if (!image.isNull() && format == QImage::Format_Indexed8)
        image.fill(0);
    return image;
}

// `count` of them, fewer when one cannot be made.
std::vector<QImage> plain_images(int count, int width, int height, QImage::Format format)
{
    std::vector<QImage> images;
    for (int i = 0; i < count; ++i) {
        QImage image = plain_image(width, height, format);
        if (image.isNull())
            break;
        images.push_back(std::move(image));
    }
    return images;
}

} // namespace

#if defined(__linux__)

namespace {

// One mapping, shared by the images laid on it; unmapped with the last.
struct Mapping {
    void* start;
    std::size_t length;
    std::atomic<int> users;
};

void release(void* info)
{
    auto* m = static_cast<Mapping*>(info);
    if (m->users.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    munmap(m->start, m->length);
    delete m;
}

// `count` width x height images of `format` and `stride` bytes a row, end
// to end on one mapping (each from a 64-byte line), zero until written.
// With `kept`, a mapping made gets one use more, for the caller, and is
// put there; plain images leave it as it is.
std::vector<QImage> mapped_images(int count, int width, int height, QImage::Format format, std::size_t stride,
                                  Mapping** kept = nullptr)
{
    std::vector<QImage> images;
    auto plain = [&] { return plain_images(count, width, height, format); };
    if (count <= 0)
        return images;
    const std::size_t bytes = stride * static_cast<std::size_t>(height);
    const std::size_t each = (bytes + 63) & ~std::size_t{63};
    const std::size_t total = each * static_cast<std::size_t>(count);
    // Worth it only above a large page, or above a few small ones for an
    // Indexed8 image, which a mapping gives zeroed without a write; one
    // page more to align the start.
    const std::size_t least = format == QImage::Format_Indexed8 ? std::size_t{64} << 10 : large_page_bytes;
    if (bytes < least || stride > static_cast<std::size_t>(INT32_MAX) || total / static_cast<std::size_t>(count) != each)
        return plain();
    // Whole large pages: a last page shared with memory outside the advice
    // would be made of small pages, each of whose first touches costs, in
    // a virtual machine, about as much as a whole large page.
    const std::size_t advised = (total + large_page_bytes - 1) & ~(large_page_bytes - 1);
    const std::size_t length = advised + large_page_bytes;
    void* start = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (start == MAP_FAILED)
        return plain();
    const auto address = reinterpret_cast<std::uintptr_t>(start);
    auto* pixels = reinterpret_cast<uchar*>((address + large_page_bytes - 1) & ~(large_page_bytes - 1));
    madvise(pixels, advised, MADV_HUGEPAGE); // advice only: a refusal leaves small pages
    Mapping* mapping = nullptr;
    try {
        mapping = new Mapping{start, length, {count + (kept ? 1 : 0)}};
    } catch (...) {
        munmap(start, length);
        return plain();
    }
    // Each image holds one use of the mapping, from here on given back
    // by its cleanup, or here for one that was never made.
    int made = 0;
    try {
        images.reserve(static_cast<std::size_t>(count));
        for (; made < count; ++made) {
            QImage image(pixels + each * static_cast<std::size_t>(made), width, height, static_cast<qsizetype>(stride),
                         format, release, mapping);
            if (image.isNull())
                break;
            images.push_back(std::move(image));
        }
    } catch (...) {
    }
    for (int unused = made; unused < count; ++unused)
        release(mapping);
    if (images.size() == static_cast<std::size_t>(count)) {
        if (kept)
            *kept = mapping;
        return images;
    }
    if (kept)
        release(mapping);
    images.clear(); // the mapping goes with them
    return plain();
}

QImage mapped_image(int width, int height, QImage::Format format, std::size_t stride)
{
    std::vector<QImage> one = mapped_images(1, width, height, format, stride);
    return one.empty() ? QImage() : std::move(one.front());
}

} // namespace

QImage large_rgb32_image(int width, int height)
{
    if (width <= 0 || height <= 0)
        return {};
    return mapped_image(width, height, QImage::Format_RGB32, std::size_t{4} * static_cast<std::size_t>(width));
}

QImage large_indexed8_image(int width, int height)
{
    if (width <= 0 || height <= 0)
        return {};
    // Rows of whole 32-bit words, as Qt's images have them.
    return mapped_image(width, height, QImage::Format_Indexed8, (static_cast<std::size_t>(width) + 3) & ~std::size_t{3});
}

std::vector<QImage> large_indexed8_images(int count, int width, int height, PageBacking* backing)
{
    if (backing)
        *backing = PageBacking();
    if (width <= 0 || height <= 0)
        return {};
    Mapping* mapping = nullptr;
    std::vector<QImage> images = mapped_images(count, width, height, QImage::Format_Indexed8,
                                               (static_cast<std::size_t>(width) + 3) & ~std::size_t{3},
                                               backing ? &mapping : nullptr);
    if (mapping) {
        backing->mapping_ = mapping;
        for (const QImage& image : images)
            backing->images_.emplace_back(const_cast<uchar*>(image.constBits()),
                                          static_cast<std::size_t>(image.sizeInBytes()));
    }
    return images;
}

PageBacking::PageBacking(PageBacking&& other) noexcept
    : mapping_(std::exchange(other.mapping_, nullptr)), images_(std::exchange(other.images_, {})),
      next_(other.next_.exchange(0, std::memory_order_relaxed))
{
}

PageBacking& PageBacking::operator=(PageBacking&& other) noexcept
{
    if (this != &other) {
        if (mapping_)
            release(mapping_);
        mapping_ = std::exchange(other.mapping_, nullptr);
        images_ = std::exchange(other.images_, {});
        next_.store(other.next_.exchange(0, std::memory_order_relaxed), std::memory_order_relaxed);
    }
    return *this;
}

PageBacking::~PageBacking()
{
    if (mapping_)
        release(mapping_);
}

void PageBacking::run(const std::stop_token& stop) const
{
    // The kernel backs the pages (madvise's populate for writing): no byte
    // is read or written here, so the drawings that write the planes
    // meanwhile need no ordering with this thread, and what they write is
    // left as it is. One large page a call: the process's memory map lock
    // is held for one page's backing, where a call for the whole mapping
    // would hold it throughout, and every thread start, mapping and heap
    // growth meanwhile would wait for it. A system without the populate
    // (before Linux 5.14) leaves the first touches to the drawing.
    if (images_.empty())
        return;
    // The images lie end to end from the start of a large page.
    const auto first = reinterpret_cast<std::uintptr_t>(images_.front().first) & ~std::uintptr_t{large_page_bytes - 1};
    const auto end = reinterpret_cast<std::uintptr_t>(images_.back().first) + images_.back().second;
    while (!stop.stop_requested()) {
        const std::uintptr_t from = first + next_.fetch_add(1, std::memory_order_relaxed) * large_page_bytes;
        if (from >= end)
            return;
        if (madvise(reinterpret_cast<void*>(from), std::min(end, from + large_page_bytes) - from, MADV_POPULATE_WRITE) != 0)
            return;
    }
}

#else

PageBacking::PageBacking(PageBacking&& other) noexcept : images_(std::exchange(other.images_, {})) {}

PageBacking& PageBacking::operator=(PageBacking&& other) noexcept
{
    images_ = std::exchange(other.images_, {});
    return *this;
}

PageBacking::~PageBacking() = default;

void PageBacking::run(const std::stop_token&) const {}

QImage large_rgb32_image(int width, int height)
{
    if (width <= 0 || height <= 0)
        return {};
    return plain_image(width, height, QImage::Format_RGB32);
}

QImage large_indexed8_image(int width, int height)
{
    if (width <= 0 || height <= 0)
        return {};
    return plain_image(width, height, QImage::Format_Indexed8);
}

std::vector<QImage> large_indexed8_images(int count, int width, int height, PageBacking* backing)
{
    if (backing)
        *backing = PageBacking();
    if (width <= 0 || height <= 0)
        return {};
    return plain_images(count, width, height, QImage::Format_Indexed8);
}

#endif

bool PageBacking::holds(const uchar* bits) const
{
    return std::any_of(images_.begin(), images_.end(), [bits](const auto& image) { return image.first == bits; });
}

} // namespace TD::platform
