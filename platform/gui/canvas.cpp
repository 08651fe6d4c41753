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

void TCanvas::Draw(int x, int y, const TBitmap& bitmap)
{
    if (bitmap.Width() > 0 && bitmap.Height() > 0)
        BitBlt(x, y, bitmap.Width(), bitmap.Height(), bitmap, 0, 0, CopyMode);
}

} // namespace TD::platform
