#pragma once
// The canvas over a Qt paint device. On an image (Format_RGB32, the
// bitmaps of the program) every drawing call works on the 32-bit pixel
// words itself, so raster operations and pen modes give exact bits and the
// pixel rules of canvas.h hold to the pixel; text is drawn by a QPainter on
// the image. On any other device (a printer, a PDF file) the calls go
// through a QPainter, copying only.
//
// The canvas does not own its device. It keeps at most one QPainter, begun
// on request and ended by EndPaint, the device's change or the canvas's
// end; text on an image uses a painter for the call alone unless one runs.
#include <QImage>
#include <QPainter>
#include <memory>
#include <optional>

#include "platform/gui/canvas.h"
#include "platform/gui/pixel_raster.h"

namespace TD::platform {

class TDeviceCanvas : public TCanvas {
public:
    explicit TDeviceCanvas(QPaintDevice* device = nullptr) : device_(device) {}
    ~TDeviceCanvas() override { EndPaint(); }

    TRect ClipRect() const override;

    void LineTo(int x, int y) override;
    void Polyline(std::span<const TPoint> points) override;
    void Polygon(std::span<const TPoint> points) override;
    void Rectangle(int left, int top, int right, int bottom) override;
    using TCanvas::Rectangle;
    void Rectangles(std::span<const TRect> rects) override;
    void Polygons(std::span<const TPoint> points, std::span<const std::size_t> counts) override;
    void RoundRect(int left, int top, int right, int bottom, int width, int height) override;
    void Ellipse(int left, int top, int right, int bottom) override;
    void FillRect(const TRect& rect) override;
    void FrameRect(const TRect& rect) override;

    TColor Pixel(int x, int y) const override;
    void SetPixel(int x, int y, TColor color) override;

    void TextOut(int x, int y, const std::string& text) override;
    void TextRect(const TRect& clip, int x, int y, const std::string& text) override;
    TSize TextExtent(const std::string& text) override;

    void Draw(int x, int y, const TBitmap& bitmap) override;
    void StretchDraw(const TRect& rect, const TBitmap& bitmap) override;
    void BitBlt(int x, int y, int width, int height, const TBitmap& source, int sx, int sy,
                TCopyMode rop) override;
    void DrawAlpha(int x, int y, const TBitmap& bitmap, int alpha) override;

    QPaintDevice* Device() const override { return device_; }
    // Starts the canvas's painter; false when the device cannot be painted
    // (no device, a 0 x 0 image). Starting it twice is harmless.
    bool BeginPaint() override;
    // The active painter, or null when the canvas is not painting.
    QPainter* Painter() const override { return painter_.get(); }
    void EndPaint() override;

    // Points the canvas at another device (ends the painter first).
    void SetDevice(QPaintDevice* device);

private:
    // The image the raster draws on: RGB32, or a plane (pixel_plane.h);
    // null for other devices.
    QImage* image() const;
    // The RGB32 image for calls that work on words alone: a plane is
    // turned into one first.
    QImage* word_image();
    // The raster of the canvas tools on `image`. A run of drawing calls
    // with the same tools on the same pixels (a layer's shapes) reuses the
    // last one instead of converting the colours and reading the pattern
    // again.
    PixelRaster raster_for(QImage& image);
    // The Qt font of Font, made again only when Font changed.
    const QFont& qt_font();

    // What the last raster was made from.
    struct RasterSource {
        PixelWord* bits = nullptr;
        qsizetype stride = 0;
        int width = 0, height = 0;
        TPenMode mode = pmCopy;
        TColor pen_color = 0, brush_color = 0;
        TPenStyle pen_style = psSolid;
        int pen_width = 0;
        TBrushStyle brush_style = bsSolid;
        const TBitmap* pattern = nullptr;
        qint64 pattern_key = 0; // changes with the pattern's pixels
        QList<QRgb> plane_table; // a plane's colour table, which the maps cover
        bool operator==(const RasterSource&) const = default;
    };
    RasterSource raster_source_;
    std::optional<PixelRaster> raster_;
    std::unique_ptr<PlaneMaps> plane_maps_; // of the raster on a plane

    QPaintDevice* device_;
    std::unique_ptr<QPainter> painter_;
    TFont made_font_;
    QFont qt_font_;
    bool font_made_ = false;
};

// Conversions between colours (0x00BBGGRR, system colours resolved) and the
// pixel words of an RGB32 image (0xFFRRGGBB).
std::uint32_t to_pixel(TColor color);
TColor from_pixel(std::uint32_t pixel);

} // namespace TD::platform
