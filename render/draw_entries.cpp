// The draw entries of a cell view: all layers in level-of-detail passes,
// one layer, texts and frames. Each makes its bitmaps and proxies, converts
// the pixel window into a layout rectangle, runs its walk and gives back
// a failure as the text of one error box, which the cell view's entries
// show and the drawn_ forms return. Proxies are deleted only after every pool the
// walk made has been joined (the walks destroy their pools before they
// return, also when an item failed).
#include <QRect>
#include <algorithm>
#include <map>
#include <memory>
#include <type_traits>
#include <vector>

#include "render/cell_view_drawing.h"
#include "model/walk.h"
#include "platform/exception.h"
#include "render/canvas_proxy.h"
#include "render/cell_walks.h"
#include "render/draw_outputs.h"
#include "render/draw_passes.h"
#include "render/draw_reports.h"
#include "render/picture_pool.h"
#include "render/draw_settings.h"
#include "render/layer_batches.h"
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

// Gives `bitmap` a window-size white picture of the layer picture pool
// (none for a window without area).
void take_pooled_picture(platform::TBitmap& bitmap, const Rect& window)
{
    const int width = util::saturate_to_int(std::int64_t{window.x1} - window.x0);
    const int height = util::saturate_to_int(std::int64_t{window.y1} - window.y0);
    if (width <= 0 || height <= 0)
        return;
    bitmap.Image() = layer_picture_pool().take(width, height);
    if (bitmap.Image().isNull())
        throw platform::Exception("Out of system resources");
}

// The part of `picture` the proxy's drawing may have changed.
QRect drawn_part(const CanvasProxy& proxy, const QImage& picture)
{
    const PixelRect d = proxy.drawn_box();
    const int left = std::max(d.left, 0), top = std::max(d.top, 0);
    const int right = std::min(d.right, picture.width()), bottom = std::min(d.bottom, picture.height());
    return left < right && top < bottom ? QRect(left, top, right - left, bottom - top) : QRect();
}

// How many of `layers` hold shapes in the cell or in a cell below it: the
// layers a pass may draw shapes on (a layer of texts alone gets marks at
// most).
std::size_t layers_with_shapes(const Cell& top, const LayerSet& layers)
{
    const std::vector<unsigned>& held = top.flat_shape_layers();
    return static_cast<std::size_t>(
        std::count_if(held.begin(), held.end(), [&](unsigned key) { return layers.contains(key); }));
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

// One bitmap per key into `result`, each with a proxy of the cell's
// settings and the key's layer settings in `canvases`: shape proxies for a
// fill mode, text proxies for a bool (printing). A text
// bitmap is window-size and white at once; a shape bitmap gets a picture of
// the layer picture pool when the first shape is drawn on it (see
// end_shape_pass for the layers nothing was drawn on).
template <class Style>
void add_layer_canvases(const CellView& cv, const CanvasTransform& view, const Rect& window, const LayerSet& layers,
                        Style style, std::map<unsigned, util::Bitmap>& result, PassCanvases& canvases)
{
    constexpr bool shapes = std::is_same_v<Style, FillMode>;
    const CellParams& cell_params = cell_params_of(cv);
    for (unsigned key : layers) {
        util::Bitmap bitmap = shapes ? util::Bitmap() : window_bitmap(window);
        auto proxy = std::make_unique<CanvasProxy>(bitmap->Canvas(), cell_params, layer_settings(cv.file_name(), key),
                                                   view, style);
        if (shapes)
            proxy->on_first_draw([picture = bitmap.get(), window] { take_pooled_picture(*picture, window); });
        result.emplace(key, bitmap);
        canvases.add(key, std::move(proxy));
    }
}

// Ends a pass of shapes: the drawn pictures go back to the pool with the
// box their drawing touched, so that the composition and their next
// whitening see only that; the proxies are dropped; the layers nothing was
// drawn on share one white picture, kept with an empty box (ANDing it
// changes nothing).
void end_shape_pass(PassCanvases& canvases, std::map<unsigned, util::Bitmap>& result, const Rect& window)
{
    std::vector<unsigned> untouched;
    for (const auto& [key, proxy] : canvases.map) {
        if (proxy->drew_nothing()) {
            untouched.push_back(key);
            continue;
        }
        const QImage& picture = result.at(key)->Image();
        layer_picture_pool().keep(picture, drawn_part(*proxy, picture));
    }
    // The proxies go before the bitmaps they draw on are replaced.
    canvases.clear();
    if (untouched.empty())
        return;
    util::Bitmap white;
    take_pooled_picture(*white.get(), window);
    layer_picture_pool().keep(white->Image(), QRect());
    for (unsigned key : untouched)
        result[key] = white;
}

} // namespace

