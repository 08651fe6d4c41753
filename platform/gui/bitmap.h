#pragma once
// Stand-ins for the component library's off-screen bitmap and its canvas.
//
// `TBitmap` holds a QImage of Format_RGB32 (never a QPixmap: pool threads
// paint on bitmaps). A new bitmap is 0 x 0; growing it keeps the old pixels
// at the top left and makes the new ones white. It owns its canvas; the
// pattern bitmap on the canvas brush is not owned by the canvas (whoever put
// it there frees it).
//
// `TCanvas` draws on a paint device it does not own (a bitmap's image or a
// printer) through at most one QPainter at a time, begun on request and
// ended by EndPaint or the canvas's end.
#include <QImage>
#include <QPainter>
#include <memory>

namespace TD::platform {

class TBitmap;

// How a canvas fills: with a pattern bitmap when one is set (not owned).
struct TBrush {
    TBitmap* Bitmap = nullptr;
};

class TCanvas {
public:
    explicit TCanvas(QPaintDevice* device) : device_(device) {}
    ~TCanvas() { EndPaint(); }
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    QPaintDevice* Device() const { return device_; }

    // Starts the canvas's painter; false when the device cannot be painted
    // (no device, a 0 x 0 image). Starting it twice is harmless.
    bool BeginPaint();
    // The active painter, or null when the canvas is not painting.
    QPainter* Painter() const { return painter_.get(); }
    void EndPaint();

    TBrush Brush;

private:
    friend class TBitmap;
    void SetDevice(QPaintDevice* device);

    QPaintDevice* device_;
    std::unique_ptr<QPainter> painter_;
};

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

    TCanvas* Canvas() { return &canvas_; }
    const QImage& Image() const { return image_; }
    QImage& Image() { return image_; }

    // Replaces the picture with the program's bitmap resource `id`
    // (bitmap_resource.h). Raises Exception "Resource <id> not found" when
    // the program has none of that id.
    void LoadFromResourceID(int id);

    // When the bitmap is drawn onto a canvas, Transparent makes one colour
    // see-through: with tmAuto the colour of the bottom-left pixel.
    bool Transparent = false;
    TTransparentMode TransparentMode = TTransparentMode::tmAuto;

private:
    QImage image_;
    TCanvas canvas_;
};

} // namespace TD::platform
