#include "render/canvas_proxy.h"

#include <QImage>
#include <algorithm>
#include <climits>
#include <cstdint>
#include <exception>
#include <mutex>
#include <shared_mutex>
#include <span>
#include <unordered_set>
#include <utility>
#include <vector>

#include "project/cell_params.h"
#include "project/layer_params.h"
#include "model/walk_geometry.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/canvas.h"
#include "platform/gui/device_canvas.h"
#include "platform/gui/pixel_plane.h"
#include "platform/message_box.h"
#include "platform/word_blocks.h"
#include "util/gui/pattern_bitmap.h"
#include "util/thread_number.h"
#include "util/work_item_end.h"

namespace TD::Lithoscan {

namespace {

using platform::TPoint;

void show_internal_error(int code)
{
    platform::message_box("Internal Error: " + std::to_string(code), "Error", platform::MessageIcon::error,
                          platform::MessageButtons::ok);
}

TPoint pixel(const util::Point<int>& p) { return {p.x, p.y}; }

// The pixel points of the polygon being drawn, kept by the thread: a
// polygon's points are copied into a batch or drawn before the next one.
std::vector<TPoint>& point_scratch()
{
    thread_local std::vector<TPoint> points;
    return points;
}

// Every proxy gets a serial number, so that a thread's cached slot of a
// destroyed proxy is never taken for one made later at the same address.
std::atomic<std::uint64_t> next_serial{1};

// The serials of the proxies alive, so that a thread ending a work item
// draws what it kept back only on those (its slots may name proxies of
// earlier items, gone since). Drains share the lock; a proxy leaving takes
// it alone, so none is destroyed under a drain. Never destroyed: threads
// may end after static destruction began.
struct LiveProxies {
    std::shared_mutex mutex;
    std::unordered_set<std::uint64_t> serials;
};
LiveProxies& live_proxies()
{
    static LiveProxies* live = new LiveProxies;
    return *live;
}

} // namespace

// A thread's slots of the proxies it draws on, one entry per serial modulo
// the cache size: a walk alternates between the proxies of all the layers
// of a batch, and a single entry made every change of layer search the
// slots again. A pool thread draws what it kept back in them when its work
// item returns (util/work_item_end.h): flush() would otherwise draw what
// every item kept back on the one thread that calls it.
struct CanvasProxy::ThreadSlots {
    struct Entry {
        std::uint64_t serial = 0;
        Batch* batch = nullptr;
        CanvasProxy* proxy = nullptr;
    };
    static constexpr std::size_t size = 64;
    Entry entries[size];
    const unsigned number = util::this_thread_number();

    ThreadSlots() { util::set_work_item_end(&draw_this_threads_batches); }

