#pragma once
// Stand-ins for the component library's off-screen bitmap and its canvas.
//
// `TBitmap` holds a QImage of Format_RGB32 (never a QPixmap: pool threads
// paint on bitmaps). A new bitmap is 0 x 0; growing it keeps the old pixels
// at the top left and makes the new ones white. It owns its canvas; the
// pattern bitmap on the canvas brush is not owned by the canvas (whoever put
// it there frees it).
//
// Its canvas is a TDeviceCanvas over the image (device_canvas.h).
#include <QImage>

#include "platform/gui/device_canvas.h"

namespace TD::platform {

enum class TTransparentMode { tmAuto, tmFixed };

class TBitmap {
public:
    TBitmap();
    virtual ~TBitmap();
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    int Width() const { return image_.width(); }
    int Height() const { return image_.height(); }
    // Negative sizes count as 0; a bitmap with a side of 0 holds no pixels
    // and reports 0 x 0. Raises Exception "Out of system resources"
    // when the pixels cannot be allocated.
    void SetSize(int width, int height);

    // Copies the picture and the transparency settings of `source` (the
    // canvas tools stay).
    void Assign(const TBitmap& source);

    TCanvas* Canvas() { return &canvas_; }
    const QImage& Image() const { return image_; }
    QImage& Image() { return image_; }

    // Replaces the picture with the program's bitmap resource `id`
    // (bitmap_resource.h). Raises Exception "Resource <id> not found" when
    // the program has none of that id.
    void LoadFromResourceID(int id);

    // When the bitmap is drawn onto a canvas, Transparent makes one colour
    // see-through: with tmAuto the colour of the bottom-left pixel, with
    // tmFixed TransparentColor.
    bool Transparent = false;
    TTransparentMode TransparentMode = TTransparentMode::tmAuto;
    TColor TransparentColor = clWhite;

private:
    QImage image_;
    TDeviceCanvas canvas_;
};

} // namespace TD::platform
