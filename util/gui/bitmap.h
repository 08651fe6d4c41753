#pragma once
// Shared off-screen bitmap: a cheap-to-copy handle to one platform TBitmap.
// Copies share one record (object pointer, plain count); the last holder to
// go deletes the bitmap together with the pattern bitmap on its canvas
// brush, which therefore belongs to it. `release` takes the bitmap out of the
// record for every holder at once. The count is not synchronised: copies of
// one Bitmap are made and dropped on one thread at a time.
#include "platform/gui/bitmap.h"
#include "util/geometry.h"
#include "util/shared_ptr.h"

namespace TD::util {

using platform::TBitmap;
using platform::TCanvas;

class Bitmap {
public:
    // Deletes the brush's pattern bitmap (if any), then the bitmap.
    struct BitmapDeleter {
        void operator()(TBitmap* bitmap) const;
    };
    using Pointer = SharedPtr<TBitmap, BitmapDeleter>;

    // A new 0 x 0 bitmap.
    Bitmap();
    // A new bitmap of width x height, white.
    Bitmap(int width, int height);
    // Takes ownership of `bitmap` (which may be null).
    explicit Bitmap(TBitmap* bitmap);

    Bitmap(const Bitmap& other) = default;
    Bitmap& operator=(const Bitmap& other);
    ~Bitmap() = default;

    void swap(Bitmap& other) noexcept { pointer_.swap(other.pointer_); }

    // Null when the bitmap was released.
    TBitmap* get() const { return pointer_.get(); }
    TBitmap* operator->() const { return pointer_.get(); }
    // The caller owns the returned bitmap; every holder now gets null.
    TBitmap* release() { return pointer_.release(); }

    const Pointer& shared() const { return pointer_; }
    int use_count() const { return pointer_.use_count(); }

private:
    Pointer pointer_;
};

// The program's bitmap resource `resourceId`, marked transparent with the
// automatic colour. A missing resource raises the platform's Exception.
Bitmap load_bitmap(int resourceId);

// Draws the bitmap onto a printer canvas stretched into `destination`
// (first corner, extents x1 - x0 by y1 - y0), always as a plain copy. A
// device without stretched blits gets the box "Printer does not support
// raster operations." and nothing drawn; a failing blit the box "Printer
// does not support StretchDIBits." (both captioned "Device Error", OK only).
// A bitmap without pixels (or released) draws nothing and is not reported.
void print_bitmap(TCanvas* canvas, const Rect<int>& destination, Bitmap bitmap);
// The same at the bitmap's own size with its top-left corner at (x, y).
void print_bitmap(TCanvas* canvas, int x, int y, Bitmap bitmap);

} // namespace TD::util
