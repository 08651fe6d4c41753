#pragma once
// A canvas that draws nothing and records every call with its arguments and
// the tools in force, for tests of drawing rules. Text is measured with a
// fixed cell: `char_width` pixels per byte of text, `text_height` high.
// Safe to draw on from several threads (each call is one record).
#include <mutex>
#include <string>
#include <vector>

#include "platform/gui/canvas.h"

namespace TD::platform {

struct CanvasCall {
    // The call's name as in TCanvas: "MoveTo", "LineTo", "Polyline",
    // "Polygon", "Rectangle", "RoundRect", "Ellipse", "FillRect",
    // "FrameRect", "SetPixel", "TextOut", "TextRect", "Draw", "StretchDraw",
    // "BitBlt", "DrawAlpha".
    std::string name;
    // Integer arguments in call order (points as x, y pairs; rectangles as
    // left, top, right, bottom; a colour as its word).
    std::vector<int> args;
    std::string text;                // the text of TextOut and TextRect
    const TBitmap* bitmap = nullptr; // the picture of Draw, StretchDraw, BitBlt, DrawAlpha
    // The tools when the call was made.
    TPen pen;
    TBrush brush;
    TFont font;
    TCopyMode copy_mode = SRCCOPY;
    TBkMode bk_mode = TRANSPARENT;
};

class RecordingCanvas : public TCanvas {
public:
    explicit RecordingCanvas(int width = 1000, int height = 1000) : width_(width), height_(height) {}

    int char_width = 6;
    int text_height = 13;

    std::vector<CanvasCall> calls() const;
    // The recorded calls of one name, in order.
    std::vector<CanvasCall> calls(const std::string& name) const;
    void clear();

    TRect ClipRect() const override { return {0, 0, width_, height_}; }

    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void Polyline(std::span<const TPoint> points) override;
    void Polygon(std::span<const TPoint> points) override;
    void Rectangle(int left, int top, int right, int bottom) override;
    using TCanvas::Rectangle;
    void RoundRect(int left, int top, int right, int bottom, int width, int height) override;
    void Ellipse(int left, int top, int right, int bottom) override;
    void FillRect(const TRect& rect) override;
    void FrameRect(const TRect& rect) override;

    // Reads give white; SetPixel is recorded.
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

private:
    void record(std::string name, std::vector<int> args, std::string text = {},
                const TBitmap* bitmap = nullptr);

    int width_;
    int height_;
    mutable std::mutex mutex_;
    std::vector<CanvasCall> calls_;
};

} // namespace TD::platform