std::string draw_failure_text(DrawReport line)
{
    std::string text = "Assertion failed. File: cellview, line: " + std::to_string(static_cast<int>(line)) + "\n";
    util::append_exception_message(text);
    return text;
}

std::string graphic_driver_error_text(const std::exception_ptr& failure)
{
    std::string text = "Graphic driver error.\n";
    try {
        std::rethrow_exception(failure);
    } catch (...) {
        util::append_exception_message(text);
    }
    return text;
}

void show_draw_failures(const std::vector<std::string>& failures)
{
    for (const std::string& text : failures) {
        util::ErrorDialog box;
        box.message = text;
    }
}

const CellParams& cell_params_of(const CellView& view)
{
    return draw_settings().cell(view.file_name(), view.cell.name);
}

std::map<unsigned, util::Bitmap> draw_layers_unreported(const CellView& cv, const CanvasTransform& view,
                                                        const Rect& window, const LayerSet& layers, unsigned depth,
                                                        FillMode fill_mode, bool auto_mode, std::exception_ptr& failure)
{
    const Cell& cell = cv.cell;
    std::map<unsigned, util::Bitmap> result;
    PassCanvases canvases;
    try {
        const unsigned budget = util::processor_count();
        // The layers below each cell, for what the passes leave out: taken
        // here, once, rather than by the first pool thread that asks.
        cell.flat_layers();
        // Pictures for every layer that may draw shapes: made here rather
        // than by the pool threads that first draw on them. The white
        // picture that layers without a drawing share is not among them: a
        // fresh one is white with none of its pages touched.
        layer_picture_pool().reserve(layers_with_shapes(cell, layers), util::saturate_to_int(std::int64_t{window.x1} - window.x0),
                                     util::saturate_to_int(std::int64_t{window.y1} - window.y0));
        // A pass in which no level-of-detail rule drew anything coarser or
        // left anything out on any layer draws every shape in the window as
        // it is: a finer pass would draw the same pictures, so none runs.
        bool in_full_detail = false;
        run_draw_passes(auto_mode, draw_clock(), [&](double level) {
            if (in_full_detail)
                return;
            result.clear();
            add_layer_canvases(cv, view, window, layers, fill_mode, result, canvases);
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
            // Every picture this pass draws on is touched by now; those it
            // did not take (a layer with no shape in the window) need no
            // backing.
            layer_picture_pool().stop_backing();
            in_full_detail = std::none_of(canvases.owned.begin(), canvases.owned.end(),
                                          [](const auto& proxy) { return proxy->drew_coarsely(); });
            end_shape_pass(canvases, result, window);
        });
    } catch (...) {
        failure = std::current_exception();
        canvases.clear();
        // Layers whose picture was never made are white, as if drawn.
        try {
            for (auto& [key, bitmap] : result)
                if (bitmap->Image().isNull())
                    take_pooled_picture(*bitmap.get(), window);
        } catch (...) {
            // The failure is reported; the layer stays without pixels.
        }
    }
    return result;
}

Drawn<LayerPictures> drawn_layers(const CellView& cv, const CanvasTransform& view, const Rect& window,
                                  const LayerSet& layers, unsigned depth, FillMode fill_mode, bool auto_mode)
{
    Drawn<LayerPictures> drawn;
    std::exception_ptr failure;
    drawn.pictures = draw_layers_unreported(cv, view, window, layers, depth, fill_mode, auto_mode, failure);
    if (failure)
        drawn.failures.push_back(graphic_driver_error_text(failure));
    return drawn;
}

