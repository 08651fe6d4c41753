#pragma once
// The printing calls the program makes on a canvas: the device capability
// query and the stretched blit of a device-independent picture.
//
// Every device we paint on (images, printers, PDF files) can take stretched
// pictures, so the real answer always includes RC_STRETCHDIB. The answer
// goes through a replaceable hook so that the "Device Error" paths of the
// callers can be tested; tests install one with ScopedDeviceCapsHook.
#include <QImage>
#include <functional>

#include "platform/gui/bitmap.h"

namespace TD::platform {

// Capability indices and bits (the values of the Windows API).
constexpr int RASTERCAPS = 38;
constexpr int RC_BITBLT = 0x0001;
constexpr int RC_DI_BITMAP = 0x0080;
constexpr int RC_STRETCHBLT = 0x0800;
constexpr int RC_STRETCHDIB = 0x2000;

// What a failing blit returns.
constexpr int GDI_ERROR = -1;

// The capability `index` of the canvas's device; 0 for an index we do not
// know, as the system answers.
int GetDeviceCaps(TCanvas* canvas, int index);

// Replaces the capability answer: the hook gets the canvas and the index
// and returns the answer. An empty hook restores the real answers. Returns
// the hook installed before.
using DeviceCapsHook = std::function<int(TCanvas* canvas, int index)>;
DeviceCapsHook set_device_caps_hook(DeviceCapsHook hook);

class ScopedDeviceCapsHook {
public:
    explicit ScopedDeviceCapsHook(DeviceCapsHook hook) : previous_(set_device_caps_hook(std::move(hook))) {}
    ~ScopedDeviceCapsHook() { set_device_caps_hook(std::move(previous_)); }
    ScopedDeviceCapsHook(const ScopedDeviceCapsHook&) = delete;
    ScopedDeviceCapsHook& operator=(const ScopedDeviceCapsHook&) = delete;

private:
    DeviceCapsHook previous_;
};

// The bitmap's pixels in device-independent form (Format_RGB32, rows top
// down). False, `dib` untouched, when the bitmap holds no pixels.
bool GetDIB(const TBitmap& bitmap, QImage& dib);

// Copies the source rectangle of `dib` onto the canvas, stretched to the
// destination rectangle (nearest pixel, plain copy: the source replaces the
// destination). A negative destination width or height mirrors the picture
// along that axis, the rectangle then reaching left of xDest or above yDest.
// Source parts outside the picture read as black. Uses the canvas's active
// painter, else paints for the call alone. Returns the number of source
// rows copied (0 when a destination side is 0), or GDI_ERROR when the canvas
// cannot be painted.
int StretchDIBits(TCanvas* canvas, int xDest, int yDest, int wDest, int hDest,
                  int xSrc, int ySrc, int wSrc, int hSrc, const QImage& dib);

} // namespace TD::platform
