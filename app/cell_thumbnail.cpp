#include "app/cell_thumbnail.h"

#include "model/cellview.h"
#include "platform/color.h"
#include "platform/gui/canvas.h"

namespace TD::Lithoscan {

// The renderer's cached thumbnail takes this place once the renderer offers
// it; until then the cell is shown as an empty framed picture of the same
// size, so the lines below it keep their places.
util::Bitmap cell_thumbnail(const CellView&)
{
    util::Bitmap picture(100, 100);
    platform::TCanvas& canvas = *picture->Canvas();
    canvas.Brush = {platform::clWhite, platform::bsSolid, nullptr};
    canvas.Pen.Color = platform::clGray;
    canvas.Rectangle(0, 0, 100, 100);
    canvas.EndPaint();
    return picture;
}

} // namespace TD::Lithoscan
