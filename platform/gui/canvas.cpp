/*
 * Default versions that express Rectangles, Polygons and Draw through the canvas's own virtual
 * calls.
 */
#include "platform/gui/canvas.h"

#include "platform/gui/bitmap.h"

namespace TD::platform {

void TCanvas::MoveTo(int x, int y)
{
    PenPos = {x, y};
}

void TCanvas::Rectangles(std::span<const TRect> rects)
{
    for (const TRect& r : rects)
        Rectangle(r);
}

void TCanvas::Polygons(std::span<const TPoint> points, std::span<const std::size_t> counts)
{
    std::size_t first = 0;
    // Example: counts {3, 4} draw points 0-2 as one polygon, then points 3-6.
    for (const std::size_t n : counts) {
        Polygon(points.subspan(first, n));
        first += n;
    }
}

void TCanvas::Draw(int x, int y, const TBitmap& bitmap)
{
    if (bitmap.Width() > 0 && bitmap.Height() > 0)
        BitBlt(x, y, bitmap.Width(), bitmap.Height(), bitmap, 0, 0, CopyMode);
}

} // namespace TD::platform
