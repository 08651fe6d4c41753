#pragma once
// What the controls that drive drawing say, read from the window's tabs in
// one place (TLayoutForm::ReadRenderRequest): the toolbar's depth and fill,
// the Layers tab's tiles, the Preferences tab's texts, frames, draw mode,
// size filter and grid, the Tags tab's "don't show" choice and the Compare
// tab's raster operation. The render pass, the composition, the selection,
// printing and both exports draw from this value, so no tab reads another
// tab's controls to draw.
#include <vector>

#include "layout_window/render_plan.h"
#include "model/cell.h"
#include "platform/canvas_tools.h"

namespace TD::Lithoscan {

struct RenderRequest {
    // Hierarchy depth of the drawing walks.
    unsigned depth = 0;
    // The toolbar's fill (see fill_mode).
    FillMode fill = FillMode::outlines;
    // "Auto" draw mode: the drawing walks choose speed or detail.
    bool auto_detail = false;
    // Texts and cell frames drawn over the layers.
    bool texts = false;
    bool cell_frames = false;
    // The Preferences tab's size filter for the shape selection.
    bool screen_filter = false;
    // The grid drawn on the picture, in this colour.
    bool grid = false;
    platform::TColor grid_color = 0;
    // Tags drawn on the picture and on the screen-resolution print.
    bool tags = true;
    // Cell 1 drawn inverted.
    bool invert = false;
    // The checked compare button.
    CompareButton compare = CompareButton::None;
    // The layer tiles in row order.
    std::vector<TileState> tiles;

    // The keys of the visible tiles.
    LayerSet visible_layers() const
    {
        LayerSet layers;
        for (const TileState& t : tiles)
            if (t.visible)
                layers.insert(t.key);
        return layers;
    }
};

} // namespace TD::Lithoscan
