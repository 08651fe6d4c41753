#pragma once
// What the tab tests look at: red pixels on a paint box (the view frames)
// and a cell whose box has no height (a row of texts on one line).
#include <string>

#include "platform/gui/paint_box.h"
#include "tests/layout_window/window_fixture.h"

namespace TD::Lithoscan::test {

// Pixels of the box's backing image in pure red.
inline int red_pixels(platform::TPaintBox& box)
{
    platform::TCanvas* canvas = box.Canvas();
    canvas->EndPaint();
    int red = 0;
    for (int y = 0; y < box.Height(); ++y)
        for (int x = 0; x < box.Width(); ++x)
            red += (canvas->Pixel(x, y) & 0xFFFFFF) == platform::clRed;
    return red;
}

// A cell "LINE" of two texts on layer 1 at the same height: its box has
// width but no height. Call layout.publish() afterwards.
inline CellView* flat_line_cell(TestLayout& layout)
{
    CellView* line = layout.cell("LINE", {});
    std::string a = "a", b = "b";
    line->cell.add_text(Point(0, 0), a, 1);
    line->cell.add_text(Point(5000, 0), b, 1);
    return line;
}

} // namespace TD::Lithoscan::test