    static void draw_this_threads_batches() noexcept
    {
        LiveProxies& live = live_proxies();
        std::shared_lock lock(live.mutex);
        // Liveness first: an entry may name a proxy destroyed since.
        for (const Entry& e : this_thread_slots().entries)
            if (e.batch && live.serials.contains(e.serial) && !e.batch->items.empty())
                e.proxy->draw_kept_back(*e.batch);
    }
};

CanvasProxy::ThreadSlots& CanvasProxy::this_thread_slots()
{
    thread_local ThreadSlots here;
    return here;
}

CanvasProxy::LiveEntry::LiveEntry(std::uint64_t serial) : serial_(serial)
{
    LiveProxies& live = live_proxies();
    std::unique_lock lock(live.mutex);
    live.serials.insert(serial_);
}

void CanvasProxy::LiveEntry::leave()
{
    if (serial_ == 0)
        return;
    LiveProxies& live = live_proxies();
    std::unique_lock lock(live.mutex);
    live.serials.erase(serial_);
    serial_ = 0;
}

void CanvasProxy::draw_kept_back(Batch& b) noexcept
{
    util::Lock<util::SimpleMutex> lock(mutex_);
    try {
        // A picture that cannot be made leaves the shapes to flush().
        drawing_canvas();
        draw_batch(b);
    } catch (...) {
        // Nobody waits for this thread's errors: flush() reports the first.
        if (!kept_failure_)
            kept_failure_ = std::current_exception();
    }
}

CanvasProxy::CanvasProxy(platform::TCanvas* canvas, const CellParams&, const LayerParams& layer,
                         const CanvasTransform& view, FillMode fill_mode)
    : canvas_(canvas), serial_(next_serial++), batches_(new Batch[batch_slots]), live_(serial_), view_(view), names_(false),
      frames_(true), texts_(false), fill_mode_(fill_mode)
{
    util::Lock<util::SimpleMutex> lock(mutex_);
    try {
        canvas_->Pen.Mode = platform::pmCopy;
        canvas_->Pen.Style = platform::psSolid;
        canvas_->Pen.Color = layer.colour;
        platform::SetBkMode(canvas_, platform::TRANSPARENT);
        pen_reach_ = std::max(canvas_->Pen.Width, 1);
        if (fill_mode_ == FillMode::outlines) {
            canvas_->Brush.Style = platform::bsClear;
        } else if (fill_mode_ == FillMode::solid) {
            canvas_->Brush.Color = canvas_->Pen.Color;
            canvas_->Brush.Style = platform::bsSolid;
        } else {
            // ANDed, not copied: where shapes of the layer overlap, the
            // white of one's pattern must not erase the other's ink, and
            // with pool threads drawing either may come first. On the
            // white picture, and where shapes do not overlap, AND gives
            // the bits a copy gives.
            canvas_->Pen.Mode = platform::pmMask;
            canvas_->Brush.Color = platform::clWhite;
            canvas_->Brush.Style = platform::bsSolid;
            util::Bitmap pattern = load_pattern_bitmap(layer.style);
            if (canvas_->Brush.Bitmap) {
                // The brush has a picture already: the pattern is copied in.
                canvas_->Brush.Bitmap->Image() = pattern->Image();
            } else {
                // The proxy owns the pattern from now on.
                pattern_ = pattern.release();
                canvas_->Brush.Bitmap = pattern_;
            }
        }
    } catch (...) {
        show_internal_error(63);
    }
}

CanvasProxy::CanvasProxy(platform::TCanvas* canvas, const CellParams& cell, const LayerParams& layer,
                         const CanvasTransform& view, bool print)
    : canvas_(canvas), serial_(next_serial++), batches_(new Batch[batch_slots]), live_(serial_), view_(view), names_(false),
      frames_(false), texts_(cell.ShowTexts), fill_mode_(FillMode::outlines)
{
    try {
        // Measured in the canvas's font as handed in, before the text font.
        text_offset_ = canvas_->TextHeight("T") / 2;
        util::Lock<util::SimpleMutex> lock(mutex_);
        (print ? cell.PrintFont : cell.TextFont).apply_to_canvas(canvas_);
        canvas_->Brush.Style = platform::bsClear;
        canvas_->Pen.Mode = platform::pmCopy;
        canvas_->Pen.Style = platform::psSolid;
        canvas_->Pen.Color = layer.colour;
        // The layer's colour replaces the colour of the font setting.
        canvas_->Font.Color = canvas_->Pen.Color;
    } catch (...) {
        show_internal_error(97);
    }
}

CanvasProxy::CanvasProxy(platform::TCanvas* canvas, const CellParams& cell, const CanvasTransform& view, bool names)
    : canvas_(canvas), serial_(next_serial++), batches_(new Batch[batch_slots]), live_(serial_), view_(view),
      names_(names && cell.ShowInstName), frames_(cell.ShowInstBox), texts_(false), fill_mode_(FillMode::outlines)
{
    util::Lock<util::SimpleMutex> lock(mutex_);
    cell.CellFont.apply_to_canvas(canvas_);
    canvas_->Pen.Mode = platform::pmCopy;
    canvas_->Pen.Style = platform::psDot;
    canvas_->Pen.Width = 1;
    canvas_->Pen.Color = canvas_->Font.Color;
    canvas_->Brush.Style = platform::bsClear;
}

CanvasProxy::~CanvasProxy()
{
    live_.leave();
    try {
        flush();
    } catch (...) {
        // Reported by the entry's own flush when it could be; a destructor
        // lets nothing escape.
    }
    // The pattern this proxy put on the brush is its own; another picture
    // on the brush belongs to whoever put it there.
    if (canvas_ && pattern_ && canvas_->Brush.Bitmap == pattern_)
        canvas_->Brush.Bitmap = nullptr;
    delete pattern_;
    delete marks_.load(); // only when flush failed to take it
}

CanvasProxy& CanvasProxy::drawRect(const Rect& r)
{
    draw_pixel_rect(pixel_rect(view_, r));
    return *this;
}

void CanvasProxy::draw_pixel_rect(const PixelRect& q)
{
    // A thread that has its batch for this proxy at hand keeps the
    // rectangle back at once, as keep_back would.
    const ThreadSlots::Entry& cached = this_thread_slots().entries[serial_ % ThreadSlots::size];
    if (cached.serial == serial_) {
        Batch& b = *cached.batch;
        b.items.push_back({q, 0, 0});
        draw_when_full(b);
        return;
    }
    keep_back(&q, nullptr);
}

CanvasProxy::Batch* CanvasProxy::batch_of_this_thread()
{
    ThreadSlots::Entry& cached = this_thread_slots().entries[serial_ % ThreadSlots::size];
    if (cached.serial == serial_)
        return cached.batch;
    // Each live thread has a number of its own, reused once the thread has
    // ended: a thread goes on with the slot, and with what is kept back in
    // it, of an ended one.
    const unsigned n = this_thread_slots().number;
    if (n >= batch_slots)
        return nullptr; // more threads than slots: draw at once
    cached = {serial_, &batches_[n], this};
    return &batches_[n];
}

void CanvasProxy::keep_back(const PixelRect* rect, const std::vector<TPoint>* shape)
{
    Batch* b = batch_of_this_thread();
    if (!b) {
        util::Lock<util::SimpleMutex> lock(mutex_);
        if (rect)
            touched(rect->left, rect->top, rect->right, rect->bottom);
        else
            touched(*shape);
        if (rect)
            drawing_canvas()->Rectangle(rect->left, rect->top, rect->right, rect->bottom);
        else if (fill_mode_ != FillMode::outlines)
            drawing_canvas()->Polygon(*shape);
        else
            drawing_canvas()->Polyline(*shape);
        return;
    }
    if (rect) {
        b->items.push_back({*rect, 0, 0});
    } else {
        b->items.push_back({PixelRect{}, b->points.size(), shape->size()});
        b->points.insert(b->points.end(), shape->begin(), shape->end());
    }
    draw_when_full(*b);
}

void CanvasProxy::draw_when_full(Batch& b)
{
    const std::size_t items = b.items.size(), points = b.points.size();
    if (items < batch_items && points < batch_points)
        return;
    if (items >= batch_growth * batch_items || points >= batch_growth * batch_points) {
        util::Lock<util::SimpleMutex> lock(mutex_);
        draw_batch(b);
        return;
    }
    // A thread drawing on this proxy holds it for a whole batch: rather
    // than wait for it, go on walking, and try again a little later.
    if (items % batch_retry != 0)
        return;
    util::TryLock<util::SimpleMutex> lock(mutex_);
    if (lock.owns())
        draw_batch(b);
}

void CanvasProxy::draw_batch(Batch& b)
{
    // Emptied when drawn, and also when a canvas call fails: a failure
    // must not leave shapes to be drawn a second time. The lists keep their
    // room for the thread's next shapes.
    struct Emptied {
        Batch& b;
        ~Emptied()
        {
            b.items.clear();
            b.points.clear();
        }
    } emptied{b};
    const std::vector<Batch::Item>& items = b.items;
    const std::vector<TPoint>& points = b.points;
    // Runs of rectangles, and of polygons when they are filled, go to the
    // canvas together, under one set-up of its tools; the order of the
    // shapes is kept. A run of polygons holds consecutive points of the
    // batch, as keep_back appends them.
    thread_local std::vector<platform::TRect> rects;
    thread_local std::vector<std::size_t> counts;
    for (std::size_t i = 0; i < items.size();) {
        const bool rect_run = items[i].count == 0;
        if (!rect_run && fill_mode_ == FillMode::outlines) {
            const Batch::Item& item = items[i++];
            const std::span<const TPoint> shape(points.data() + item.first, item.count);
            touched(shape);
            drawing_canvas()->Polyline(shape);
            continue;
        }
        std::size_t j = i;
        if (rect_run) {
            rects.clear();
            for (; j < items.size() && items[j].count == 0; ++j) {
                const PixelRect& r = items[j].rect;
                touched(r.left, r.top, r.right, r.bottom);
                rects.push_back({r.left, r.top, r.right, r.bottom});
            }
            drawing_canvas()->Rectangles(rects);
        } else {
            counts.clear();
            for (; j < items.size() && items[j].count != 0; ++j) {
                touched(std::span<const TPoint>(points.data() + items[j].first, items[j].count));
                counts.push_back(items[j].count);
            }
            const std::size_t first = items[i].first;
            const std::size_t end = items[j - 1].first + items[j - 1].count;
            drawing_canvas()->Polygons(std::span<const TPoint>(points.data() + first, end - first), counts);
        }
        i = j;
    }
}

CanvasProxy& CanvasProxy::flush()
{
    if (!batches_)
        return *this;
    util::Lock<util::SimpleMutex> lock(mutex_);
    for (std::size_t i = 0; i < batch_slots; ++i)
        if (!batches_[i].items.empty())
            draw_batch(batches_[i]);
    // Taken off the proxy first: a failing canvas call must not leave
    // marks to be drawn a second time. That something was marked still
    // holds once the grid is gone.
    if (const std::unique_ptr<PixelMarks> grid{marks_.exchange(nullptr)}) {
        note_coarse();
        draw_marks(*grid);
    }
    if (kept_failure_)
        std::rethrow_exception(std::exchange(kept_failure_, nullptr));
    return *this;
}

PixelMarks* CanvasProxy::make_grid()
{
    util::Lock<util::SimpleMutex> lock(mutex_);
    PixelMarks* grid = marks_.load(std::memory_order_relaxed);
    if (!grid) {
        grid = new PixelMarks(grid_width_, grid_height_);
        marks_.store(grid, std::memory_order_release);
    }
    return grid;
}

namespace {

// The RGB32 picture or the plane a canvas draws on, or null.
QImage* picture_of(platform::TCanvas& canvas)
{
    QPaintDevice* device = canvas.Device();
    if (!device || device->devType() != QInternal::Image)
        return nullptr;
    auto* image = static_cast<QImage*>(device);
    return image->format() == QImage::Format_RGB32 || image->format() == QImage::Format_ARGB32 ||
                   platform::is_plane(*image)
               ? image
               : nullptr;
}

// Whether a marked rectangle comes out as every pixel ANDed with one word,
// so that the marked pixels may be ANDed one by one: a solid pen one pixel
// wide and a plain solid brush of the pen's colour.
bool marks_one_colour(const platform::TCanvas& canvas)
{
    const bool plain_brush = !canvas.Brush.Bitmap || canvas.Brush.Bitmap->Image().isNull();
    return canvas.Pen.Style == platform::psSolid && canvas.Pen.Width <= 1 && canvas.Brush.Style == platform::bsSolid &&
           plain_brush && platform::to_pixel(canvas.Brush.Color) == platform::to_pixel(canvas.Pen.Color);
}

} // namespace

void CanvasProxy::draw_marks(PixelMarks& grid)
{
    platform::TCanvas* canvas = drawing_canvas();
    if (QImage* picture = picture_of(*canvas);
        picture && marks_one_colour(*canvas) && picture->width() >= grid.width() && picture->height() >= grid.height()) {
        // Solid fill: each run ANDed straight into the picture's rows, as
        // the rectangles of the runs would draw it, without them.
        const std::uint32_t ink = platform::to_pixel(canvas->Pen.Color);
        if (platform::is_plane(*picture)) {
            const platform::PlaneOp and_ink{platform::pmMask, ink};
            std::vector<platform::PlaneMap> maps;
            if (platform::plan_plane_ops(*picture, std::span(&and_ink, 1), maps)) {
                const platform::PlaneMap& map = maps.front();
                uchar* const indices = picture->bits();
                const qsizetype stride = picture->bytesPerLine();
                grid.for_each_run([&](int y, int x0, int x1) {
                    touched(x0, y, x1 - 1, y);
                    for (uchar *p = indices + y * stride + x0, *end = p + (x1 - x0); p != end; ++p)
                        *p = map[*p];
                });
                return;
            }
            platform::promote_plane(*picture);
        }
        uchar* const bits = picture->bits();
        const qsizetype stride = picture->bytesPerLine();
        grid.for_each_run([&](int y, int x0, int x1) {
            touched(x0, y, x1 - 1, y);
            platform::and_words(reinterpret_cast<std::uint32_t*>(bits + y * stride) + x0, ink,
                                static_cast<std::size_t>(x1 - x0));
        });
        return;
    }
    {
        // ANDed onto the picture (white AND ink is ink): drawn after the
        // shapes, the white of a fill pattern must not erase their ink.
        // A few thousand at a time, in their order: a view may mark
        // hundreds of thousands of rectangles, and lists of them all cost
        // more in fresh pages than their drawing.
        constexpr std::size_t chunk = 4096;
        std::vector<platform::TRect> rects;
        rects.reserve(chunk);
        const platform::TPenMode mode = canvas->Pen.Mode;
        canvas->Pen.Mode = platform::pmMask;
        try {
            grid.for_each_rect([&](const PixelRect& q) {
                touched(q.left, q.top, q.right, q.bottom);
                rects.push_back({q.left, q.top, q.right, q.bottom});
                if (rects.size() == chunk) {
                    canvas->Rectangles(rects);
                    rects.clear();
                }
            });
            canvas->Rectangles(rects);
        } catch (...) {
            canvas->Pen.Mode = mode;
            throw;
        }
        canvas->Pen.Mode = mode;
    }
}

void CanvasProxy::on_first_draw(std::function<void()> make_picture)
{
    util::Lock<util::SimpleMutex> lock(mutex_);
    first_draw_ = std::move(make_picture);
}

bool CanvasProxy::drew_nothing() const
{
    util::Lock<util::SimpleMutex> lock(mutex_);
    return static_cast<bool>(first_draw_);
}

void CanvasProxy::touched(std::span<const TPoint> points)
{
    for (const TPoint& p : points)
        touched(p.x, p.y, p.x, p.y);
}

PixelRect CanvasProxy::drawn_box() const
{
    util::Lock<util::SimpleMutex> lock(mutex_);
    if (drawn_.x0 >= drawn_.x1 || drawn_.y0 >= drawn_.y1)
        return {};
    // Widened by the reach of a pen line beside its path.
    auto clamped = [](long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); };
    return {clamped(drawn_.x0 - pen_reach_), clamped(drawn_.y0 - pen_reach_), clamped(drawn_.x1 + pen_reach_),
            clamped(drawn_.y1 + pen_reach_)};
}

