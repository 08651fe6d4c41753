#pragma once
// A whole picture of a cell, as the layout window first shows it: the cell
// fitted into the picture, every layer drawn with draw_layers in batches
// (the window's acceleration setting) and the layer bitmaps ANDed onto
// white. Used by the lsrender tool and its tests.
#include <QImage>
#include <optional>
#include <string>
#include <vector>

#include "render/cell_view_drawing.h"
#include "model/gds_file.h"
#include "render/canvas_transform.h"

namespace TD::Lithoscan {

struct PictureOptions {
    int width = 1600;
    int height = 1000;
    // Levels below the cell; all of them by default.
    unsigned depth = static_cast<unsigned>(-1);
    bool auto_mode = false;
    FillMode fill_mode = FillMode::pattern;
    // Layers per draw_layers call.
    std::size_t batch = 10;
    // The drawing preference: as a layout window starts on the cell
    // (prefer detail below 2,000,000 flattened shapes, else speed), or
    // speed or detail outright.
    enum class Preference { window_start, speed, detail } preference = Preference::window_start;
    // The layout rectangle to fit into the picture instead of the cell's
    // box, for a zoomed-in view.
    std::optional<util::Rect<int>> window;
};

// The layout window's first drawing preference for a cell: detail when its
// flattened rectangles and polygons number fewer than 2,000,000.
bool starts_with_detail(const Cell& cell);

// The top cell (placed nowhere) with the largest box area; null for a file
// without cells.
CellView* largest_top_cell(const GdsFile& file);

// The view that fits the cell's box, or the options' window when set, into
// the picture (the fit constructor).
CanvasTransform fitted_view(const CellView& cell, const PictureOptions& options);

// Every pixel word of `layer` (RGB32, or a plane read through its table)
// ANDed into `into` (RGB32): how layer pictures combine on white. Pictures
// of another size change nothing.
void and_into(QImage& into, const QImage& layer);
// The same for several layers at once, in one pass over the picture.
void and_into(QImage& into, const std::vector<const QImage*>& layers);

// The picture: white where nothing is drawn. Sets the cell's prefer_speed
// by the options' preference.
QImage render_picture(CellView& cell, const PictureOptions& options);

} // namespace TD::Lithoscan
