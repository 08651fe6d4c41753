// lsgrab [--settle] OUT.png: saves a picture of the X screen named by
// $DISPLAY (scripts/screenshot runs it beside the viewer under Xvfb).
//
// With --settle it first waits, for at most 30 seconds, until something is
// drawn on the screen and two pictures taken 400 ms apart are the same, so
// that the picture shows the program after it has settled. The picture is
// cut to the part of the screen that differs from the background (the
// colour of the bottom-right corner). Exits 0 when saved, 1 when the screen
// did not settle (the last picture is saved all the same), 2 on errors.
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

QImage grab_screen()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32) : QImage();
}

// The smallest rectangle holding every pixel that differs from the
// background; null when there is none.
QRect drawn_area(const QImage& image)
{
    if (image.isNull())
        return {};
    const QRgb background = image.pixel(image.width() - 1, image.height() - 1);
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (row[x] == background)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace

int main(int argc, char** argv)
{
    bool settle = false;
    const char* out = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--settle") == 0)
            settle = true;
        else
            out = argv[i];
    }
    if (!out) {
        std::fprintf(stderr, "usage: lsgrab [--settle] OUT.png\n");
        return 2;
    }
    QGuiApplication application(argc, argv);
    QImage picture = grab_screen();
    bool settled = !settle;
    if (settle) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < limit) {
            QThread::msleep(400);
            QImage next = grab_screen();
            const bool same = next == picture;
            picture = std::move(next);
            if (same && !drawn_area(picture).isNull()) {
                settled = true;
                break;
            }
        }
    }
    const QRect area = drawn_area(picture);
    const QImage cut = area.isNull() ? picture : picture.copy(area);
    if (cut.isNull() || !cut.save(out, "PNG")) {
        std::fprintf(stderr, "lsgrab: cannot save %s\n", out);
        return 2;
    }
    return settled ? 0 : 1;
}
