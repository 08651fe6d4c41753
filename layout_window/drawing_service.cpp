#include "layout_window/drawing_service.h"

#include <algorithm>
#include <cstddef>

#include "render/layer_batches.h"
#include "util/processor_count.h"

namespace TD::Lithoscan {

std::vector<std::map<unsigned, util::Bitmap>>
DrawingService::draw_layer_batches(const CellView& cell, const CanvasTransform& view, const Rect& window,
                                   const std::vector<LayerSet>& batches, unsigned depth,
                                   FillMode fill_mode, bool auto_mode)
{
    std::vector<std::map<unsigned, util::Bitmap>> pictures(batches.size());
    for (std::size_t i = 0; i < batches.size(); ++i)
        if (!batches[i].empty())
            pictures[i] = draw_layers(cell, view, window, batches[i], depth, fill_mode, auto_mode);
    return pictures;
}

namespace {

class CellDrawing : public DrawingService {
public:
    std::map<unsigned, util::Bitmap> draw_layers(const CellView& cell, const CanvasTransform& view, const Rect& window,
                                                 const LayerSet& layers, unsigned depth,
                                                 FillMode fill_mode, bool auto_mode) override
    {
        return cell.draw_layers(view, window, layers, depth, fill_mode, auto_mode);
    }
    std::vector<std::map<unsigned, util::Bitmap>> draw_layer_batches(const CellView& cell, const CanvasTransform& view,
                                                                     const Rect& window,
                                                                     const std::vector<LayerSet>& batches,
                                                                     unsigned depth, FillMode fill_mode,
                                                                     bool auto_mode) override
    {
        std::size_t most = 0;
        for (const LayerSet& layers : batches)
            most = std::max(most, layers.size());
        const std::size_t plane_bytes = static_cast<std::size_t>(std::max(window.x1 - window.x0, 0)) *
                                        static_cast<std::size_t>(std::max(window.y1 - window.y0, 0));
        return Lithoscan::draw_layer_batches(cell, view, window, batches, depth, fill_mode, auto_mode,
                                             concurrent_batches(util::processor_count(), most * plane_bytes));
    }
    std::map<unsigned, util::Bitmap> draw_texts(const CellView& cell, const CanvasTransform& view,
                                                const Rect& window, const LayerSet& layers, unsigned depth,
                                                bool print) override
    {
        return cell.draw_texts(view, window, layers, depth, print);
    }
    util::Bitmap draw_outlines(const CellView& cell, const CanvasTransform& view, const Rect& window,
                               unsigned depth, bool names) override
    {
        return cell.draw_outlines(view, window, depth, names);
    }
};

} // namespace

DrawingService& cell_drawing()
{
    static CellDrawing drawing;
    return drawing;
}

} // namespace TD::Lithoscan
