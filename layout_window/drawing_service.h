#pragma once
// The drawing calls of the render pass, behind one small interface so that
// a test can count and answer them: the real service forwards to the cell
// view's draw entries (render/, ls_render).
#include <map>

#include "model/cellview.h"
#include "render/canvas_proxy.h"
#include "render/canvas_transform.h"
#include "util/gui/bitmap.h"
#include "render/cell_view_drawing.h"

namespace TD::Lithoscan {

class DrawingService {
public:
    virtual ~DrawingService() = default;
    virtual std::map<unsigned, util::Bitmap> draw_layers(const CellView& cell, const CanvasTransform& view,
                                                         const Rect& window, const LayerSet& layers, unsigned depth,
                                                         CanvasProxy::FillMode fill_mode, bool auto_mode) = 0;
    virtual std::map<unsigned, util::Bitmap> draw_texts(const CellView& cell, const CanvasTransform& view,
                                                        const Rect& window, const LayerSet& layers,
                                                        unsigned depth, bool print) = 0;
    virtual util::Bitmap draw_outlines(const CellView& cell, const CanvasTransform& view, const Rect& window,
                                       unsigned depth, bool names) = 0;
};

// The service every window uses unless a test gives it another.
DrawingService& cell_drawing();

} // namespace TD::Lithoscan
