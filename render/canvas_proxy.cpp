#include "render/canvas_proxy.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QPoint>
#include <QRect>
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "app/project/cell_params.h"
#include "app/project/layer_params.h"
#include "model/walk_geometry.h"
#include "platform/gui/bitmap.h"
#include "platform/message_box.h"
#include "util/clip.h"

namespace TD::Lithoscan {

namespace {

// 0x00BBGGRR.
QColor colour_of(std::uint32_t c)
{
    return QColor(static_cast<int>(c & 0xff), static_cast<int>((c >> 8) & 0xff), static_cast<int>((c >> 16) & 0xff));
}

// The painter of the canvas, started on first use; null for a canvas
// without pixels (nothing to draw on).
QPainter* painter_of(platform::TCanvas* canvas)
{
    if (!canvas || !canvas->BeginPaint())
        return nullptr;
    return canvas->Painter();
}

// The area of the device plus a margin: pixel coordinates far outside it
// are clipped before they reach the rasteriser, which works in fixed point.
util::Rect<int> device_margin(platform::TCanvas* canvas)
{
    constexpr int margin = 4;
    const QPaintDevice* d = canvas ? canvas->Device() : nullptr;
    const int w = d ? d->width() : 0, h = d ? d->height() : 0;
    return {-margin, -margin, w + margin, h + margin};
}

int clamp_to(int v, int lo, int hi) { return std::min(std::max(v, lo), hi); }

// The font of a font setting on the painter: face, style and the height in
// pixels (a negative setting asks for that character height).
QFont font_of(const FontSet& f)
{
    QFont font(QString::fromStdString(f.face));
    font.setPixelSize(std::max(1, std::abs(f.height)));
    font.setBold(f.style & fsBold);
    font.setItalic(f.style & fsItalic);
    font.setUnderline(f.style & fsUnderline);
    font.setStrikeOut(f.style & fsStrikeOut);
    return font;
}

void show_internal_error(int code)
{
    platform::message_box("Internal Error: " + std::to_string(code), "Error", platform::MessageIcon::error,
                          platform::MessageButtons::ok);
}

// GDI's pattern brushes, approximated per style while the program has no
// pattern pictures of its own: a hatch or dot pattern in the layer colour.
Qt::BrushStyle pattern_style(std::uint32_t style)
{
    static const Qt::BrushStyle styles[] = {Qt::BDiagPattern, Qt::FDiagPattern, Qt::DiagCrossPattern,
                                            Qt::Dense5Pattern, Qt::HorPattern,   Qt::VerPattern,
                                            Qt::CrossPattern,  Qt::Dense6Pattern, Qt::Dense4Pattern};
    return styles[style % (sizeof styles / sizeof styles[0])];
}

} // namespace

CanvasProxy::CanvasProxy(platform::TCanvas* canvas, const CellParams&, const LayerParams& layer,
                         const CanvasTransform& view, int fill_mode)
    : canvas_(canvas), view_(view), names_(false), frames_(true), texts_(false), fill_mode_(fill_mode)
{
    util::Lock<util::SimpleMutex> lock(mutex_);
    try {
        QPainter* p = painter_of(canvas_);
        if (!p)
            return;
        const QColor colour = colour_of(layer.colour);
        QPen pen(colour);
        pen.setWidth(0);
        pen.setStyle(Qt::SolidLine);
        p->setPen(pen);
        p->setBackgroundMode(Qt::TransparentMode);
        if (fill_mode_ == outline_fill)
            p->setBrush(Qt::NoBrush);
        else if (fill_mode_ == solid_fill)
            p->setBrush(QBrush(colour, Qt::SolidPattern));
        else
            p->setBrush(QBrush(colour, pattern_style(layer.style)));
    } catch (...) {
        show_internal_error(63);
    }
}

CanvasProxy::CanvasProxy(platform::TCanvas* canvas, const CellParams& cell, const LayerParams& layer,
                         const CanvasTransform& view, bool print)
    : canvas_(canvas), view_(view), names_(false), frames_(false), texts_(cell.ShowTexts), fill_mode_(0)
{
    util::Lock<util::SimpleMutex> lock(mutex_);
    try {
        QPainter* p = painter_of(canvas_);
        if (!p)
            return;
        // Measured in the canvas's font as handed in, before the text font.
        text_offset_ = QFontMetrics(p->font()).height() / 2;
        p->setFont(font_of(print ? cell.PrintFont : cell.TextFont));
        p->setBrush(Qt::NoBrush);
        QPen pen(colour_of(layer.colour));
        pen.setWidth(0);
        p->setPen(pen);
        p->setBackgroundMode(Qt::TransparentMode);
    } catch (...) {
        show_internal_error(97);
    }
}

CanvasProxy::CanvasProxy(platform::TCanvas* canvas, const CellParams& cell, const CanvasTransform& view, bool names)
    : canvas_(canvas), view_(view), names_(names && cell.ShowInstName), frames_(cell.ShowInstBox), texts_(false),
      fill_mode_(0)
{
    util::Lock<util::SimpleMutex> lock(mutex_);
    QPainter* p = painter_of(canvas_);
    if (!p)
        return;
    p->setFont(font_of(cell.CellFont));
    QPen pen(colour_of(cell.CellFont.colour));
    pen.setWidth(0);
    pen.setStyle(Qt::DotLine);
    p->setPen(pen);
    p->setBrush(Qt::NoBrush);
    p->setBackgroundMode(Qt::TransparentMode);
}

CanvasProxy::~CanvasProxy()
{
    if (canvas_)
        canvas_->EndPaint();
    delete pattern_;
}

CanvasProxy& CanvasProxy::drawRect(const Rect& r)
{
    PixelRect q = pixel_rect(view_, r);
    const util::Rect<int> m = device_margin(canvas_);
    if (q.right <= m.x0 || q.left >= m.x1 || q.bottom <= m.y0 || q.top >= m.y1)
        return *this;
    // Sides far outside the picture are pulled in to its margin; what shows
    // is the same.
    q.left = clamp_to(q.left, m.x0, m.x1);
    q.right = clamp_to(q.right, m.x0, m.x1);
    q.top = clamp_to(q.top, m.y0, m.y1);
    q.bottom = clamp_to(q.bottom, m.y0, m.y1);
    util::Lock<util::SimpleMutex> lock(mutex_);
    if (QPainter* p = painter_of(canvas_))
        // Right and bottom exclusive: the pen covers left..right-1.
        p->drawRect(QRect(q.left, q.top, q.right - q.left - 1, q.bottom - q.top - 1));
    return *this;
}

CanvasProxy& CanvasProxy::drawPolygon(const Poly& poly)
{
    if (poly.size() == 4) {
        const Point &a = poly[0], &b = poly[1], &c = poly[2], &d = poly[3];
        if (a.x == d.x && a.y == b.y && b.x == c.x && c.y == d.y)
            return drawRect(Rect(a, c, true));
    }
    thread_local std::vector<util::Point<int>> points;
    points.clear();
    for (const Point& v : poly)
        points.push_back(view_.to_pixel(v));
    draw_points(points);
    return *this;
}

CanvasProxy& CanvasProxy::drawPolygon(const util::Polygon<int, 4>& box)
{
    const Point &a = box[0], &b = box[1], &c = box[2], &d = box[3];
    if ((a.x == d.x && a.y == b.y && b.x == c.x && c.y == d.y) || (a.y == d.y && a.x == b.x && b.y == c.y && c.x == d.x))
        return drawRect(Rect(a, c, true));
    thread_local std::vector<util::Point<int>> points;
    points.clear();
    for (const Point& v : box.v)
        points.push_back(view_.to_pixel(v));
    draw_points(points);
    return *this;
}

void CanvasProxy::draw_points(const std::vector<util::Point<int>>& pixels)
{
    if (pixels.empty())
        return;
    const util::Rect<int> m = device_margin(canvas_);
    util::Rect<int> bounds(pixels[0], pixels[0]);
    for (const auto& v : pixels)
        bounds = {std::min(bounds.x0, v.x), std::min(bounds.y0, v.y), std::max(bounds.x1, v.x),
                  std::max(bounds.y1, v.y)};
    if (bounds.x1 < m.x0 || bounds.x0 > m.x1 || bounds.y1 < m.y0 || bounds.y0 > m.y1)
        return;
    thread_local QPolygon q;
    q.clear();
    const bool inside = bounds.x0 >= m.x0 && bounds.x1 <= m.x1 && bounds.y0 >= m.y0 && bounds.y1 <= m.y1;
    if (inside) {
        for (const auto& v : pixels)
            q << QPoint(v.x, v.y);
    } else {
        // Far-out vertices are clipped to the margin first; the added edges
        // run outside the picture.
        util::Polygon<int> whole;
        whole.assign(pixels.begin(), pixels.end());
        const util::Polygon<int> clipped = util::clip_polygon(whole, m);
        for (const auto& v : clipped)
            q << QPoint(v.x, v.y);
    }
    if (q.isEmpty())
        return;
    q << q.front();
    util::Lock<util::SimpleMutex> lock(mutex_);
    QPainter* p = painter_of(canvas_);
    if (!p)
        return;
    if (fill_mode_ != outline_fill)
        p->drawPolygon(q, Qt::OddEvenFill);
    else
        p->drawPolyline(q);
}

CanvasProxy& CanvasProxy::drawText(const TextRef& t)
{
    if (!texts_ || !t.text)
        return *this;
    const util::Point<int> at = view_.to_pixel(t.position);
    const util::Rect<int> m = device_margin(canvas_);
    if (at.y < m.y0 - 1000 || at.y > m.y1 + 1000 || at.x > m.x1 || at.x < m.x0 - 100000)
        return *this;
    util::Lock<util::SimpleMutex> lock(mutex_);
    QPainter* p = painter_of(canvas_);
    if (!p)
        return *this;
    p->drawRect(QRect(at.x - 1, at.y - 1, 1, 1));
    // TextOut places the top-left corner of the text cell.
    p->drawText(QPoint(at.x + 2, at.y - text_offset_ + QFontMetrics(p->font()).ascent()), QString::fromUtf8(t.text));
    return *this;
}

CanvasProxy& CanvasProxy::drawOutline(const Instance<Cell*>& i)
{
    if (!frames_ || !i.cell)
        return *this;
    return frame(moved(i.cell->box(), i.offset), i.cell);
}

CanvasProxy& CanvasProxy::drawOutline(const Instance<Cell*, Transform>& i)
{
    if (!frames_ || !i.cell)
        return *this;
    return frame(moved(transformed_bounds(i.matrix, i.cell->box()), i.offset), i.cell);
}

CanvasProxy& CanvasProxy::frame(const Rect& box, const Cell* cell)
{
    const PixelRect q = pixel_rect(view_, box);
    const util::Rect<int> m = device_margin(canvas_);
    if (q.right <= m.x0 || q.left >= m.x1 || q.bottom <= m.y0 || q.top >= m.y1)
        return *this;
    const int left = clamp_to(q.left, m.x0, m.x1), right = clamp_to(q.right, m.x0, m.x1);
    const int top = clamp_to(q.top, m.y0, m.y1), bottom = clamp_to(q.bottom, m.y0, m.y1);
    {
        util::Lock<util::SimpleMutex> lock(mutex_);
        if (QPainter* p = painter_of(canvas_))
            p->drawRect(QRect(left, top, right - left - 1, bottom - top - 1));
    }
    if (names_ && q.left >= m.x0 - 100000 && q.left <= m.x1 && q.top >= m.y0 - 1000 && q.top <= m.y1) {
        util::Lock<util::SimpleMutex> lock(mutex_);
        if (QPainter* p = painter_of(canvas_))
            p->drawText(QPoint(q.left + 2, q.top + 2 + QFontMetrics(p->font()).ascent()),
                        QString::fromStdString(cell->name));
    }
    return *this;
}

} // namespace TD::Lithoscan
