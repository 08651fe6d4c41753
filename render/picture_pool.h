#pragma once
// Layer pictures kept for the next drawing instead of being freed: a
// window-size picture made anew for every layer of every pass costs its
// allocation and a page fault per page on first touch, which in a zoomed-in
// view is more than the drawing on it.
//
// The pool hands out white planes (platform/gui/pixel_plane.h: one byte a
// pixel, index 0 white, so a fresh one is white without a write) and, once
// a drawing is done, is given them back with the box their drawing touched
// (keep); it then holds a shallow copy. A plane whose every other holder
// has gone is free again: the next take of its size whitens only that box
// and forgets the colours its drawing added. A picture kept in another
// format (a plane a drawing turned into words) is never handed out again.
// Because the pool shares the pixels, a holder that writes on a kept
// picture gets a copy of its own (Qt detaches it), so the pixels outside
// the box stay white. The box also tells the composition which part of a picture can
// change anything (drawn_box): white elsewhere, ANDing it there is a no-op.
//
// Thread-safe: used by the threads that run the draw entries, several at
// once when a window's batches are drawn side by side.
#include <QImage>
#include <QRect>
#include <cstddef>
#include <deque>
#include <memory>
#include <stop_token>
#include <thread>
#include <vector>

#include "platform/gui/large_image.h"
#include "platform/thread.h"
#include "util/mutex.h"
#include "util/no_copy.h"

namespace TD::Lithoscan {

class PicturePool : util::NoCopy {
public:
    // At most `max_pictures` kept, and free pictures of at most `max_bytes`
    // between them.
    PicturePool(std::size_t max_pictures, std::size_t max_bytes) : max_pictures_(max_pictures), max_bytes_(max_bytes)
    {
    }
    // Backings still running stop at their next page and are waited for.
    ~PicturePool();

    // A white plane of width x height (both > 0); a null image when it
    // cannot be allocated.
    QImage take(int width, int height);
    // Makes sure that `count` free white planes of width x height are
    // kept, as far as the limits allow, making the missing ones here, side
    // by side on one mapping (a window-size plane takes most of a large
    // page); their pages are backed by threads of the pool's own
    // meanwhile, or, when free planes were kept already, once a take hands
    // out the first of them. A plane first made, and touched, by a pool
    // thread at its first drawing would cost that thread the first touch
    // of its pages under the layer's lock.
    void reserve(std::size_t count, int width, int height);
    // Ends the backing of the planes the calling thread's reserve calls
    // made after the plane it is at, and drops those not begun: a first
    // touch costs the same whoever makes it, so backing planes that no
    // drawing took only slows the drawing that runs meanwhile. The
    // backings of drawings on other threads go on.
    void stop_backing();
    // `picture`, taken from this pool and drawn on, with nothing but white
    // outside `drawn` (clipped to the picture here).
    void keep(const QImage& picture, const QRect& drawn);
    // The part of `picture` that may hold anything but white: the kept box
    // for a picture of this pool, else the whole picture.
    QRect drawn_box(const QImage& picture) const;

private:
    struct Kept {
        QImage picture;
        QRect drawn;
        bool free() const { return picture.isDetached(); }
    };
    std::size_t free_bytes() const;
    // Under mutex_: backs the planes of `backing` on threads of the pool's.
    void start_backing(std::thread::id owner, std::shared_ptr<const platform::PageBacking> backing);
    // Under mutex_: starts the waiting backing that holds the plane
    // `taken`, if any.
    void start_waiting_backing(const uchar* taken);

    const std::size_t max_pictures_;
    const std::size_t max_bytes_;
    mutable util::SimpleMutex mutex_;
    std::deque<Kept> kept_; // oldest first
    // The threads backing the pages of the planes reserve made, each with
    // the thread whose reserve started it; a stopped one is joined by the
    // next reserve.
    struct Backing {
        std::thread::id owner;
        std::stop_source stop;
        std::unique_ptr<platform::TThread> thread; // waits for its end when destroyed
    };
    std::vector<Backing> backings_;
    // Backings of planes a reserve made beside free ones, started when a
    // drawing takes the first of their planes, dropped by stop_backing.
    struct Waiting {
        std::thread::id owner;
        std::shared_ptr<const platform::PageBacking> backing;
    };
    std::vector<Waiting> waiting_;
};

// The pool of the layer pictures of the draw entries, and the pixels its
// free pictures may hold.
PicturePool& layer_picture_pool();
inline constexpr std::size_t layer_picture_pool_bytes = std::size_t{256} << 20;

} // namespace TD::Lithoscan
