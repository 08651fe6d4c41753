#include "render/picture_pool.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "platform/gui/large_image.h"
#include "platform/gui/pixel_plane.h"
#include "util/processor_count.h"
#include "util/thread.h"

namespace TD::Lithoscan {

namespace {

// Index 0 in the drawn box, and a table of white alone.
void whiten(QImage& plane, const QRect& box)
{
    for (int y = box.top(); y <= box.bottom(); ++y) {
        uchar* row = plane.scanLine(y);
        std::fill(row + box.left(), row + box.right() + 1, uchar{0});
    }
    plane.setColorTable(QList<QRgb>{0xFFFFFFFFu});
}

bool usable(const QImage& picture, int width, int height)
{
    return picture.width() == width && picture.height() == height && platform::is_plane(picture);
}

} // namespace

PicturePool::~PicturePool()
{
    for (Backing& b : backings_)
        b.stop.request_stop();
}

QImage PicturePool::take(int width, int height)
{
    Kept found;
    {
        util::Lock<util::SimpleMutex> lock(mutex_);
        for (auto it = kept_.begin(); it != kept_.end(); ++it)
            if (usable(it->picture, width, height) && it->free()) {
                found = std::move(*it);
                kept_.erase(it);
                break;
            }
        if (!found.picture.isNull())
            start_waiting_backing(found.picture.constBits());
    }
    if (found.picture.isNull())
        return platform::large_plane_image(width, height);
    // The pool's was the last reference: whitening writes in place.
    whiten(found.picture, found.drawn);
    return std::move(found.picture);
}

void PicturePool::reserve(std::size_t count, int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // Backings stopped since, joined once the lock is let go: drawings
    // running meanwhile (batches drawn side by side) take their pictures
    // under it.
    std::vector<Backing> stopped;
    util::Lock<util::SimpleMutex> lock(mutex_);
    std::size_t free_ones = 0;
    for (const Kept& k : kept_)
        if (usable(k.picture, width, height) && k.free())
            ++free_ones;
    // The missing ones made together, side by side on one mapping; fewer
    // when the pixels run out (drawing makes what it needs, or reports the
    // lack).
    const std::size_t free_now = free_bytes();
    std::size_t missing = 0;
    while (free_ones + missing < count && kept_.size() + missing < max_pictures_ &&
           free_now + (missing + 1) * bytes <= max_bytes_)
        ++missing;
    platform::PageBacking backing;
    for (QImage& fresh : platform::large_plane_images(static_cast<int>(missing), width, height, &backing))
        kept_.push_back({std::move(fresh), QRect()});
    // Their pages are backed on threads of their own while the walk begins:
    // a first touch costs far more on a virtual machine than the drawing
    // that would make it, and the pool threads would pay it in turn under
    // each layer's lock. The backing holds their memory, so planes the
    // pool lets go meanwhile are still there to back. A backing still
    // running, another drawing's, goes on.
    if (backing.empty())
        return;
    const auto ended = std::stable_partition(backings_.begin(), backings_.end(), [](const Backing& b) {
        return !b.stop.stop_requested();
    });
    std::move(ended, backings_.end(), std::back_inserter(stopped));
    backings_.erase(ended, backings_.end());
    auto shared = std::make_shared<const platform::PageBacking>(std::move(backing));
    // Beside free planes, which are taken first, the new ones wait for the
    // drawing to take the first of them: a later batch's layers often have
    // nothing in the window, and backing planes no drawing takes holds up
    // the first touches the drawing makes meanwhile.
    if (free_ones > 0)
        waiting_.push_back({std::this_thread::get_id(), std::move(shared)});
    else
        start_backing(std::this_thread::get_id(), std::move(shared));
}

void PicturePool::start_backing(std::thread::id owner, std::shared_ptr<const platform::PageBacking> backing)
{
    // Large pages are backed about as many times faster on four threads
    // as there are threads, so the drawing that follows them in takes
    // fewer first touches itself; more gained nothing.
    const unsigned backers = std::clamp(util::processor_count() / 2, 1u, 4u);
    try {
        for (unsigned k = 0; k < backers; ++k) {
            Backing b{owner, {}, nullptr};
            auto back = [backing, stop = b.stop.get_token()] { backing->run(stop); };
            b.thread = std::make_unique<util::Thread<decltype(back)>>(back);
            b.thread->Resume();
            backings_.push_back(std::move(b));
        }
    } catch (...) {
        // Without a thread the drawing touches the pages itself.
    }
}

void PicturePool::start_waiting_backing(const uchar* taken)
{
    const auto it = std::find_if(waiting_.begin(), waiting_.end(),
                                 [taken](const Waiting& w) { return w.backing->holds(taken); });
    if (it == waiting_.end())
        return;
    Waiting w = std::move(*it);
    waiting_.erase(it);
    start_backing(w.owner, std::move(w.backing));
}

void PicturePool::stop_backing()
{
    util::Lock<util::SimpleMutex> lock(mutex_);
    for (Backing& b : backings_)
        if (b.owner == std::this_thread::get_id())
            b.stop.request_stop();
    std::erase_if(waiting_, [](const Waiting& w) { return w.owner == std::this_thread::get_id(); });
}

void PicturePool::keep(const QImage& picture, const QRect& drawn)
{
    if (picture.isNull())
        return;
    util::Lock<util::SimpleMutex> lock(mutex_);
    kept_.push_back({picture, drawn & picture.rect()});
    while (kept_.size() > max_pictures_)
        kept_.pop_front();
    while (free_bytes() > max_bytes_) {
        const auto oldest_free = std::find_if(kept_.begin(), kept_.end(), [](const Kept& k) { return k.free(); });
        kept_.erase(oldest_free);
    }
}

QRect PicturePool::drawn_box(const QImage& picture) const
{
    if (picture.isNull())
        return {};
    util::Lock<util::SimpleMutex> lock(mutex_);
    for (const Kept& k : kept_)
        if (k.picture.constBits() == picture.constBits())
            return k.drawn;
    return picture.rect();
}

std::size_t PicturePool::free_bytes() const
{
    std::size_t bytes = 0;
    for (const Kept& k : kept_)
        if (k.free())
            bytes += static_cast<std::size_t>(k.picture.sizeInBytes());
    return bytes;
}

PicturePool& layer_picture_pool()
{
    // Enough for a few batches of layers of a large window.
    static PicturePool pool(64, layer_picture_pool_bytes);
    return pool;
}

} // namespace TD::Lithoscan
