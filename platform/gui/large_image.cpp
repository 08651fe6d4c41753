#include "platform/gui/large_image.h"

#include <cstddef>
#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace TD::platform {

#if defined(__linux__)

namespace {

constexpr std::size_t large_page = std::size_t{2} << 20;

struct Mapping {
    void* start;
    std::size_t length;
};

void unmap(void* info)
{
    const auto* m = static_cast<Mapping*>(info);
    munmap(m->start, m->length);
    delete m;
}

} // namespace

QImage large_rgb32_image(int width, int height)
{
    if (width <= 0 || height <= 0)
        return {};
    const std::size_t stride = std::size_t{4} * static_cast<std::size_t>(width);
    const std::size_t bytes = stride * static_cast<std::size_t>(height);
    // Worth it only above a large page; one page more to align the start.
    if (bytes < large_page || stride > static_cast<std::size_t>(INT32_MAX))
        return QImage(width, height, QImage::Format_RGB32);
    // Whole large pages: a last page shared with memory outside the advice
    // would be made of small pages, each of whose first touches costs, in
    // a virtual machine, about as much as a whole large page.
    const std::size_t advised = (bytes + large_page - 1) & ~(large_page - 1);
    const std::size_t length = advised + large_page;
    void* start = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (start == MAP_FAILED)
        return QImage(width, height, QImage::Format_RGB32);
    const auto address = reinterpret_cast<std::uintptr_t>(start);
    auto* pixels = reinterpret_cast<uchar*>((address + large_page - 1) & ~(large_page - 1));
    madvise(pixels, advised, MADV_HUGEPAGE); // advice only: a refusal leaves small pages
    Mapping* mapping = nullptr;
    try {
        mapping = new Mapping{start, length};
        QImage image(pixels, width, height, static_cast<qsizetype>(stride), QImage::Format_RGB32, unmap, mapping);
        if (!image.isNull())
            return image;
    } catch (...) {
    }
    delete mapping;
    munmap(start, length);
    return QImage(width, height, QImage::Format_RGB32);
}

#else

QImage large_rgb32_image(int width, int height)
{
    if (width <= 0 || height <= 0)
        return {};
    return QImage(width, height, QImage::Format_RGB32);
}

#endif

} // namespace TD::platform
