#pragma once
// The drawing calls of the render pass, behind one small interface so that
// a test can count and answer them: the real service forwards to the cell
// view's draw entries (render/, ls_render).
#include <map>
#include <vector>

#include "model/cellview.h"
#include "render/fill_mode.h"
#include "render/canvas_transform.h"
#include "util/gui/bitmap.h"
#include "render/cell_view_drawing.h"

namespace TD::Lithoscan {

class DrawingService {
public:
    virtual ~DrawingService() = default;
    virtual std::map<unsigned, util::Bitmap> draw_layers(const CellView& cell, const CanvasTransform& view,
                                                         const Rect& window, const LayerSet& layers, unsigned depth,
                                                         FillMode fill_mode, bool auto_mode) = 0;
    // draw_layers for each batch, one map each in their order (none drawn
    // for an empty set). The cell drawing draws them side by side
    // (render/layer_batches.h); this one, one after another.
    virtual std::vector<std::map<unsigned, util::Bitmap>>
    draw_layer_batches(const CellView& cell, const CanvasTransform& view, const Rect& window,
                       const std::vector<LayerSet>& batches, unsigned depth, FillMode fill_mode,
                       bool auto_mode);
    virtual std::map<unsigned, util::Bitmap> draw_texts(const CellView& cell, const CanvasTransform& view,
                                                        const Rect& window, const LayerSet& layers,
                                                        unsigned depth, bool print) = 0;
    virtual util::Bitmap draw_outlines(const CellView& cell, const CanvasTransform& view, const Rect& window,
                                       unsigned depth, bool names) = 0;
};

// The service every window uses unless a test gives it another.
DrawingService& cell_drawing();

} // namespace TD::Lithoscan
