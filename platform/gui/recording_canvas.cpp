/*
 * A canvas that paints nothing and keeps a list of the drawing calls made on it, for tests to read
 * back. Each entry holds the call's name, its integer arguments, its text, a pointer to its
 * bitmap, and copies of the pen, brush, font, copy mode and background mode at the time of the
 * call. A mutex guards the list, so drawing and reading may happen on different threads. Readers
 * get copies of the list. Text is measured with a fixed character width and height, and pixel
 * reads answer white.
 */
#include "platform/gui/recording_canvas.h"

#include <utility>

namespace TD::platform {

std::vector<CanvasCall> RecordingCanvas::calls() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    // The copy lets a test inspect the calls without holding the lock while drawing goes on.
    return calls_;
}

std::vector<CanvasCall> RecordingCanvas::calls(const std::string& name) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<CanvasCall> found;
    for (const CanvasCall& call : calls_)
        if (call.name == name)
            found.push_back(call);
    return found;
}

void RecordingCanvas::clear()
{
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.clear();
}

void RecordingCanvas::record(std::string name, std::vector<int> args, std::string text,
                             const TBitmap* bitmap)
{
    // Only the bitmap's address is kept, so following it is valid only while that bitmap lives.
    // The tool state is copied before the lock is taken.
    CanvasCall call{std::move(name), std::move(args), std::move(text), bitmap, Pen, Brush, Font,
                    CopyMode, BkMode};
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.push_back(std::move(call));
}

namespace {

std::vector<int> point_args(std::span<const TPoint> points)
{
    std::vector<int> args;
    // The points are flattened in order: {(1,2),(3,4)} gives {1,2,3,4}.
    args.reserve(points.size() * 2);
    for (const TPoint& point : points) {
        args.push_back(point.x);
        args.push_back(point.y);
    }
    return args;
}

} // namespace

void RecordingCanvas::MoveTo(int x, int y)
{
    // MoveTo moves the pen through the base canvas. LineTo records only the end point and then
    // moves the pen itself, so the start of the next line can be read from PenPos.
    TCanvas::MoveTo(x, y);
    record("MoveTo", {x, y});
}

void RecordingCanvas::LineTo(int x, int y)
{
    record("LineTo", {x, y});
    PenPos = {x, y};
}

void RecordingCanvas::Polyline(std::span<const TPoint> points)
{
    record("Polyline", point_args(points));
}

void RecordingCanvas::Polygon(std::span<const TPoint> points)
{
    record("Polygon", point_args(points));
}

void RecordingCanvas::Rectangle(int left, int top, int right, int bottom)
{
    record("Rectangle", {left, top, right, bottom});
}

void RecordingCanvas::RoundRect(int left, int top, int right, int bottom, int width, int height)
{
    record("RoundRect", {left, top, right, bottom, width, height});
}

void RecordingCanvas::Ellipse(int left, int top, int right, int bottom)
{
    record("Ellipse", {left, top, right, bottom});
}

void RecordingCanvas::FillRect(const TRect& rect)
{
    record("FillRect", {rect.Left, rect.Top, rect.Right, rect.Bottom});
}

void RecordingCanvas::FrameRect(const TRect& rect)
{
    record("FrameRect", {rect.Left, rect.Top, rect.Right, rect.Bottom});
}

TColor RecordingCanvas::Pixel(int, int) const
{
    // Nothing is ever painted, so every pixel reads as white.
    return clWhite;
}

void RecordingCanvas::SetPixel(int x, int y, TColor color)
{
    // The colour is recorded as its integer value, as the third argument.
    record("SetPixel", {x, y, static_cast<int>(color)});
}

void RecordingCanvas::TextOut(int x, int y, const std::string& text)
{
    record("TextOut", {x, y}, text);
}

void RecordingCanvas::TextRect(const TRect& clip, int x, int y, const std::string& text)
{
    record("TextRect", {clip.Left, clip.Top, clip.Right, clip.Bottom, x, y}, text);
}

TSize RecordingCanvas::TextExtent(const std::string& text)
{
    // The width counts bytes: "abc" measures 3 * char_width, and every byte of a multibyte
    // character counts.
    return {static_cast<int>(text.size()) * char_width, text_height};
}

void RecordingCanvas::Draw(int x, int y, const TBitmap& bitmap)
{
    record("Draw", {x, y}, {}, &bitmap);
}

void RecordingCanvas::StretchDraw(const TRect& rect, const TBitmap& bitmap)
{
    record("StretchDraw", {rect.Left, rect.Top, rect.Right, rect.Bottom}, {}, &bitmap);
}

void RecordingCanvas::BitBlt(int x, int y, int width, int height, const TBitmap& source, int sx,
                             int sy, TCopyMode rop)
{
    // The raster operation is recorded as the last argument, after the source origin.
    record("BitBlt", {x, y, width, height, sx, sy, static_cast<int>(rop)}, {}, &source);
}

void RecordingCanvas::DrawAlpha(int x, int y, const TBitmap& bitmap, int alpha)
{
    record("DrawAlpha", {x, y, alpha}, {}, &bitmap);
}

} // namespace TD::platform