void CanvasProxy::gather_marks(int width, int height)
{
    if (width > 0 && height > 0 && std::int64_t{width} * height <= grid_mark_pixels) {
        grid_width_ = width;
        grid_height_ = height;
        pixels_per_unit_ = 1.0 / view_.scale;
    }
}


CanvasProxy& CanvasProxy::markBox(const util::Polygon<int, 4>& box)
{
    const Point &a = box[0], &b = box[1], &c = box[2], &d = box[3];
    if ((a.x == d.x && a.y == b.y && b.x == c.x && c.y == d.y) || (a.y == d.y && a.x == b.x && b.y == c.y && c.x == d.x))
        return markRect(Rect(a, c, true));
    // A turned box: its pixel box in the grid, else the quadrilateral.
    if (grid_width_ != 0)
        return markRect(box.bounding_box());
    note_coarse();
    return drawPolygon(box);
}

CanvasProxy& CanvasProxy::drawPolygon(const Poly& poly)
{
    // Only the vertex order whose first edge is horizontal takes the
    // rectangle path.
    if (poly.size() == 4) {
        const Point &a = poly[0], &b = poly[1], &c = poly[2], &d = poly[3];
        if (a.x == d.x && a.y == b.y && b.x == c.x && c.y == d.y)
            return drawRect(Rect(a, c, true));
    }
    std::vector<TPoint>& points = point_scratch();
    points.clear();
    for (const Point& v : poly)
        points.push_back(pixel(view_.to_pixel(v)));
    if (!points.empty())
        points.push_back(points.front());
    draw_points(points);
    return *this;
}

