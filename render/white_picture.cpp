#include "render/white_picture.h"

#include <algorithm>
#include <cstring>

#include "platform/gui/large_image.h"
#include "util/processor_count.h"
#include "util/thread.h"
#include "util/thread_pool.h"

namespace TD::Lithoscan {

namespace {

// One large page: two threads in one would wait on each other's fault.
constexpr std::size_t part_bytes = platform::large_page_bytes;

// Threads whitening, or sharing out what is left: beside the page backing
// of the layer planes (render/picture_pool.h), more only slowed both.
unsigned whitening_threads()
{
    return std::clamp(util::processor_count() / 4, 1u, 2u);
}

} // namespace

WhitePicture::WhitePicture(int width, int height)
    : picture_(platform::large_rgb32_image(width, height))
{
    if (picture_.isNull())
        return;
    // Rows end to end (an RGB32 row is whole words), white being every
    // bit set: the pixels are whitened as one run of bytes, a large page
    // (the mapping's) at a time.
    bits_ = picture_.bits();
    bytes_ = static_cast<std::size_t>(picture_.sizeInBytes());
    parts_ = (bytes_ + part_bytes - 1) / part_bytes;
    auto whiten = [this] { whiten_parts(); };
    for (std::size_t k = std::min<std::size_t>(parts_, whitening_threads()); k > 0; --k) {
        threads_.push_back(std::make_unique<util::Thread<decltype(whiten)>>(whiten));
        threads_.back()->Resume();
    }
}

WhitePicture::~WhitePicture() = default;

void WhitePicture::whiten_parts()
{
    for (std::size_t k; (k = next_.fetch_add(1, std::memory_order_relaxed)) < parts_;) {
        const std::size_t from = k * part_bytes;
        std::memset(bits_ + from, 0xFF, std::min(part_bytes, bytes_ - from));
    }
}

QImage& WhitePicture::wait()
{
    if (threads_.empty())
        return picture_;
    // The caller takes a part, helpers one each: a large window's picture
    // has more parts than the threads had time for.
    const std::size_t taken = std::min(next_.load(std::memory_order_relaxed), parts_);
    const std::size_t helpers = std::min<std::size_t>(whitening_threads(), parts_ - taken > 1 ? parts_ - taken - 1 : 0);
    {
        util::ThreadPool pool(static_cast<unsigned>(helpers));
        for (std::size_t k = 0; k < helpers; ++k)
            pool.add([this] { whiten_parts(); });
        pool.run();
        whiten_parts();
    }
    // Waiting for the threads' ends orders their writes before the
    // caller's use of the picture (the helpers' too, waited for above).
    threads_.clear();
    return picture_;
}

} // namespace TD::Lithoscan
