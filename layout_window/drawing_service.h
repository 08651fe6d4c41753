#pragma once
// The drawing calls of the render pass, behind one small interface so that
// a test can count and answer them: the real service forwards to the
// renderer's drawn_ entries (render/cell_view_drawing.h, ls_render).
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "model/cellview.h"
#include "render/fill_mode.h"
#include "render/canvas_transform.h"
#include "util/gui/bitmap.h"
#include "render/cell_view_drawing.h"

namespace TD::Lithoscan {

// Each call draws without the hourglass and the error boxes and returns its
// failures' texts with its pictures: the window shows the hourglass while
// it draws and the boxes afterwards (show_draw_failures_in_pass below).
class DrawingService {
public:
    virtual ~DrawingService() = default;
    virtual Drawn<LayerPictures> draw_layers(const CellView& cell, const CanvasTransform& view, const Rect& window,
                                             const LayerSet& layers, unsigned depth, FillMode fill_mode,
                                             bool auto_mode) = 0;
    // draw_layers for each batch, one map each in their order (none drawn
    // for an empty set), the failures in batch order. The cell drawing
    // draws them side by side (render/layer_batches.h); this one, one after
    // another.
    virtual Drawn<std::vector<LayerPictures>> draw_layer_batches(const CellView& cell, const CanvasTransform& view,
                                                                 const Rect& window,
                                                                 const std::vector<LayerSet>& batches,
                                                                 unsigned depth, FillMode fill_mode, bool auto_mode);
    virtual Drawn<LayerPictures> draw_texts(const CellView& cell, const CanvasTransform& view, const Rect& window,
                                            const LayerSet& layers, unsigned depth, bool print) = 0;
    virtual Drawn<util::Bitmap> draw_outlines(const CellView& cell, const CanvasTransform& view, const Rect& window,
                                              unsigned depth, bool names) = 0;
};

// The pictures of a drawing, its failures added to `failures`.
template <class Pictures>
Pictures pictures_of(Drawn<Pictures> drawn, std::vector<std::string>& failures)
{
    failures.insert(failures.end(), drawn.failures.begin(), drawn.failures.end());
    return std::move(drawn.pictures);
}

// The error boxes of a pass's failed drawings, in order, each with the
// normal cursor while it is up (the pass shows the hourglass).
void show_draw_failures_in_pass(const std::vector<std::string>& failures);

// The service every window uses unless a test gives it another.
DrawingService& cell_drawing();

} // namespace TD::Lithoscan