CanvasProxy& CanvasProxy::drawPolygon(const util::Polygon<int, 4>& box)
{
    const Point &a = box[0], &b = box[1], &c = box[2], &d = box[3];
    // The identity and mirrors keep the first order, quarter turns give the
    // second: both are rectangles.
    if ((a.x == d.x && a.y == b.y && b.x == c.x && c.y == d.y) || (a.y == d.y && a.x == b.x && b.y == c.y && c.x == d.x))
        return drawRect(Rect(a, c, true));
    std::vector<TPoint>& points = point_scratch();
    points.assign({pixel(view_.to_pixel(a)), pixel(view_.to_pixel(b)), pixel(view_.to_pixel(c)),
                   pixel(view_.to_pixel(d)), pixel(view_.to_pixel(a))});
    draw_points(points);
    return *this;
}

void CanvasProxy::draw_points(const std::vector<TPoint>& points)
{
    if (points.empty())
        return;
    keep_back(nullptr, &points);
}

CanvasProxy& CanvasProxy::drawText(const TextRef& t)
{
    if (!texts_ || !t.text)
        return *this;
    const util::Point<int> p = view_.to_pixel(t.position);
    util::Lock<util::SimpleMutex> lock(mutex_);
    // Marker and text under one hold, so that they stay together. A
    // text's pixels are not worked out here: anywhere may have changed.
    touched_everywhere();
    drawing_canvas()->Rectangle(p.x - 1, p.y - 1, p.x + 1, p.y + 1);
    drawing_canvas()->TextOut(util::saturate_to_int(std::int64_t{p.x} + 2), util::saturate_to_int(std::int64_t{p.y} - text_offset_),
                     t.text);
    return *this;
}

CanvasProxy& CanvasProxy::drawOutline(const Instance<Cell*>& i)
{
    if (!frames_ || !i.cell)
        return *this;
    return frame(placed_box(i.cell->box(), i.offset), i.cell);
}

CanvasProxy& CanvasProxy::drawOutline(const Instance<Cell*, Transform>& i)
{
    if (!frames_ || !i.cell)
        return *this;
    return frame(placed_box(i.matrix, i.cell->box(), i.offset), i.cell);
}

CanvasProxy& CanvasProxy::frame(const Rect& box, const Cell* cell)
{
    const PixelRect q = pixel_rect(view_, box);
    {
        util::Lock<util::SimpleMutex> lock(mutex_);
        touched_everywhere(); // names are texts
        drawing_canvas()->Rectangle(q.left, q.top, q.right, q.bottom);
    }
    if (names_) {
        util::Lock<util::SimpleMutex> lock(mutex_);
        drawing_canvas()->TextOut(util::saturate_to_int(std::int64_t{q.left} + 2), util::saturate_to_int(std::int64_t{q.top} + 2),
                         cell->name);
    }
    return *this;
}

} // namespace TD::Lithoscan
