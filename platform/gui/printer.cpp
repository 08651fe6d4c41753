/*
 * Answers the device capability query through a replaceable hook, gives a bitmap's pixels as
 * RGB32, and blits a source rectangle of a picture stretched onto a canvas. The hook lives in a
 * global guarded by a mutex. GetDeviceCaps copies the hook under the lock and calls it after
 * releasing it. StretchDIBits paints with the canvas's active painter, or opens one on the
 * canvas's device for that call alone.
 */
#include "platform/gui/printer.h"

#include <mutex>
#include <optional>
#include <utility>

namespace TD::platform {

namespace {

std::mutex hook_mutex;
DeviceCapsHook installed_hook;

int real_device_caps(TCanvas* canvas, int index)
{
    if (!canvas || !canvas->Device())
        return 0;
    // RASTERCAPS is the only index answered; any other index, a null canvas or a canvas without a
    // device gives 0.
    if (index == RASTERCAPS)
        return RC_BITBLT | RC_DI_BITMAP | RC_STRETCHBLT | RC_STRETCHDIB;
    return 0;
}

} // namespace

int GetDeviceCaps(TCanvas* canvas, int index)
{
    DeviceCapsHook hook;
    {
        std::lock_guard<std::mutex> lock(hook_mutex);
        // The hook runs on a copy, outside the lock: a hook that called GetDeviceCaps or
        // set_device_caps_hook while the non-recursive mutex was held would deadlock.
        hook = installed_hook;
    }
    return hook ? hook(canvas, index) : real_device_caps(canvas, index);
}

DeviceCapsHook set_device_caps_hook(DeviceCapsHook hook)
{
    std::lock_guard<std::mutex> lock(hook_mutex);
    // Hands back the previous hook so that ScopedDeviceCapsHook can put it back when it is
    // destroyed.
    return std::exchange(installed_hook, std::move(hook));
}

bool GetDIB(const TBitmap& bitmap, QImage& dib)
{
    const QImage& image = bitmap.Image();
    if (image.isNull())
        return false;
    // An image in any other format is converted. A failed conversion leaves `dib` null, and the
    // call then answers false.
    dib = image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
    return !dib.isNull();
}

int StretchDIBits(TCanvas* canvas, int xDest, int yDest, int wDest, int hDest,
                  int xSrc, int ySrc, int wSrc, int hSrc, const QImage& dib)
{
    if (!canvas)
        return GDI_ERROR;
    QPainter* painter = canvas->Painter();
    // When it is used, the local painter's destructor ends painting on every return path below.
    std::optional<QPainter> local;
    if (!painter) {
        QPaintDevice* device = canvas->Device();
        if (!device || !device->paintEngine())
            return GDI_ERROR;
        local.emplace();
        if (!local->begin(device))
            return GDI_ERROR;
        painter = &*local;
    }
    if (wDest == 0 || hDest == 0 || wSrc <= 0 || hSrc <= 0)
        return 0;

    QImage source = dib.copy(xSrc, ySrc, wSrc, hSrc);
    // Mirror in the picture and make the extents positive; sums in 64 bits
    // so that a rectangle near the int range cannot wrap.
    long long left = xDest, top = yDest, width = wDest, height = hDest;
    // For example, xDest 100 with wDest -40 becomes left 60 and width 40, with the picture
    // mirrored left to right.
    if (width < 0 || height < 0) {
        source = source.mirrored(width < 0, height < 0);
        if (width < 0) {
            left += width;
            width = -width;
        }
        if (height < 0) {
            top += height;
            height = -height;
        }
    }
    const QRectF target(static_cast<double>(left), static_cast<double>(top), static_cast<double>(width),
                        static_cast<double>(height));

    // Save and restore leave the composition mode and render hints of a borrowed painter as they
    // were. Source mode replaces the destination pixels, and turning smoothing off gives
    // nearest-pixel stretching.
    painter->save();
    painter->setCompositionMode(QPainter::CompositionMode_Source);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter->drawImage(target, source);
    painter->restore();
    return hSrc;
}

} // namespace TD::platform