std::map<unsigned, util::Bitmap> CellView::draw_layers(const CanvasTransform& view, const Rect& window,
                                                       const LayerSet& layers, unsigned depth, FillMode fill_mode,
                                                       bool auto_mode) const
{
    util::CursorSwapper hourglass(platform::crHourGlass);
    Drawn<LayerPictures> drawn = drawn_layers(*this, view, window, layers, depth, fill_mode, auto_mode);
    show_draw_failures(drawn.failures);
    return std::move(drawn.pictures);
}

Drawn<util::Bitmap> drawn_layer(const CellView& cv, const CanvasTransform& view, const Rect& window, unsigned key,
                                unsigned depth, FillMode fill_mode)
{
    Drawn<util::Bitmap> drawn{window_bitmap(window), {}};
    try {
        // The cell's settings first: a file the settings do not know is
        // reported as such.
        const CellParams& cell_params = cell_params_of(cv);
        CanvasProxy proxy(drawn.pictures->Canvas(), cell_params, layer_settings(cv.file_name(), key), view,
                          fill_mode);
        const Rect layout = layout_window(view, window);
        const int c = fixed_threshold(view.scale);
        // Every rectangle of the hierarchy first, then every polygon on top.
        draw_layer_rects(cv.cell, ProxyOutput(&proxy), layout, key, c, depth);
        draw_layer_polygons(cv.cell, ProxyOutput(&proxy), layout, key, c, depth);
        proxy.flush(); // so that a canvas failure is reported here
    } catch (...) {
        drawn.failures.push_back(draw_failure_text(DrawReport::single_layer));
    }
    return drawn;
}

util::Bitmap CellView::draw_layer(const CanvasTransform& view, const Rect& window, unsigned key, unsigned depth,
                                  FillMode fill_mode) const
{
    util::CursorSwapper hourglass(platform::crHourGlass);
    Drawn<util::Bitmap> drawn = drawn_layer(*this, view, window, key, depth, fill_mode);
    show_draw_failures(drawn.failures);
    return drawn.pictures;
}

Drawn<LayerPictures> drawn_texts(const CellView& cv, const CanvasTransform& view, const Rect& window,
                                 const LayerSet& layers, unsigned depth, bool print)
{
    Drawn<LayerPictures> drawn;
    PassCanvases canvases;
    try {
        add_layer_canvases(cv, view, window, layers, print, drawn.pictures, canvases);
        const Rect layout = layout_window(view, window);
        CanvasMap* map = &canvases.map;
        Lithoscan::draw_texts(cv.cell, map, layout, layers, fixed_threshold(view.scale), depth);
    } catch (...) {
        canvases.clear();
        drawn.failures.push_back(draw_failure_text(DrawReport::texts));
    }
    return drawn;
}

std::map<unsigned, util::Bitmap> CellView::draw_texts(const CanvasTransform& view, const Rect& window,
                                                      const LayerSet& layers, unsigned depth, bool print) const
{
    util::CursorSwapper hourglass(platform::crHourGlass);
    Drawn<LayerPictures> drawn = drawn_texts(*this, view, window, layers, depth, print);
    show_draw_failures(drawn.failures);
    return std::move(drawn.pictures);
}

Drawn<util::Bitmap> drawn_outlines(const CellView& cv, const CanvasTransform& view, const Rect& window,
                                   unsigned depth, bool names)
{
    Drawn<util::Bitmap> drawn{window_bitmap(window), {}};
    try {
        CanvasProxy proxy(drawn.pictures->Canvas(), cell_params_of(cv), view, names);
        const Rect layout = layout_window(view, window);
        Lithoscan::draw_outlines(cv.cell, ProxyOutput(&proxy), layout, fixed_threshold(view.scale), depth,
                                 util::processor_count());
        proxy.flush(); // so that a canvas failure is reported here
    } catch (...) {
        drawn.failures.push_back(draw_failure_text(DrawReport::outlines));
    }
    return drawn;
}

util::Bitmap CellView::draw_outlines(const CanvasTransform& view, const Rect& window, unsigned depth,
                                     bool names) const
{
    util::CursorSwapper hourglass(platform::crHourGlass);
    Drawn<util::Bitmap> drawn = drawn_outlines(*this, view, window, depth, names);
    show_draw_failures(drawn.failures);
    return drawn.pictures;
}

} // namespace TD::Lithoscan
