#pragma once
// A lock-guarded drawing target: the canvas of one off-screen bitmap with
// the view transform and the style of what is drawn on it (a layer's colour
// and fill, or a cell's text or frame font).
//
// Every shape, text and frame the renderer draws reaches a canvas through a
// proxy, often from several pool threads at once. Pixel coordinates are
// computed without the lock; the lock is held only around the canvas calls
// (never while another lock is taken). Pen, brush and font are set once by
// the constructor and never per shape.
//
// The proxy does not own the canvas or its bitmap; it owns its mutex and, in
// pattern-fill mode, the pattern bitmap it put on the brush (freed by the
// destructor). Made and destroyed by a draw entry on the GUI thread, around
// one drawing pass; not copied.
#include <algorithm>
#include <climits>
#include <span>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "model/cell.h"
#include "model/instance.h"
#include "model/text_ref.h"
#include "render/canvas_transform.h"
#include "render/fill_mode.h"
#include "render/pixel_marks.h"
#include "util/geometry.h"
#include "util/mutex.h"
#include "util/no_copy.h"

namespace TD::platform {
class TCanvas;
class TBitmap;
struct TPoint;
}

namespace TD::Lithoscan {

class CellParams;
class LayerParams;

class CanvasProxy : util::NoCopy {
public:
    // Shapes of one layer: pen in the layer's colour; brush clear, solid in
    // that colour, or white with the layer's fill pattern. A failure while
    // the canvas is set up shows "Internal Error: 63" and leaves a usable
    // proxy. The cell settings are not read.
    CanvasProxy(platform::TCanvas* canvas, const CellParams& cell, const LayerParams& layer,
                const CanvasTransform& view, FillMode fill_mode);
    // Texts of one layer: drawn only when the cell shows texts, in the
    // cell's text font (print font when printing) coloured like the layer.
    // Set-up failures show "Internal Error: 97".
    CanvasProxy(platform::TCanvas* canvas, const CellParams& cell, const LayerParams& layer,
                const CanvasTransform& view, bool print);
    // A number where a fill mode belongs would make a text proxy of the
    // bool above: refused.
    CanvasProxy(platform::TCanvas*, const CellParams&, const LayerParams&, const CanvasTransform&, int) = delete;
    // Frames of placed cells: dotted, in the colour of the cell-name font;
    // names when `names` and the cell's ShowInstName are both set; nothing
    // when the cell's ShowInstBox is clear. Set-up failures are thrown.
    CanvasProxy(platform::TCanvas* canvas, const CellParams& cell, const CanvasTransform& view, bool names);
    ~CanvasProxy();

    // A normalised layout rectangle, at least 2 pixels each way
    // (pixel_rect).
    CanvasProxy& drawRect(const Rect& r);
    // A polygon: the four-vertex rectangle whose first edge is horizontal
    // goes to drawRect; anything else is filled (even-odd) or, in outline
    // mode, drawn as a closed polyline.
    CanvasProxy& drawPolygon(const Poly& p);
    // A box from a transformed rectangle: axis-parallel in either vertex
    // order goes to drawRect; otherwise a quadrilateral.
    CanvasProxy& drawPolygon(const util::Polygon<int, 4>& b);
    // A text: a small marker at the anchor and the string 2 pixels to its
    // right, raised by half a letter height; nothing when texts are off.
    CanvasProxy& drawText(const TextRef& t);
    // The frame of a placed cell (its box, or the box of its box under the
    // matrix, moved by the offset) and, when names are on, its name.
    CanvasProxy& drawOutline(const Instance<Cell*>& p);
    CanvasProxy& drawOutline(const Instance<Cell*, Transform>& p);

