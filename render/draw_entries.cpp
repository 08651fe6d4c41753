// The draw entries of a cell view: all layers in level-of-detail passes,
// one layer, texts and frames. Each makes its bitmaps and proxies, converts
// the pixel window into a layout rectangle, runs its walk and reports a
// failure in one error box. Proxies are deleted only after every pool the
// walk made has been joined (the walks destroy their pools before they
// return, also when an item failed).
#include <map>
#include <memory>
#include <vector>

#include "render/cell_view_drawing.h"
#include "model/walk.h"
#include "render/canvas_proxy.h"
#include "render/cell_walks.h"
#include "render/draw_outputs.h"
#include "render/draw_passes.h"
#include "render/draw_reports.h"
#include "render/draw_settings.h"
#include "util/error_dialog.h"
#include "util/exception_message.h"
#include "util/gui/cursor_swapper.h"
#include "util/processor_count.h"

namespace TD::Lithoscan {

namespace {

util::Bitmap window_bitmap(const Rect& window)
{
    return util::Bitmap(util::saturate_to_int(std::int64_t{window.x1} - window.x0),
                        util::saturate_to_int(std::int64_t{window.y1} - window.y0));
}

// Proxies owned for one pass, reachable through the canvas map.
struct PassCanvases {
    std::vector<std::unique_ptr<CanvasProxy>> owned;
    CanvasMap map;

    void add(unsigned key, std::unique_ptr<CanvasProxy> proxy)
    {
        map[key] = proxy.get();
        owned.push_back(std::move(proxy));
    }
    void clear()
    {
        map.clear();
        owned.clear();
    }
};

// One window-size bitmap per key into `result`, each with a proxy of the
// cell's settings and the key's layer settings in `canvases`: shape proxies
// for an int style (the fill mode), text proxies for a bool (printing).
template <class Style>
void add_layer_canvases(const CellView& cv, const CanvasTransform& view, const Rect& window, const LayerSet& layers,
                        Style style, std::map<unsigned, util::Bitmap>& result, PassCanvases& canvases)
{
    const CellParams& cell_params = cell_params_of(cv);
    for (unsigned key : layers) {
        util::Bitmap bitmap = window_bitmap(window);
        result.emplace(key, bitmap);
        canvases.add(key, std::make_unique<CanvasProxy>(bitmap->Canvas(), cell_params,
                                                        layer_settings(cv.file_name(), key), view, style));
    }
}

} // namespace

void report_draw_failure(DrawReport line)
{
    util::ErrorDialog box;
    box.message = "Assertion failed. File: cellview, line: " + std::to_string(static_cast<int>(line)) + "\n";
    util::append_exception_message(box.message);
}

void report_graphic_driver_error()
{
    util::ErrorDialog box;
    box.message = "Graphic driver error.\n";
    util::append_exception_message(box.message);
}

const CellParams& cell_params_of(const CellView& view)
{
    return draw_settings().cell(view.file_name(), view.cell.name);
}

std::map<unsigned, util::Bitmap> CellView::draw_layers(const CanvasTransform& view, const Rect& window,
                                                       const LayerSet& layers, unsigned depth, int fill_mode,
                                                       bool auto_mode) const
{
    util::CursorSwapper hourglass(platform::crHourGlass);
    std::map<unsigned, util::Bitmap> result;
    PassCanvases canvases;
    try {
        const unsigned budget = util::processor_count();
        // The layers below each cell, for what the passes leave out: taken
        // here, once, rather than by the first pool thread that asks.
        cell.flat_layers();
        run_draw_passes(auto_mode, draw_clock(), [&](double level) {
            result.clear();
            add_layer_canvases(*this, view, window, layers, fill_mode, result, canvases);
            for (const auto& proxy : canvases.owned)
                proxy->gather_marks(util::saturate_to_int(std::int64_t{window.x1} - window.x0),
                                    util::saturate_to_int(std::int64_t{window.y1} - window.y0));
            const Rect layout = layout_window(view, window);
            const unsigned c = size_threshold(view.scale, level);
            CanvasMap* map = &canvases.map;
            cell.walk(map, layout, layers, c, depth, budget);
            // What the work items kept back, drawn here so that a canvas
            // failure is reported like any other.
            for (const auto& proxy : canvases.owned)
                proxy->flush();
            canvases.clear();
        });
    } catch (...) {
        canvases.clear();
        report_graphic_driver_error();
    }
    return result;
}

util::Bitmap draw_layer_checked(const CellView& cv, const CanvasTransform& view, const Rect& window, unsigned key,
                                unsigned depth, int fill_mode, bool* failed)
{
    util::CursorSwapper hourglass(platform::crHourGlass);
    util::Bitmap bitmap = window_bitmap(window);
    try {
        // The cell's settings first: a file the settings do not know is
        // reported as such.
        const CellParams& cell_params = cell_params_of(cv);
        CanvasProxy proxy(bitmap->Canvas(), cell_params, layer_settings(cv.file_name(), key), view, fill_mode);
        const Rect layout = layout_window(view, window);
        const int c = fixed_threshold(view.scale);
        // Every rectangle of the hierarchy first, then every polygon on top.
        draw_layer_rects(cv.cell, ProxyOutput(&proxy), layout, key, c, depth);
        draw_layer_polygons(cv.cell, ProxyOutput(&proxy), layout, key, c, depth);
    } catch (...) {
        if (failed)
            *failed = true;
        report_draw_failure(DrawReport::single_layer);
    }
    return bitmap;
}

util::Bitmap CellView::draw_layer(const CanvasTransform& view, const Rect& window, unsigned key, unsigned depth,
                                  int fill_mode) const
{
    return draw_layer_checked(*this, view, window, key, depth, fill_mode, nullptr);
}

std::map<unsigned, util::Bitmap> CellView::draw_texts(const CanvasTransform& view, const Rect& window,
                                                      const LayerSet& layers, unsigned depth, bool print) const
{
    util::CursorSwapper hourglass(platform::crHourGlass);
    std::map<unsigned, util::Bitmap> result;
    PassCanvases canvases;
    try {
        add_layer_canvases(*this, view, window, layers, print, result, canvases);
        const Rect layout = layout_window(view, window);
        CanvasMap* map = &canvases.map;
        Lithoscan::draw_texts(cell, map, layout, layers, fixed_threshold(view.scale), depth);
    } catch (...) {
        canvases.clear();
        report_draw_failure(DrawReport::texts);
    }
    return result;
}

util::Bitmap draw_outlines_checked(const CellView& cv, const CanvasTransform& view, const Rect& window,
                                   unsigned depth, bool names, bool* failed)
{
    util::CursorSwapper hourglass(platform::crHourGlass);
    util::Bitmap bitmap = window_bitmap(window);
    try {
        CanvasProxy proxy(bitmap->Canvas(), cell_params_of(cv), view, names);
        const Rect layout = layout_window(view, window);
        Lithoscan::draw_outlines(cv.cell, ProxyOutput(&proxy), layout, fixed_threshold(view.scale), depth,
                                 util::processor_count());
    } catch (...) {
        if (failed)
            *failed = true;
        report_draw_failure(DrawReport::outlines);
    }
    return bitmap;
}

util::Bitmap CellView::draw_outlines(const CanvasTransform& view, const Rect& window, unsigned depth,
                                     bool names) const
{
    return draw_outlines_checked(*this, view, window, depth, names, nullptr);
}

} // namespace TD::Lithoscan
