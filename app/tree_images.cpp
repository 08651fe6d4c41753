/*
 * Builds the project tree's small pictures and looks up desktop icons for files. picture() runs a
 * drawing lambda on a white, antialiased 16x16 image and wraps the result in an icon; disks,
 * document, chip and diamond are drawings with a few parameters. TImageList's constructor stores
 * nine such icons in a fixed order, Add appends further icons, and icon() returns one by index.
 */
#include "app/tree_images.h"

#include <QMimeDatabase>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "app/project_tree_rules.h"

namespace TD::Lithoscan {

namespace {

// Every picture is drawn on a white 16x16 ground, as the list's background.
template <class Draw>
QIcon picture(Draw draw)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    draw(painter);
    // Ends painting before the image is turned into a pixmap, so the pixmap gets the finished
    // drawing.
    painter.end();
    return QIcon(QPixmap::fromImage(image));
}

QIcon disks()
{
    return picture([](QPainter& p) {
        // Draws from the bottom disk (y = 10) up to the top one (y = 2); the ellipses are 5 high
        // but only 4 apart, so each one drawn later covers the top edge of the disk below it.
        for (int i = 2; i >= 0; --i) {
            const int y = 2 + i * 4;
            p.setPen(QColor(40, 60, 110));
            p.setBrush(QColor(110, 150, 220));
            p.drawEllipse(QRectF(1.5, y + 0.5, 13, 5));
        }
    });
}

QIcon document(bool arrows)
{
    return picture([arrows](QPainter& p) {
        p.setPen(QColor(90, 90, 90));
        p.setBrush(Qt::white);
        QPainterPath page;
        // Half-pixel coordinates put the 1-pixel outline on pixel centres, which keeps it sharp
        // under antialiasing; the cut from (10.5, 0.5) to (13.5, 3.5) forms the page's folded
        // corner.
        page.moveTo(3.5, 0.5);
        page.lineTo(10.5, 0.5);
        page.lineTo(13.5, 3.5);
        page.lineTo(13.5, 15.5);
        page.lineTo(3.5, 15.5);
        page.closeSubpath();
        p.drawPath(page);
        if (arrows) {
            p.setPen(QPen(QColor(20, 150, 40), 1.5));
            p.drawLine(QPointF(5, 7), QPointF(11, 7));
            p.drawLine(QPointF(9, 5), QPointF(11, 7));
            p.drawLine(QPointF(5, 11), QPointF(11, 11));
            p.drawLine(QPointF(7, 9), QPointF(5, 11));
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(120, 180, 240));
            p.drawRect(QRectF(5, 6, 7, 5));
            p.setBrush(QColor(60, 150, 60));
            QPolygonF hill{QPointF(5, 11), QPointF(8, 8), QPointF(12, 11)};
            p.drawPolygon(hill);
        }
    });
}

QIcon chip(QColor body, QColor pins, bool cross)
{
    return picture([=](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(pins);
        for (int i = 0; i < 4; ++i) {
            // Places four pins at x = 4, 6.5, 9 and 11.5 on the top and bottom edges; the body
            // drawn afterwards covers their inner ends.
            p.drawRect(QRectF(4 + i * 2.5, 0.5, 1.5, 3));
            p.drawRect(QRectF(4 + i * 2.5, 12.5, 1.5, 3));
        }
        p.setBrush(body);
        p.drawRoundedRect(QRectF(2, 3, 12, 10), 1.5, 1.5);
        if (cross) {
            // The cross is drawn last, so it lies over the chip's body.
            p.setPen(QPen(QColor(220, 20, 20), 2.2, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(4, 5), QPointF(12, 11));
            p.drawLine(QPointF(12, 5), QPointF(4, 11));
        }
    });
}

QIcon diamond(QColor fill)
{
    return picture([fill](QPainter& p) {
        p.setPen(fill.darker(160));
        p.setBrush(fill);
        QPolygonF shape{QPointF(8, 1.5), QPointF(14.5, 8), QPointF(8, 14.5), QPointF(1.5, 8)};
        p.drawPolygon(shape);
    });
}

} // namespace

TImageList::TImageList()
{
    // Each entry's position is its index, as the trailing names mark, so inserting or reordering
    // entries shifts every later index.
    icons_ = {
        disks(),                                                  // image_project
        document(false),                                          // image_document
        chip(QColor(150, 150, 150), QColor(110, 110, 110), false), // image_layout_unloaded
        document(true),                                           // image_unused
        chip(QColor(20, 20, 20), QColor(240, 200, 0), false),     // image_layout_loaded
        diamond(QColor(220, 40, 40)),                             // image_placed_cell
        chip(QColor(20, 20, 20), QColor(240, 200, 0), true),      // image_layout_failed
        diamond(QColor(225, 225, 235)),                           // image_empty_cell
        diamond(QColor(40, 90, 220)),                             // image_top_cell
    };
}

int TImageList::Add(const QIcon& icon)
{
    // A null icon is not stored, so each index handed out holds a real icon; the first icon added
    // after the nine gets index 9.
    if (icon.isNull())
        return -1;
    icons_.push_back(icon);
    return Count() - 1;
}

QIcon TImageList::icon(int index) const
{
    // An index outside the list, negative included, yields a null icon instead of an out-of-range
    // access.
    if (index < 0 || index >= Count())
        return {};
    return icons_[static_cast<std::size_t>(index)];
}

QIcon desktop_file_icon(const std::string& path)
{
    const QMimeType type = QMimeDatabase().mimeTypeForFile(QString::fromStdString(path));
    QIcon icon = QIcon::fromTheme(type.iconName());
    // Falls back to the type's generic icon; the result can still be null when the theme has
    // neither.
    if (icon.isNull())
        icon = QIcon::fromTheme(type.genericIconName());
    return icon;
}

} // namespace TD::Lithoscan
