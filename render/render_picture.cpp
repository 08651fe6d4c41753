#include "render/render_picture.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "model/walk_geometry.h"
#include "platform/gui/large_image.h"
#include "platform/gui/pixel_plane.h"
#include "platform/gui/plane_and.h"
#include "platform/word_blocks.h"
#include "render/picture_pool.h"
#include "render/white_picture.h"
#include "util/gui/bitmap.h"
#include "util/processor_count.h"
#include "util/thread_pool.h"

namespace TD::Lithoscan {

CellView* largest_top_cell(const GdsFile& file)
{
    CellView* best = nullptr;
    long double best_area = -1;
    for (const auto& [name, view] : file.cells) {
        if (!view || view->cell.placement_count != 0)
            continue;
        const Rect b = view->cell.box();
        const long double area = static_cast<long double>(width(b)) * height(b);
        if (area > best_area) {
            best = view;
            best_area = area;
        }
    }
    return best;
}

using platform::and_words;

namespace {

// Whether `layer` can be ANDed into `into`: a picture of its size, in its
// format or a plane.
bool combines_with(const QImage& into, const QImage& layer)
{
    return layer.size() == into.size() && !into.isNull() &&
           (into.format() == layer.format() || platform::is_plane(layer));
}

// rows(from, to) over [first, last) cut into `parts` runs of rows, each
// on a pool thread but the first, which runs here.
template <class Rows>
void in_row_parts(int first, int last, int parts, Rows rows)
{
    const int h = last - first;
    parts = std::clamp(parts, 1, std::max(h, 1));
    util::ThreadPool helpers(static_cast<unsigned>(parts));
    for (int k = 1; k < parts; ++k)
        helpers.add([&rows, from = first + h * k / parts, to = first + h * (k + 1) / parts] { rows(from, to); });
    helpers.run();
    rows(first, first + h / parts);
}

} // namespace

void and_into(QImage& into, const QImage& layer)
{
    and_into(into, std::vector<const QImage*>{&layer});
}

void and_into(QImage& into, const std::vector<const QImage*>& layers)
{
    // Each layer only where it may hold anything but white (a pooled
    // picture's drawn box): ANDing white changes nothing.
    struct Part {
        const QImage* layer;
        QRect box;
        std::unique_ptr<platform::PlaneAndTable> table; // a plane's colours
    };
    std::vector<Part> usable;
    for (const QImage* l : layers)
        if (l && combines_with(into, *l)) {
            const QRect box = layer_picture_pool().drawn_box(*l) & into.rect();
            if (box.isEmpty())
                continue;
            usable.push_back({l, box, nullptr});
            if (platform::is_plane(*l))
                usable.back().table = std::make_unique<platform::PlaneAndTable>(platform::plane_and_table(*l));
        }
    if (into.isNull() || usable.empty())
        return;
    // Row by row, every layer into the row while it is in the cache: the
    // picture is read and written once, whatever the number of layers. The
    // rows are shared out over pool threads (kept from earlier pools, so a
    // start costs a wake-up), one for each 4 MB of layer pixels read: a
    // start still costs about what a few megabytes take. Each thread has
    // rows of its own, so nothing is locked.
    int first = into.height(), last = 0;
    std::int64_t bytes = 0;
    for (const Part& p : usable) {
        first = std::min(first, p.box.top());
        last = std::max(last, p.box.bottom() + 1);
        bytes += std::int64_t{p.table ? 1 : 4} * p.box.width() * p.box.height();
    }
    uchar* const bits = into.bits(); // detaches once, before any thread starts
    const qsizetype stride = into.bytesPerLine();
    auto rows = [&](int from, int to) {
        for (int y = from; y < to; ++y) {
            auto* d = reinterpret_cast<std::uint32_t*>(bits + y * stride);
            for (const Part& p : usable) {
                if (y < p.box.top() || y > p.box.bottom())
                    continue;
                if (p.table)
                    platform::and_plane_row(d + p.box.left(), p.layer->constScanLine(y) + p.box.left(), *p.table,
                                            static_cast<std::size_t>(p.box.width()));
                else
                    and_words(d + p.box.left(),
                              reinterpret_cast<const std::uint32_t*>(p.layer->constScanLine(y)) + p.box.left(),
                              static_cast<std::size_t>(p.box.width()));
            }
        }
    };
    const int h = last - first;
    const std::int64_t wanted = std::min<std::int64_t>(bytes / (std::int64_t{4} << 20) + 1, h / 64 + 1);
    in_row_parts(first, last, static_cast<int>(std::min<std::int64_t>(util::processor_count(), wanted)), rows);
}

CanvasTransform fitted_view(const CellView& cell, const PictureOptions& options)
{
    // The cell's box only without a window: a first call computes the boxes
    // of the whole hierarchy below it.
    return CanvasTransform(Point(options.width, options.height), options.window ? *options.window : cell.cell.box());
}

bool starts_with_detail(const Cell& cell)
{
    return cell.flat_rect_count() + cell.flat_polygon_count() < 2000000;
}

QImage render_picture(CellView& cell, const PictureOptions& options)
{
    // The picture is whitened from the start: it is needed only by the
    // composition, and the first touch of its pages costs about as much as
    // the drawing of a small view, so it goes on while the counts and boxes
    // a first drawing of the cell takes are made, and while the first batch
    // is drawn.
    WhitePicture white(options.width, options.height);
    using Preference = PictureOptions::Preference;
    const bool speed = options.preference == Preference::speed ||
                       (options.preference == Preference::window_start && !starts_with_detail(cell.cell));
    cell.cell.prefer_speed = speed;
    const CanvasTransform view = fitted_view(cell, options);
    const Rect window(0, 0, options.width, options.height);
    const LayerSet all = cell.cell.layers(options.depth);
    LayerSet batch;
    auto draw_batch = [&] {
        const auto bitmaps = cell.draw_layers(view, window, batch, options.depth, options.fill_mode, options.auto_mode);
        QImage& picture = white.wait();
        std::vector<const QImage*> layers;
        for (const auto& [key, bitmap] : bitmaps)
            if (!bitmap->Image().isNull())
                layers.push_back(&bitmap->Image());
        and_into(picture, layers);
        batch.clear();
    };
    for (unsigned key : all) {
        batch.insert(key);
        if (batch.size() >= std::max<std::size_t>(options.batch, 1))
            draw_batch();
    }
    if (!batch.empty())
        draw_batch();
    QImage picture = white.wait();
    if (picture.isNull()) {
        picture = platform::large_rgb32_image(options.width, options.height);
        picture.fill(Qt::white);
    }
    return picture;
}

} // namespace TD::Lithoscan
