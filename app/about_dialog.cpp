/*
 * Draws a 200 by 200 picture of a chip on white and registers it under the About picture's number.
 * The dialog then looks that number up again when it is built. The labels and the OK button sit at
 * fixed pixel places. A found picture is shown centred, with its bottom-left pixel's colour made
 * transparent when asked. Each showing centres the box on the main window.
 */
#include "app/about_dialog.h"

#include <QPainter>
#include <QPixmap>

#include "platform/gui/bitmap_resource.h"
#include "platform/gui/centre.h"
#include "util/file_helpers.h"

namespace TD::Lithoscan {

namespace {

// A chip seen from above, on white (the colour made transparent).
QImage about_picture()
{
    // The white ground is the key colour. The bottom-left pixel (0, 199) lies outside every shape
    // drawn below, so it stays white.
    QImage image(200, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 160, 40));
    for (int i = 0; i < 8; ++i) {
        // Pins start at 34, 52, ..., 160. Top and bottom pins are 24 high and reach into the body,
        // which is drawn afterwards and covers their inner ends.
        const int at = 34 + i * 18;
        p.drawRect(at, 14, 8, 24);
        p.drawRect(at, 162, 8, 24);
        p.drawRect(14, at, 24, 8);
        p.drawRect(162, at, 24, 8);
    }
    p.setBrush(QColor(35, 40, 55));
    p.drawRoundedRect(QRectF(34, 34, 132, 132), 10, 10);
    const QColor layers[] = {QColor(230, 70, 70), QColor(60, 140, 230), QColor(80, 190, 90)};
    for (int i = 0; i < 3; ++i) {
        QColor c = layers[i];
        // Alpha 190 lets the overlapping layers show through one another.
        c.setAlpha(190);
        p.setBrush(c);
        // Each layer sits 20 right and 14 down from the one before: (54, 60), (74, 74), (94, 88).
        p.drawRect(QRectF(54 + i * 20, 60 + i * 14, 52, 60));
    }
    return image;
}

} // namespace

void register_program_pictures()
{
    // The dialog finds the picture only by this number, so this must run before an About box with
    // a picture is made.
    platform::register_bitmap_resource(about_picture_resource, about_picture());
}

TAboutDialog::TAboutDialog(QWidget* owner, bool transparent, int picture_resource, const std::string& title,
                           const std::string& program_path)
    : QDialog(owner)
{
    setWindowTitle("About");
    setFixedSize(474, 287);
    Image1 = new QLabel(this);
    Image1->setGeometry(16, 32, 200, 200);
    Image1->setAlignment(Qt::AlignCenter);
    NameLabel = new QLabel(QString::fromStdString(title), this);
    QFont name_font("Tahoma");
    name_font.setPixelSize(32);
    NameLabel->setFont(name_font);
    NameLabel->setGeometry(232, 70, 230, 48);
    VersionLabel = new QLabel(QString::fromStdString("Build: " + util::file_version(program_path)), this);
    VersionLabel->setGeometry(234, 124, 230, 24);
    BitBtn1 = new QPushButton("OK", this);
    BitBtn1->setGeometry(376, 246, 84, 28);
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);

    // A number of 0 or less skips the lookup. A null image also leaves the label empty.
    if (picture_resource > 0) {
        const QImage picture = platform::find_bitmap_resource(picture_resource);
        if (!picture.isNull()) {
            QPixmap pixmap = QPixmap::fromImage(picture);
            if (transparent) {
                // The colour of the bottom-left pixel becomes transparent.
                const QColor key = picture.pixelColor(0, picture.height() - 1);
                // MaskInColor hides every pixel of the key colour.
                pixmap.setMask(pixmap.createMaskFromColor(key, Qt::MaskInColor));
            }
            Image1->setPixmap(pixmap);
        }
    }
}

void TAboutDialog::showEvent(QShowEvent* event)
{
    // The dialog is centred before the base handler runs, so it appears in place.
    platform::centre_on_main_window(*this);
    QDialog::showEvent(event);
}

} // namespace TD::Lithoscan
