#pragma once
// The drawing half of a cell view: the CellView members that the renderer
// defines (render/, library ls_render). They are declared on the type in
// model/cellview.h so that their names stay CellView's, but the model
// links no drawing code; this header is what code above the model includes
// to call them, and it brings the bitmap and transform types they use.
//
// Each entry runs on the GUI thread, shows the hourglass while it draws,
// reports a failure in one error box and returns what it has drawn. The
// drawn_ forms below draw the same without the hourglass and the boxes:
// they return the failures for their caller to show (the layout window).
// `window` is in pixels, normally (0, 0, width, height); depth 0 draws the
// cell's own contents only. The settings they draw with come from the
// bound draw settings (render/draw_settings.h).
//
// CellView::draw_layers: one bitmap per key of `layers` (blank for keys
// without shapes in view), drawn in level-of-detail passes (auto mode: up
// to seven within 200 ms; otherwise one), filled as `fill_mode` says.
// CellView::draw_layer: one layer through the hierarchy: rectangles first,
// then polygons.
// CellView::draw_texts: the texts of each key's layer, as anchors with
// their strings.
// CellView::draw_outlines: dotted frames of the placed cells, with their
// names when asked.
// CellView::draw_composite: every layer of the file at depth 0 ANDed
// together, plus the frames of the direct placements.
// CellView::thumbnail, CellView::layer_thumbnail: 100 x 100 pictures,
// cached in the draw settings' thumbnail folder under
// CellView::thumbnail_file_name ("" when there is none).
#include <map>
#include <string>
#include <vector>

#include "model/cellview.h"
#include "render/canvas_transform.h"
#include "render/fill_mode.h"
#include "util/gui/bitmap.h"

namespace TD::Lithoscan {

using LayerPictures = std::map<unsigned, util::Bitmap>;

// What a drawing gave, and the text of the error box of each failure, in
// order (none when everything was drawn). A failed drawing still gives
// what it had drawn.
template <class Pictures>
struct Drawn {
    Pictures pictures;
    std::vector<std::string> failures;
};

// The entries of the same names, with their failures returned.
Drawn<LayerPictures> drawn_layers(const CellView& cell, const CanvasTransform& view, const Rect& window,
                                  const LayerSet& layers, unsigned depth, FillMode fill_mode, bool auto_mode);
Drawn<util::Bitmap> drawn_layer(const CellView& cell, const CanvasTransform& view, const Rect& window, unsigned key,
                                unsigned depth, FillMode fill_mode);
Drawn<LayerPictures> drawn_texts(const CellView& cell, const CanvasTransform& view, const Rect& window,
                                 const LayerSet& layers, unsigned depth, bool print);
Drawn<util::Bitmap> drawn_outlines(const CellView& cell, const CanvasTransform& view, const Rect& window,
                                   unsigned depth, bool names);
Drawn<util::Bitmap> drawn_composite(const CellView& cell, const CanvasTransform& view, int height, int width,
                                    FillMode fill_mode);

// Shows each failure in an error box (through the message-box seam), in
// order; returns once the user has closed them.
void show_draw_failures(const std::vector<std::string>& failures);

} // namespace TD::Lithoscan
