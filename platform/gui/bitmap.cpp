/*
 * Keeps a bitmap's QImage and its TDeviceCanvas in step: every call that replaces the image first
 * ends any painter on the old one, then points the canvas at the new one, so no painter stays on
 * pixels the bitmap no longer holds.
 */
#include "platform/gui/bitmap.h"

#include <algorithm>
#include <string>

#include "platform/exception.h"
#include "platform/gui/bitmap_resource.h"
#include "platform/gui/large_image.h"
#include "platform/gui/pixel_plane.h"

namespace TD::platform {

TBitmap::TBitmap() : canvas_(&image_) {}

TBitmap::~TBitmap()
{
    canvas_.EndPaint();
}

void TBitmap::SetSize(int width, int height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    // Same size: nothing is replaced and a running painter is left alone.
    if (width == image_.width() && height == image_.height())
        return;
    canvas_.EndPaint();
    QImage resized;
    if (width > 0 && height > 0) {
        // Window-size bitmaps are made for every picture the window draws:
        // large pages spare the first touch of each small one.
        resized = large_rgb32_image(width, height);
        if (resized.isNull())
            throw Exception("Out of system resources");
        resized.fill(Qt::white);
        promote_plane(image_); // its pixels are copied as words
        // Example: 100 x 50 resized to 80 x 60 keeps the old 80 x 50 block at the top left, and
        // the new bottom rows stay white.
        const int keep_width = std::min(width, image_.width());
        const int keep_height = std::min(height, image_.height());
        for (int y = 0; y < keep_height; ++y)
            std::copy_n(reinterpret_cast<const QRgb*>(image_.constScanLine(y)), keep_width,
                        reinterpret_cast<QRgb*>(resized.scanLine(y)));
    }
    image_ = std::move(resized);
    canvas_.SetDevice(&image_);
}

void TBitmap::Assign(const TBitmap& source)
{
    if (&source == this)
        return;
    canvas_.EndPaint();
    // copy() makes a deep copy, so drawing on either bitmap afterwards leaves the other unchanged.
    image_ = source.image_.copy();
    canvas_.SetDevice(&image_);
    Transparent = source.Transparent;
    TransparentMode = source.TransparentMode;
    TransparentColor = source.TransparentColor;
}

void TBitmap::LoadFromResourceID(int id)
{
    QImage picture = find_bitmap_resource(id);
    if (picture.isNull())
        throw Exception("Resource " + std::to_string(id) + " not found");
    canvas_.EndPaint();
    image_ = std::move(picture);
    canvas_.SetDevice(&image_);
}

} // namespace TD::platform
