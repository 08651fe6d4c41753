/*
 * Passes the render pass's drawing calls through a replaceable service. The base class draws layer
 * batches one after another, while CellDrawing forwards each call to the renderer and draws
 * batches together, up to a limit taken from the processor count and the batches' size.
 * cell_drawing hands out one shared CellDrawing. Failures travel back as texts, so the window can
 * show them after drawing with show_draw_failures_in_pass.
 */
#include "layout_window/drawing_service.h"

#include <algorithm>
#include <cstddef>

#include "render/layer_batches.h"
#include "util/gui/cursor_swapper.h"
#include "util/processor_count.h"

namespace TD::Lithoscan {

// One entry per batch in batch order; an empty set leaves its entry default-constructed.
// pictures_of appends each batch's failures, so they also come out in batch order.
Drawn<std::vector<LayerPictures>> DrawingService::draw_layer_batches(const CellView& cell, const CanvasTransform& view,
                                                                     const Rect& window,
                                                                     const std::vector<LayerSet>& batches,
                                                                     unsigned depth, FillMode fill_mode, bool auto_mode)
{
    Drawn<std::vector<LayerPictures>> drawn;
    drawn.pictures.resize(batches.size());
    for (std::size_t i = 0; i < batches.size(); ++i)
        if (!batches[i].empty())
            drawn.pictures[i] =
                pictures_of(draw_layers(cell, view, window, batches[i], depth, fill_mode, auto_mode), drawn.failures);
    return drawn;
}

void show_draw_failures_in_pass(const std::vector<std::string>& failures)
{
    if (failures.empty())
        return;
    // The normal cursor lasts for this swapper's scope, covering the error boxes shown next.
    util::CursorSwapper normal(platform::crDefault);
    show_draw_failures(failures);
}

namespace {

class CellDrawing : public DrawingService {
public:
    Drawn<LayerPictures> draw_layers(const CellView& cell, const CanvasTransform& view, const Rect& window,
                                     const LayerSet& layers, unsigned depth, FillMode fill_mode,
                                     bool auto_mode) override
    {
        return drawn_layers(cell, view, window, layers, depth, fill_mode, auto_mode);
    }
    Drawn<std::vector<LayerPictures>> draw_layer_batches(const CellView& cell, const CanvasTransform& view,
                                                         const Rect& window, const std::vector<LayerSet>& batches,
                                                         unsigned depth, FillMode fill_mode, bool auto_mode) override
    {
        // The largest batch, and the window's area (a reversed side counts as 0), give the size
        // passed to concurrent_batches: a 1000 by 500 window with at most 4 layers a batch passes
        // 4 * 500000 = 2000000.
        std::size_t most = 0;
        for (const LayerSet& layers : batches)
            most = std::max(most, layers.size());
        const std::size_t plane_bytes = static_cast<std::size_t>(std::max(window.x1 - window.x0, 0)) *
                                        static_cast<std::size_t>(std::max(window.y1 - window.y0, 0));
        return Lithoscan::draw_layer_batches(cell, view, window, batches, depth, fill_mode, auto_mode,
                                             concurrent_batches(util::processor_count(), most * plane_bytes));
    }
    Drawn<LayerPictures> draw_texts(const CellView& cell, const CanvasTransform& view, const Rect& window,
                                    const LayerSet& layers, unsigned depth, bool print) override
    {
        return drawn_texts(cell, view, window, layers, depth, print);
    }
    Drawn<util::Bitmap> draw_outlines(const CellView& cell, const CanvasTransform& view, const Rect& window,
                                      unsigned depth, bool names) override
    {
        return drawn_outlines(cell, view, window, depth, names);
    }
};

} // namespace

DrawingService& cell_drawing()
{
    // A function-local static is built once, on the first call, and every caller shares that
    // instance.
    static CellDrawing drawing;
    return drawing;
}

} // namespace TD::Lithoscan