    // What a level-of-detail rule left out (a shape, placement or cell too
    // small to draw in full): the pixels the layout rectangle, or the box
    // from a transformed one, covers, at least one, in the layer's style.
    // With a mark grid the pixels are gathered there and drawn by flush,
    // ANDed onto the shapes so that no fill pattern erases their ink (a
    // box turned by other than quarter turns marks its pixel box); without
    // one a mark is kept back like a shape.
    CanvasProxy& markRect(const Rect& r)
    {
        // Both corners' pixels and every pixel between them: rows run down
        // the picture, so the first corner gives the bottom row. Inline, and
        // a multiplication for to_pixel's division: a walk may mark millions.
        PixelMarks* grid = marks_.load(std::memory_order_acquire);
        if (!grid) [[unlikely]] {
            if (grid_width_ == 0) {
                note_coarse();
                return drawRect(r);
            }
            grid = make_grid();
        }
        const int left = mark_pixel(std::int64_t{r.x0} - view_.origin.x);
        const int right = mark_pixel(std::int64_t{r.x1} - view_.origin.x);
        const int top = mark_pixel(-std::int64_t{r.y1} - view_.origin.y);
        const int bottom = mark_pixel(-std::int64_t{r.y0} - view_.origin.y);
        grid->set(left, top, right + 1, bottom + 1);
        return *this;
    }
    CanvasProxy& markBox(const util::Polygon<int, 4>& b);
    // That a level-of-detail rule drew something on this layer coarser
    // than its shapes, or left shapes out. Any thread; a read before the
    // write keeps the flag's line shared.
    void note_coarse()
    {
        if (!coarse_.load(std::memory_order_relaxed))
            coarse_.store(true, std::memory_order_relaxed);
    }
    // Whether anything was, or marked, since the proxy was made: without
    // it, the same walk with a smaller threshold draws the same on this
    // layer. A mark gathered in the grid says so by the grid's being
    // there, and flush() notes it as it draws the grid; one drawn without
    // a grid notes it.
    bool drew_coarsely() const
    {
        return coarse_.load(std::memory_order_relaxed) || marks_.load(std::memory_order_acquire) != nullptr;
    }
    // Has `make_picture` give the canvas its picture just before the first
    // drawing call (under the lock, on whichever thread draws first), so
    // that a layer with nothing in the window needs none. A failure leaves
    // through that drawing call, and the next call tries again. Called
    // before anything is drawn.
    void on_first_draw(std::function<void()> make_picture);
    // Whether a picture is still waiting for the first drawing call.
    bool drew_nothing() const;
    // Has this proxy gather its marks in a grid for a picture of width x
    // height pixels, for a drawing that may mark many small things; the
    // grid is made at the first mark, so a layer without marks costs
    // nothing. A picture too large for one gets none.
    void gather_marks(int width, int height);

    // Draws what the drawing threads have kept back (see Batch below),
    // then the marked pixels. The thread that made the proxy calls it once
    // the walk's pools have ended and before the bitmap is read; a canvas
    // error then leaves here, as does the first error of a pool thread
    // that drew what it kept back as its work item ended. The destructor
    // draws whatever is still kept back, ignoring errors.
    CanvasProxy& flush();

    // The pixels this proxy's drawing may have changed, as a box (right
    // and bottom excluded; empty when nothing was drawn, unbounded once a
    // text was). Read once the drawing is over.
    PixelRect drawn_box() const;

    const CanvasTransform& view() const { return view_; }
    FillMode fill_mode() const { return fill_mode_; }
    bool texts() const { return texts_; }
    bool frames() const { return frames_; }
    bool names() const { return names_; }
    int text_offset() const { return text_offset_; }

    // The shapes and polygon points at which a thread's kept-back batch is
    // full (see Batch below). A full batch is drawn once the proxy is
    // free: while another thread draws on it, the batch grows (trying
    // again every batch_retry shapes) and the thread walks on, up to
    // batch_growth times these sizes.
    static constexpr std::size_t batch_items = 256;
    static constexpr std::size_t batch_points = 4096;
    static constexpr std::size_t batch_growth = 4;
    static constexpr std::size_t batch_retry = 32;

private:
    // Shapes a thread keeps back, in pixels, to draw them in one hold
    // of the lock: the eight placement work items share every proxy, and
    // a lock taken per shape makes them wait on each other far more than
    // they draw. Each thread fills the slot of its thread number
    // (util/thread_number.h), the one that made the proxy too (a lock and a
    // canvas set-up per shape cost it more than the drawing); a full slot
    // is drawn by its thread once the layer is free (draw_when_full), the
    // rest by a pool thread as its work item ends, or else by flush().
    struct Batch {
        struct Item {
            PixelRect rect;
            std::size_t first = 0, count = 0; // polygon points; count 0: a rectangle
        };
        std::vector<Item> items;
        std::vector<platform::TPoint> points;
    };
    static constexpr std::size_t batch_slots = 64;
    // Draws b under the lock when it is full: at once when the proxy is
    // free, else only once it has grown batch_growth times full.
    void draw_when_full(Batch& b);

