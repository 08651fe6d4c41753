/*
 * Keeps platform bitmaps alive through a shared, counted handle and prints them on printer
 * canvases. The deleter, run by the last holder, detaches the canvas brush's pattern before
 * deleting it and then the bitmap. load_bitmap builds a resource bitmap inside a handle. Both
 * print_bitmap overloads work out a target size and pass it to print_stretched, which checks the
 * device, converts the bitmap to a DIB and blits it.
 */
#include "util/gui/bitmap.h"

#include <QImage>

#include "platform/gui/printer.h"
#include "platform/message_box.h"
#include "util/rounding.h"

namespace TD::util {

void Bitmap::BitmapDeleter::operator()(TBitmap* bitmap) const
{
    if (!bitmap)
        return;
    // The pattern is taken off the brush before anything is deleted, so the canvas no longer
    // points at freed memory while the bitmap itself is destroyed.
    TBitmap* pattern = bitmap->Canvas()->Brush.Bitmap;
    bitmap->Canvas()->Brush.Bitmap = nullptr;
    // A brush whose pattern is the bitmap itself would otherwise be deleted twice.
    if (pattern != bitmap)
        delete pattern;
    delete bitmap;
}

Bitmap::Bitmap() : pointer_(new TBitmap) {}

Bitmap::Bitmap(int width, int height) : pointer_(new TBitmap)
{
    pointer_->SetSize(width, height);
}

Bitmap::Bitmap(TBitmap* bitmap) : pointer_(bitmap) {}

Bitmap& Bitmap::operator=(const Bitmap& other)
{
    // Copy-and-swap: the copy takes a share of other's record, and our old record goes to the
    // copy, whose destructor drops it. On self-assignment the count goes up and back down, so the
    // bitmap survives.
    Bitmap copy(other);
    swap(copy);
    return *this;
}

Bitmap load_bitmap(int resourceId)
{
    auto* bitmap = new TBitmap;
    // Wrapped before loading, so an exception from a missing resource still frees the bitmap
    // through the deleter.
    Bitmap result(bitmap);
    bitmap->LoadFromResourceID(resourceId);
    // The library's Dormant step has nothing to free here: an image holds no
    // device handle.
    bitmap->Transparent = true;
    bitmap->TransparentMode = platform::TTransparentMode::tmAuto;
    return result;
}

namespace {

void print_stretched(TCanvas* canvas, int x, int y, int width, int height, const Bitmap& bitmap)
{
    // The capability test comes before anything else, so an unsuitable device gets only the
    // message box.
    if (!(platform::GetDeviceCaps(canvas, platform::RASTERCAPS) & platform::RC_STRETCHDIB)) {
        platform::message_box("Printer does not support raster operations.", "Device Error");
        return;
    }
    QImage dib;
    // A released bitmap or a failed DIB conversion ends the print silently.
    if (!bitmap.get() || !platform::GetDIB(*bitmap.get(), dib))
        return;
    // The source rectangle is the whole DIB, stretched to width x height at (x, y).
    const int result = platform::StretchDIBits(canvas, x, y, width, height, 0, 0, dib.width(), dib.height(), dib);
    if (result == platform::GDI_ERROR)
        platform::message_box("Printer does not support StretchDIBits.", "Device Error");
}

} // namespace

void print_bitmap(TCanvas* canvas, const Rect<int>& destination, Bitmap bitmap)
{
    // Extents formed in 64 bits: corners far apart must not wrap.
    const int width = saturate_to_int(static_cast<long long>(destination.x1) - destination.x0);
    // Example: x0 = -2000000000 and x1 = 2000000000 differ by 4000000000, which clamps to INT_MAX
    // instead of wrapping negative.
    const int height = saturate_to_int(static_cast<long long>(destination.y1) - destination.y0);
    print_stretched(canvas, destination.x0, destination.y0, width, height, bitmap);
}

void print_bitmap(TCanvas* canvas, int x, int y, Bitmap bitmap)
{
    const TBitmap* image = bitmap.get();
    // A released bitmap passes 0 x 0. print_stretched still runs its capability test first and
    // then stops at its null check.
    print_stretched(canvas, x, y, image ? image->Width() : 0, image ? image->Height() : 0, bitmap);
}

} // namespace TD::util
