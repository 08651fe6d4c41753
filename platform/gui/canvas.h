#pragma once
// The canvas: what the program draws with. Pen, Brush, Font, CopyMode and
// BkMode are plain members that every drawing call reads, so code sets them
// by assignment and the next call uses them.
//
// Pixel rules (those of the classic Windows graphics interface, which the
// drawing code was written against):
// - Rectangle(l, t, r, b) covers columns l..r-1 and rows t..b-1: the pen
//   draws the border, the brush fills the inside. With a clear pen the
//   brush covers l..r-2 and t..b-2 (one pixel less each way).
// - LineTo draws from the pen position up to but excluding its end point,
//   which becomes the new pen position. Polyline is LineTo segment by
//   segment; Polygon fills even-odd (pixels whose centres lie inside, so
//   right and bottom edges are excluded) and then outlines the closed path.
// - The pen mode applies to the pen and to the brush fill of Rectangle,
//   RoundRect, Ellipse and Polygon; FillRect always copies the brush. Every
//   pixel of one call is combined once (XOR twice restores), except where
//   the segments of a line wider than one pixel overlap.
// - Pens wider than one pixel are solid and centred on the outline; dotted
//   and dashed styles are for one-pixel pens.
// - TextOut(x, y) puts the top-left corner of the text cell at (x, y).
// - Draw and StretchDraw combine the picture with the canvas by CopyMode;
//   a bitmap marked Transparent is copied without its transparent colour.
// - Coordinates may lie far outside the canvas (millions of pixels): they
//   are clipped before any pixel work.
//
// One canvas is not thread-safe: its owner serialises the calls (the
// drawing code holds its own lock). Different canvases may be drawn on by
// different threads at the same time, text included.
//
// Implementations: TDeviceCanvas (device_canvas.h) over an image or another
// Qt paint device, RecordingCanvas (recording_canvas.h) for tests.
#include <span>
#include <string>

#include "platform/canvas_tools.h"

class QPaintDevice;
class QPainter;

namespace TD::platform {

class TBitmap;

class TCanvas {
public:
    TCanvas() = default;
    virtual ~TCanvas() = default;
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    TPen Pen;
    TBrush Brush;
    TFont Font;
    TCopyMode CopyMode = SRCCOPY;
    TBkMode BkMode = TRANSPARENT;
    // Where MoveTo and LineTo leave the pen.
    TPoint PenPos;

    // The drawable area: (0, 0) to the device's width and height.
    virtual TRect ClipRect() const = 0;

    virtual void MoveTo(int x, int y);
    virtual void LineTo(int x, int y) = 0;
    virtual void Polyline(std::span<const TPoint> points) = 0;
    virtual void Polygon(std::span<const TPoint> points) = 0;
    virtual void Rectangle(int left, int top, int right, int bottom) = 0;
    void Rectangle(const TRect& rect) { Rectangle(rect.Left, rect.Top, rect.Right, rect.Bottom); }
    // Rectangle for each of rects in turn, with the same tools: many small
    // rectangles for the price of one setup where the canvas allows.
    virtual void Rectangles(std::span<const TRect> rects);
    // Polygon for each shape in turn, with the same tools: shape k is the
    // next counts[k] points of `points`.
    virtual void Polygons(std::span<const TPoint> points, std::span<const std::size_t> counts);
    // Rounded corners of ellipses `width` x `height`.
    virtual void RoundRect(int left, int top, int right, int bottom, int width, int height) = 0;
    virtual void Ellipse(int left, int top, int right, int bottom) = 0;
    // Fills with the brush (its colour, picture or nothing when clear),
    // without the pen, always as a copy.
    virtual void FillRect(const TRect& rect) = 0;
    // A one-pixel border in the brush colour.
    virtual void FrameRect(const TRect& rect) = 0;

    virtual TColor Pixel(int x, int y) const = 0;
    virtual void SetPixel(int x, int y, TColor color) = 0;

    // Text in Font at the top-left corner (x, y), by BkMode.
    virtual void TextOut(int x, int y, const std::string& text) = 0;
    // Text at (x, y) cut off outside `clip`.
    virtual void TextRect(const TRect& clip, int x, int y, const std::string& text) = 0;
    virtual TSize TextExtent(const std::string& text) = 0;
    int TextWidth(const std::string& text) { return TextExtent(text).cx; }
    int TextHeight(const std::string& text) { return TextExtent(text).cy; }

    // The whole bitmap with its top-left corner at (x, y), by CopyMode (a
    // Transparent bitmap: copied without its transparent colour). A bitmap
    // without pixels draws nothing.
    virtual void Draw(int x, int y, const TBitmap& bitmap);
    // The bitmap stretched (nearest pixel) over `rect`, by CopyMode.
    virtual void StretchDraw(const TRect& rect, const TBitmap& bitmap) = 0;
    // Copies the `width` x `height` block of `source` at (sx, sy) to (x, y),
    // combined by `rop` (the pattern is the brush colour).
    virtual void BitBlt(int x, int y, int width, int height, const TBitmap& source, int sx, int sy,
                        TCopyMode rop) = 0;
    // Blends the whole bitmap over the canvas at (x, y) with a constant
    // opacity `alpha` (0 keeps the canvas, 255 copies the bitmap).
    virtual void DrawAlpha(int x, int y, const TBitmap& bitmap, int alpha) = 0;

    // The Qt paint device behind the canvas (null when there is none) and
    // a painter for calls this interface does not cover (printing).
    virtual QPaintDevice* Device() const { return nullptr; }
    virtual bool BeginPaint() { return false; }
    virtual QPainter* Painter() const { return nullptr; }
    virtual void EndPaint() {}
};

// The background mode of a canvas's text, as the system call sets it.
inline void SetBkMode(TCanvas* canvas, TBkMode mode)
{
    canvas->BkMode = mode;
}

} // namespace TD::platform
