/*
 * Draws on a Qt paint device by one of two paths. A QImage in word layout (RGB32/ARGB32) or in
 * plane layout is drawn on through a PixelRaster that raster_for builds and caches while the tools
 * and the image stay the same. Any other device, or an image in another format, gets a QPainter
 * from BeginPaint, styled from the canvas tools. The bitmap calls clip and combine pixel words
 * themselves in 64-bit arithmetic. Text always goes through a painter, and on an image a painter
 * begun for text ends with the call.
 */
#include "platform/gui/device_canvas.h"

#include <QFontMetrics>
#include <algorithm>
#include <vector>

#include "platform/gui/bitmap.h"
#include "platform/gui/pixel_plane.h"
#include "platform/gui/pixel_raster.h"

namespace TD::platform {

// Packs a colour as an opaque 0xAARRGGBB word after ColorToRGB: red 0x12, green 0x34 and blue 0x56
// become 0xFF123456.
std::uint32_t to_pixel(TColor color)
{
    const TColor plain = ColorToRGB(color);
    return 0xFF000000u | GetRValue(plain) << 16 | GetGValue(plain) << 8 | GetBValue(plain);
}

TColor from_pixel(std::uint32_t pixel)
{
    // The inverse of to_pixel. It ignores the top byte, so a word read back compares by colour
    // only.
    return RGB(pixel >> 16 & 0xFF, pixel >> 8 & 0xFF, pixel & 0xFF);
}

namespace {

PixelSurface surface_of(QImage& image)
{
    // The stride counts 32-bit words, not bytes, so pixel (x, y) is bits[y * stride + x].
    // Non-const bits() detaches a shared image first.
    return {reinterpret_cast<PixelWord*>(image.bits()), static_cast<int>(image.bytesPerLine() / 4),
            image.width(), image.height()};
}

bool is_rgb32(const QImage& image)
{
    // ARGB32 is accepted alongside RGB32 because both keep one 32-bit word per pixel in the same
    // layout.
    return !image.isNull() && (image.format() == QImage::Format_RGB32 ||
                               image.format() == QImage::Format_ARGB32);
}

// The tools of `canvas` as words for the raster.
PixelRaster tools_raster(const TCanvas& canvas, PixelSurface surface)
{
    PixelRaster raster(surface);
    raster.mode = canvas.Pen.Mode;
    raster.pen = {to_pixel(canvas.Pen.Color), canvas.Pen.Style, canvas.Pen.Width};
    raster.brush.clear = canvas.Brush.Style == bsClear;
    raster.brush.color = to_pixel(canvas.Brush.Color);
    // The brush picture becomes a tile read straight from its words only when it is in word
    // layout; otherwise the raster is given no pattern.
    if (const TBitmap* pattern = canvas.Brush.Bitmap; pattern && is_rgb32(pattern->Image())) {
        const QImage& tile = pattern->Image();
        raster.brush.pattern = reinterpret_cast<const PixelWord*>(tile.constBits());
        raster.brush.pattern_stride = static_cast<int>(tile.bytesPerLine() / 4);
        raster.brush.pattern_width = tile.width();
        raster.brush.pattern_height = tile.height();
    }
    return raster;
}

QColor qcolor(TColor color)
{
    return QColor::fromRgb(to_pixel(color));
}

// The Qt font of `font`: Height < 0 is the character height, > 0 the cell
// height. Antialiasing is off so that text pixels carry the font colour
// exactly (the layer bitmaps are combined bit by bit).
QFont qfont(const TFont& font)
{
    QFont result(QString::fromStdString(font.Name));
    result.setStyleStrategy(QFont::NoAntialias);
    result.setBold(font.Style & fsBold);
    result.setItalic(font.Style & fsItalic);
    result.setUnderline(font.Style & fsUnderline);
    result.setStrikeOut(font.Style & fsStrikeOut);
    // Height 0 picks an 11-pixel character height. A positive height is the whole cell and is
    // scaled once by height / cell, never below 1. Example: height 20 with a 24-pixel cell gives
    // 20 * 20 / 24 = 16.
    const int height = font.Height == 0 ? -11 : font.Height;
    if (height < 0) {
        result.setPixelSize(-height);
    } else {
        result.setPixelSize(height);
        const int cell = QFontMetrics(result).height();
        if (cell > 0 && cell != height)
            result.setPixelSize(std::max(1, height * height / cell));
    }
    return result;
}

} // namespace

PixelRaster TDeviceCanvas::raster_for(QImage& image)
{
    const bool plane = is_plane(image);
    // Writable bits on every call, as for words: a picture shared since
    // the last call is copied before it is drawn on.
    auto* bits = reinterpret_cast<PixelWord*>(image.bits());
    // A plane's stride is kept in bytes, a word image's in words.
    const int stride = static_cast<int>(plane ? image.bytesPerLine() : image.bytesPerLine() / 4);
    const TBitmap* pattern = Brush.Bitmap;
    // Everything the built raster depends on: bits, size, pen and brush settings, the pattern
    // bitmap with its cacheKey (so an edited pattern counts as new), and a plane's colour table.
    RasterSource source{bits, stride, image.width(), image.height(), Pen.Mode, Pen.Color,
                        Brush.Color, Pen.Style, Pen.Width, Brush.Style, pattern,
                        pattern ? pattern->Image().cacheKey() : 0, plane ? image.colorTable() : QList<QRgb>{}};
    // An equal source means the cached raster still describes this image and these tools, so it is
    // reused. Any change to tools, pattern, size or bits rebuilds it.
    if (raster_ && source == raster_source_)
        return *raster_;
    if (plane) {
        // The tools are first built over an empty surface, since plan_raster needs only their
        // colours to decide whether the plane can keep them.
        PixelRaster tools = tools_raster(*this, PixelSurface{});
        if (!plane_maps_)
            plane_maps_ = std::make_unique<PlaneMaps>();
        if (plan_raster(image, tools, *plane_maps_)) {
            // Planned: the table may have grown; the pixels are written
            // from here on, so the image is made the bits' only holder.
            PixelSurface surface{nullptr, static_cast<int>(image.bytesPerLine()), image.width(), image.height(),
                                 image.bits(), plane_maps_.get()};
            tools = tools_raster(*this, surface);
            source.bits = reinterpret_cast<PixelWord*>(surface.indices);
            source.plane_table = image.colorTable();
            raster_ = tools;
            raster_source_ = source;
            return *raster_;
        }
        // More words than a plane holds: go on in words.
        promote_plane(image);
    }
    // Word path, reached directly or after promotion. The plane table is cleared so the cache key
    // describes a word image.
    const PixelSurface surface = surface_of(image);
    source.bits = surface.bits;
    source.stride = surface.stride;
    source.plane_table = {};
    raster_ = tools_raster(*this, surface);
    raster_source_ = source;
    return *raster_;
}

QImage* TDeviceCanvas::image() const
{
    // devType guarantees the device is a QImage. Images in other formats return null too, and
    // every drawing call then takes the painter path.
    if (!device_ || device_->devType() != QInternal::Image)
        return nullptr;
    QImage* image = static_cast<QImage*>(device_);
    return is_rgb32(*image) || is_plane(*image) ? image : nullptr;
}

QImage* TDeviceCanvas::word_image()
{
    // For calls that read and write words directly: a plane is promoted first, so later code may
    // index 32-bit words.
    QImage* target = image();
    if (target)
        promote_plane(*target);
    return target;
}

TRect TDeviceCanvas::ClipRect() const
{
    // No device gives an empty area.
    if (!device_)
        return {};
    return {0, 0, device_->width(), device_->height()};
}

bool TDeviceCanvas::BeginPaint()
{
    // Already painting: the running painter is reused.
    if (painter_)
        return true;
    // Qt paints no plane: it becomes an RGB32 image of the same pixels.
    if (QImage* target = image())
        promote_plane(*target);
    // A device without an engine (a null image) cannot be painted; asking
    // QPainter::begin would only print a warning.
    if (!device_ || !device_->paintEngine())
        return false;
    auto painter = std::make_unique<QPainter>();
    // painter_ is set only after begin() succeeds, so a non-null painter_ is always an active one.
    if (!painter->begin(device_))
        return false;
    painter_ = std::move(painter);
    return true;
}

void TDeviceCanvas::EndPaint()
{
    // Safe to call repeatedly: with no painter it does nothing.
    if (painter_) {
        painter_->end();
        painter_.reset();
    }
}

void TDeviceCanvas::SetDevice(QPaintDevice* device)
{
    // Ended first, since a painter running on the previous device would otherwise keep drawing
    // there.
    EndPaint();
    device_ = device;
}

namespace {

// Sets the painter's pen and brush from the canvas tools (devices without
// pixel words: printers and PDF files).
void style_painter(QPainter& painter, const TCanvas& canvas)
{
    if (canvas.Pen.Style == psClear) {
        painter.setPen(Qt::NoPen);
    } else {
        QPen pen(qcolor(canvas.Pen.Color));
        // Zero-width pens draw one pixel wide; any style other than dot or dash is drawn solid.
        pen.setWidth(std::max(canvas.Pen.Width, 1));
        pen.setStyle(canvas.Pen.Style == psDot ? Qt::DotLine
                     : canvas.Pen.Style == psDash ? Qt::DashLine
                                                  : Qt::SolidLine);
        painter.setPen(pen);
    }
    if (canvas.Brush.Style == bsClear)
        painter.setBrush(Qt::NoBrush);
    else if (canvas.Brush.Bitmap && !canvas.Brush.Bitmap->Image().isNull())
        painter.setBrush(QBrush(canvas.Brush.Bitmap->Image()));
    else
        painter.setBrush(qcolor(canvas.Brush.Color));
}

} // namespace

void TDeviceCanvas::LineTo(int x, int y)
{
    if (QImage* target = image()) {
        PixelRaster raster = raster_for(*target);
        long long phase = 0;
        raster.line(PenPos.x, PenPos.y, x, y, phase);
    } else if (BeginPaint()) {
        style_painter(*painter_, *this);
        painter_->drawLine(PenPos.x, PenPos.y, x, y);
    }
    // The pen moves to the end point on both paths, even when no painter could be started.
    PenPos = {x, y};
}

void TDeviceCanvas::Polyline(std::span<const TPoint> points)
{
    if (QImage* target = image()) {
        raster_for(*target).polyline(points);
    } else if (BeginPaint() && points.size() > 1) {
        style_painter(*painter_, *this);
        for (std::size_t i = 1; i < points.size(); ++i)
            painter_->drawLine(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
    }
}

void TDeviceCanvas::Polygons(std::span<const TPoint> points, std::span<const std::size_t> counts)
{
    // One raster for all of them, as for rectangles.
    if (QImage* target = image()) {
        PixelRaster raster = raster_for(*target);
        // A scratch buffer reused across calls; each thread has its own, so canvases drawn on by
        // different threads never share it.
        thread_local std::vector<double> crossings;
        std::size_t first = 0;
        for (const std::size_t n : counts) {
            raster.polygon(points.subspan(first, n), crossings);
            first += n;
        }
    } else {
        TCanvas::Polygons(points, counts);
    }
}

void TDeviceCanvas::Polygon(std::span<const TPoint> points)
{
    if (QImage* target = image()) {
        thread_local std::vector<double> crossings;
        raster_for(*target).polygon(points, crossings);
    } else if (BeginPaint() && !points.empty()) {
        style_painter(*painter_, *this);
        QPolygon polygon;
        for (const TPoint& point : points)
            polygon << QPoint(point.x, point.y);
        // Odd-even fill matches the even-odd rule of the word path.
        painter_->drawPolygon(polygon, Qt::OddEvenFill);
    }
}

void TDeviceCanvas::Rectangle(int left, int top, int right, int bottom)
{
    if (QImage* target = image()) {
        raster_for(*target).rectangle(left, top, right, bottom);
    } else if (BeginPaint()) {
        style_painter(*painter_, *this);
        // QRect's corners are inclusive: Rectangle(0, 0, 10, 5) becomes (0, 0)-(9, 4), which is 10
        // x 5 pixels.
        painter_->drawRect(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
    }
}

void TDeviceCanvas::Rectangles(std::span<const TRect> rects)
{
    // One raster for all of them: the tools do not change between them.
    if (QImage* target = image()) {
        PixelRaster raster = raster_for(*target);
        for (const TRect& r : rects)
            raster.rectangle(r.Left, r.Top, r.Right, r.Bottom);
    } else {
        TCanvas::Rectangles(rects);
    }
}

void TDeviceCanvas::RoundRect(int left, int top, int right, int bottom, int width, int height)
{
    if (QImage* target = image()) {
        raster_for(*target).rounded_rectangle(left, top, right, bottom, width, height);
    } else if (BeginPaint()) {
        style_painter(*painter_, *this);
        // Qt takes corner radii, half the corner ellipse sizes.
        painter_->drawRoundedRect(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)), width / 2.0,
                                  height / 2.0);
    }
}

void TDeviceCanvas::Ellipse(int left, int top, int right, int bottom)
{
    if (QImage* target = image()) {
        // An ellipse is a rounded rectangle whose corner ellipses span the whole box. The sizes
        // are computed in 64 bits because right - left can exceed int for coordinates far apart.
        const long long width = static_cast<long long>(right) - left;
        const long long height = static_cast<long long>(bottom) - top;
        raster_for(*target).rounded_rectangle(left, top, right, bottom, width, height);
    } else if (BeginPaint()) {
        style_painter(*painter_, *this);
        painter_->drawEllipse(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
    }
}

void TDeviceCanvas::FillRect(const TRect& rect)
{
    if (QImage* target = image()) {
        raster_for(*target).fill_rect(rect.Left, rect.Top, rect.Right, rect.Bottom);
    } else if (BeginPaint() && Brush.Style != bsClear && rect.Right > rect.Left && rect.Bottom > rect.Top) {
        style_painter(*painter_, *this);
        painter_->fillRect(QRect(rect.Left, rect.Top, rect.Width(), rect.Height()), painter_->brush());
    }
}

void TDeviceCanvas::FrameRect(const TRect& rect)
{
    if (QImage* target = image()) {
        raster_for(*target).frame_rect(rect.Left, rect.Top, rect.Right, rect.Bottom);
    } else if (BeginPaint() && rect.Right > rect.Left && rect.Bottom > rect.Top) {
        painter_->setPen(qcolor(Brush.Color));
        painter_->setBrush(Qt::NoBrush);
        // The pen takes the brush colour. The size is reduced by one because a one-pixel outline
        // of QRect(l, t, w - 1, h - 1) covers exactly w x h pixels.
        painter_->drawRect(QRect(rect.Left, rect.Top, rect.Width() - 1, rect.Height() - 1));
    }
}

TColor TDeviceCanvas::Pixel(int x, int y) const
{
    const QImage* target = image();
    // Outside the image, or on a device that is not a word or plane image, the answer is clBlack.
    if (!target || x < 0 || y < 0 || x >= target->width() || y >= target->height())
        return clBlack;
    if (is_plane(*target))
        return from_pixel(target->color(target->constScanLine(y)[x]));
    return from_pixel(reinterpret_cast<const PixelWord*>(target->constScanLine(y))[x]);
}

void TDeviceCanvas::SetPixel(int x, int y, TColor color)
{
    QImage* target = image();
    if (!target || x < 0 || y < 0 || x >= target->width() || y >= target->height())
        return;
    // The plane becomes words before a word is written into it.
    promote_plane(*target);
    reinterpret_cast<PixelWord*>(target->scanLine(y))[x] = to_pixel(color);
}

const QFont& TDeviceCanvas::qt_font()
{
    // The Qt font is rebuilt only when Font differs from the last one made; font_made_ covers the
    // first call.
    if (!font_made_ || !(made_font_ == Font)) {
        qt_font_ = qfont(Font);
        made_font_ = Font;
        font_made_ = true;
    }
    return qt_font_;
}

TSize TDeviceCanvas::TextExtent(const std::string& text)
{
    const QFontMetrics metrics(qt_font());
    // The same height (ascent + descent) that TextRect uses for the text box.
    return {metrics.horizontalAdvance(QString::fromStdString(text)), metrics.ascent() + metrics.descent()};
}

void TDeviceCanvas::TextOut(int x, int y, const std::string& text)
{
    // TextOut is TextRect clipped to the whole canvas.
    TextRect(ClipRect(), x, y, text);
}

void TDeviceCanvas::TextRect(const TRect& clip, int x, int y, const std::string& text)
{
    // On an image a painter begun here ends with the call: pixel-word calls
    // that follow may detach the image from under a painter left running.
    // Other devices keep theirs (ending a printer's painter ends the job).
    const bool own_painter = !painter_ && image();
    if (text.empty() || !BeginPaint())
        return;
    // Ends a painter begun here on every return after BeginPaint, including the early return below
    // and exceptions.
    struct EndOwnPainter {
        TDeviceCanvas* canvas;
        bool own;
        ~EndOwnPainter()
        {
            if (own)
                canvas->EndPaint();
        }
    } end_own{this, own_painter};
    const QFont& font = qt_font();
    const QFontMetrics metrics(font);
    const QString string = QString::fromStdString(text);
    // Texts far outside draw nothing; Qt's coordinates are not meant for
    // millions of pixels.
    const TRect area = ClipRect();
    // 64-bit so that x + width cannot overflow for coordinates near the int limits.
    const long long width = metrics.horizontalAdvance(string);
    const long long height = metrics.ascent() + metrics.descent();
    // Example: on a 100 x 100 canvas, text 30 wide at x = -50 ends at -20 < 0 and is skipped; at x
    // = -20 it is drawn and clipped.
    if (x + width < area.Left || x > area.Right || y + height < area.Top || y > area.Bottom)
        return;
    QPainter& painter = *painter_;
    painter.save();
    painter.setClipRect(QRect(clip.Left, clip.Top, clip.Width(), clip.Height()));
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setFont(font);
    // The opaque background fills the text box with the brush colour before the glyphs go on.
    if (BkMode == OPAQUE && Brush.Style != bsClear)
        painter.fillRect(QRect(x, y, static_cast<int>(width), static_cast<int>(height)), qcolor(Brush.Color));
    painter.setPen(qcolor(Font.Color));
    // drawText takes the baseline; adding the ascent puts the cell's top edge at y.
    painter.drawText(x, y + metrics.ascent(), string);
    painter.restore();
}

void TDeviceCanvas::Draw(int x, int y, const TBitmap& bitmap)
{
    // A plane is read as words; the bitmap itself is left as it is.
    const QImage picture = is_plane(bitmap.Image()) ? plane_to_rgb32(bitmap.Image()) : bitmap.Image();
    if (picture.isNull())
        return;
    if (!bitmap.Transparent) {
        // The bitmap, not the converted picture, is handed over: BitBlt reads planes itself.
        BitBlt(x, y, picture.width(), picture.height(), bitmap, 0, 0, CopyMode);
        return;
    }
    // Transparent pictures are copied pixel by pixel without their
    // transparent colour (the bottom-left pixel in the automatic mode).
    const PixelWord key = bitmap.TransparentMode == TTransparentMode::tmAuto
                              ? reinterpret_cast<const PixelWord*>(picture.constScanLine(picture.height() - 1))[0] | 0xFF000000
                              : to_pixel(bitmap.TransparentColor);
    if (QImage* target = word_image()) {
        // The picture's box clipped to the canvas in 64 bits; an empty range draws nothing.
        const long long x0 = std::max<long long>(x, 0), x1 = std::min<long long>(static_cast<long long>(x) + picture.width(), target->width());
        const long long y0 = std::max<long long>(y, 0), y1 = std::min<long long>(static_cast<long long>(y) + picture.height(), target->height());
        for (long long row = y0; row < y1; ++row) {
            const PixelWord* from = reinterpret_cast<const PixelWord*>(picture.constScanLine(static_cast<int>(row - y)));
            PixelWord* to = reinterpret_cast<PixelWord*>(target->scanLine(static_cast<int>(row)));
            for (long long column = x0; column < x1; ++column) {
                const PixelWord word = from[column - x] | 0xFF000000;
                if (word != key)
                    to[column] = word;
            }
        }
    } else if (BeginPaint()) {
        // On a painter, pixels of the transparent colour get alpha 0 and are skipped by drawImage.
        QImage masked = picture.convertToFormat(QImage::Format_ARGB32);
        for (int row = 0; row < masked.height(); ++row) {
            auto* words = reinterpret_cast<PixelWord*>(masked.scanLine(row));
            for (int column = 0; column < masked.width(); ++column)
                if ((words[column] | 0xFF000000) == key)
                    words[column] = 0;
        }
        painter_->drawImage(x, y, masked);
    }
}

void TDeviceCanvas::BitBlt(int x, int y, int width, int height, const TBitmap& source, int sx, int sy,
                           TCopyMode rop)
{
    // A QImage handle to the same pixels; the conversions below give it its own copy.
    QImage picture = source.Image();
    // A plane's rows are turned into words one at a time below.
    const bool plane = is_plane(picture);
    if (picture.format() != QImage::Format_RGB32 && !picture.isNull() && !plane)
        picture = picture.convertToFormat(QImage::Format_RGB32);
    QImage* target = word_image();
    if (!target) {
        if (plane)
            picture = plane_to_rgb32(picture);
        if (BeginPaint() && !picture.isNull())
            painter_->drawImage(QPoint(x, y), picture, QRect(sx, sy, width, height));
        return;
    }
    // Clip the block to the source picture and to the canvas, in 64 bits.
    long long dx0 = x, dy0 = y, sx0 = sx, sy0 = sy, w = width, h = height;
    // Set when the raster operation's result depends on the source. When it does not, the source
    // is never read, and even a null picture may be used.
    const bool uses_source = ((rop >> 2 ^ rop) & 0x330000) != 0;
    if (uses_source) {
        if (picture.isNull())
            return;
        // Example: sx = -3 with x = 10 and width 20 becomes sx0 = 0, dx0 = 13, w = 17, so only
        // pixels that exist in the source are read.
        if (sx0 < 0) { dx0 -= sx0; w += sx0; sx0 = 0; }
        if (sy0 < 0) { dy0 -= sy0; h += sy0; sy0 = 0; }
        w = std::min(w, picture.width() - sx0);
        h = std::min(h, picture.height() - sy0);
    }
    // Clipping at the canvas edge shifts the source start by the same amount, keeping the two
    // blocks aligned.
    if (dx0 < 0) { sx0 -= dx0; w += dx0; dx0 = 0; }
    if (dy0 < 0) { sy0 -= dy0; h += dy0; dy0 = 0; }
    w = std::min(w, target->width() - dx0);
    h = std::min(h, target->height() - dy0);
    if (w <= 0 || h <= 0)
        return;
    // A picture drawn onto itself is read from a copy.
    if (uses_source && picture.constBits() == target->constBits())
        picture = picture.copy();
    const PixelWord pattern = to_pixel(Brush.Color);
    // Zero words when the operation reads no source; a plane's row in words.
    std::vector<PixelWord> row_words;
    // rop_row always receives a row pointer: zeros when no source is read, or a plane row
    // converted to words.
    if (!uses_source || plane)
        row_words.assign(static_cast<std::size_t>(w), 0);
    // Maps each plane index to its word once, rather than once per pixel.
    const auto plane_table = plane ? plane_words(picture) : std::array<PixelWord, plane_colours>{};
    for (long long row = 0; row < h; ++row) {
        if (uses_source && plane) {
            const uchar* indices = picture.constScanLine(static_cast<int>(sy0 + row)) + sx0;
            for (long long i = 0; i < w; ++i)
                row_words[static_cast<std::size_t>(i)] = plane_table[indices[i]];
        }
        const PixelWord* from = uses_source && !plane
            ? reinterpret_cast<const PixelWord*>(picture.constScanLine(static_cast<int>(sy0 + row))) + sx0
            : row_words.data();
        PixelWord* to = reinterpret_cast<PixelWord*>(target->scanLine(static_cast<int>(dy0 + row))) + dx0;
        // Combines one clipped row, with the brush colour as the pattern.
        rop_row(rop, from, to, static_cast<int>(w), pattern);
    }
}

void TDeviceCanvas::StretchDraw(const TRect& rect, const TBitmap& bitmap)
{
    QImage picture = bitmap.Image();
    // An empty or inverted rectangle, or a picture without pixels, draws nothing.
    if (picture.isNull() || rect.Width() <= 0 || rect.Height() <= 0)
        return;
    if (is_plane(picture))
        picture = plane_to_rgb32(picture);
    else if (picture.format() != QImage::Format_RGB32)
        picture = picture.convertToFormat(QImage::Format_RGB32);
    if (picture.isNull())
        return;
    QImage* target = word_image();
    if (!target) {
        if (BeginPaint())
            painter_->drawImage(QRect(rect.Left, rect.Top, rect.Width(), rect.Height()), picture);
        return;
    }
    // Stretching a picture onto itself reads from a copy, since rows already written would
    // otherwise be sampled again.
    if (picture.constBits() == target->constBits())
        picture = picture.copy();
    // Full, unclipped sizes, so the pixel mapping stays the same however much of the rectangle is
    // clipped.
    const long long dw = static_cast<long long>(rect.Right) - rect.Left;
    const long long dh = static_cast<long long>(rect.Bottom) - rect.Top;
    const long long x0 = std::max<long long>(rect.Left, 0), x1 = std::min<long long>(rect.Right, target->width());
    const long long y0 = std::max<long long>(rect.Top, 0), y1 = std::min<long long>(rect.Bottom, target->height());
    if (x0 >= x1 || y0 >= y1)
        return;
    std::vector<PixelWord> row_words(static_cast<std::size_t>(x1 - x0));
    const PixelWord pattern = to_pixel(Brush.Color);
    for (long long y = y0; y < y1; ++y) {
        // Nearest pixel by integer division: a 5-pixel-wide picture over a 10-wide rect maps
        // column 7 to 7 * 5 / 10 = 3.
        const int source_row = static_cast<int>((y - rect.Top) * picture.height() / dh);
        const PixelWord* from = reinterpret_cast<const PixelWord*>(picture.constScanLine(source_row));
        for (long long x = x0; x < x1; ++x)
            row_words[static_cast<std::size_t>(x - x0)] = from[(x - rect.Left) * picture.width() / dw];
        rop_row(CopyMode, row_words.data(), reinterpret_cast<PixelWord*>(target->scanLine(static_cast<int>(y))) + x0,
                static_cast<int>(x1 - x0), pattern);
    }
}

void TDeviceCanvas::DrawAlpha(int x, int y, const TBitmap& bitmap, int alpha)
{
    const QImage picture = is_plane(bitmap.Image()) ? plane_to_rgb32(bitmap.Image()) : bitmap.Image();
    if (picture.isNull())
        return;
    // Out-of-range opacities are clamped: -5 acts as 0, 300 as 255.
    alpha = std::clamp(alpha, 0, 255);
    QImage* target = word_image();
    if (!target) {
        if (BeginPaint()) {
            painter_->save();
            // On a painter, Qt's opacity does the blending.
            painter_->setOpacity(alpha / 255.0);
            painter_->drawImage(x, y, picture);
            painter_->restore();
        }
        return;
    }
    const long long x0 = std::max<long long>(x, 0), x1 = std::min<long long>(static_cast<long long>(x) + picture.width(), target->width());
    const long long y0 = std::max<long long>(y, 0), y1 = std::min<long long>(static_cast<long long>(y) + picture.height(), target->height());
    // Rounded blend per channel: source 200 over 100 at alpha 128 gives (200 * 128 + 100 * 127 +
    // 127) / 255 = 150.
    const unsigned a = static_cast<unsigned>(alpha), keep = 255 - a;
    for (long long row = y0; row < y1; ++row) {
        const PixelWord* from = reinterpret_cast<const PixelWord*>(picture.constScanLine(static_cast<int>(row - y)));
        PixelWord* to = reinterpret_cast<PixelWord*>(target->scanLine(static_cast<int>(row)));
        for (long long column = x0; column < x1; ++column) {
            const PixelWord s = from[column - x], d = to[column];
            // The result is always opaque, whatever the top bytes of either pixel held.
            PixelWord blended = 0xFF000000;
            for (int shift = 0; shift < 24; shift += 8) {
                const unsigned channel = ((s >> shift & 0xFF) * a + (d >> shift & 0xFF) * keep + 127) / 255;
                blended |= channel << shift;
            }
            to[column] = blended;
        }
    }
}

} // namespace TD::platform
