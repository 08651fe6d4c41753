#include "layout_window/drawing_service.h"

namespace TD::Lithoscan {

namespace {

class CellDrawing : public DrawingService {
public:
    std::map<unsigned, util::Bitmap> draw_layers(const CellView& cell, const CanvasTransform& view, const Rect& window,
                                                 const LayerSet& layers, unsigned depth,
                                                 CanvasProxy::FillMode fill_mode, bool auto_mode) override
    {
        return cell.draw_layers(view, window, layers, depth, fill_mode, auto_mode);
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