    // A thread's slots of the proxies it draws on (defined in the source).
    struct ThreadSlots;
    friend struct ThreadSlots;
    static ThreadSlots& this_thread_slots();
    // This proxy among those alive from its construction to the start of
    // its destruction (or a constructor's failure).
    class LiveEntry : util::NoCopy {
    public:
        explicit LiveEntry(std::uint64_t serial);
        ~LiveEntry() { leave(); }
        void leave();

    private:
        std::uint64_t serial_;
    };

    Batch* batch_of_this_thread();
    // Draws what a thread kept back in b as its work item ended, under the
    // lock; a failure is kept for flush() to report.
    void draw_kept_back(Batch& b) noexcept;
    void draw_batch(Batch& b); // under the lock held by the caller
    void keep_back(const PixelRect* rect, const std::vector<platform::TPoint>* points);
    void draw_pixel_rect(const PixelRect& q);
    void draw_points(const std::vector<platform::TPoint>& points);
    // The canvas for a drawing call, under the lock, with its picture made
    // first when that was put off.
    platform::TCanvas* drawing_canvas()
    {
        if (first_draw_) [[unlikely]] {
            first_draw_();
            first_draw_ = nullptr;
        }
        return canvas_;
    }
    // Widens the drawn box, under the lock, by the pixels between the
    // corners (in any order) and the pixels of the corners themselves.
    void touched(long long x0, long long y0, long long x1, long long y1)
    {
        drawn_.x0 = std::min({drawn_.x0, x0, x1});
        drawn_.y0 = std::min({drawn_.y0, y0, y1});
        drawn_.x1 = std::max({drawn_.x1, x0 + 1, x1 + 1});
        drawn_.y1 = std::max({drawn_.y1, y0 + 1, y1 + 1});
    }
    void touched(std::span<const platform::TPoint> points);
    void touched_everywhere() { drawn_ = {LLONG_MIN / 4, LLONG_MIN / 4, LLONG_MAX / 4, LLONG_MAX / 4}; }
    CanvasProxy& frame(const Rect& layout_box, const Cell* cell);
    // The largest picture, in pixels, that gets a grid (one bit a pixel).
    static constexpr std::int64_t grid_mark_pixels = std::int64_t{1} << 26;

    platform::TCanvas* canvas_;
    const std::uint64_t serial_;
    std::unique_ptr<Batch[]> batches_;
    LiveEntry live_;
    CanvasTransform view_;
    bool names_ = false;
    bool frames_ = true;
    bool texts_ = false;
    FillMode fill_mode_ = FillMode::outlines;
    int text_offset_ = 0;
    mutable util::SimpleMutex mutex_;
    struct DrawnBox {
        long long x0 = LLONG_MAX / 4, y0 = LLONG_MAX / 4, x1 = LLONG_MIN / 4, y1 = LLONG_MIN / 4;
    } drawn_; // under the lock
    int pen_reach_ = 1; // pixels a pen line reaches beside its path
    std::function<void()> first_draw_; // under the lock
    // The first failure of a thread that drew what it kept back as its
    // work item ended, for flush() to report; under the lock.
    std::exception_ptr kept_failure_;
    platform::TBitmap* pattern_ = nullptr; // owned, on the brush in pattern mode
    // The grid pixel (row or column) of a layout distance from the origin;
    // far outside the picture stays far outside (the grid clips), within
    // +-1e9 so that a pixel plus one stays an int.
    int mark_pixel(std::int64_t d) const
    {
        const double v = std::clamp(static_cast<double>(d) * pixels_per_unit_ + 0.5, -1.0e9, 1.0e9);
        const int i = static_cast<int>(v);
        return i > v ? i - 1 : i;
    }

    // The grid of the first mark, made under the lock; later marks read
    // it without.
    PixelMarks* make_grid();
    // Draws the marked pixels onto the picture and empties the grid, under
    // the lock.
    void draw_marks(PixelMarks& grid);

    std::atomic<PixelMarks*> marks_{nullptr}; // owned
    std::atomic<bool> coarse_{false};
    int grid_width_ = 0, grid_height_ = 0; // 0: no grid wanted
    double pixels_per_unit_ = 1.0;
};

} // namespace TD::Lithoscan
