/*
 * Paints the footer picture as palette indices into an 8-bit indexed image and returns it
 * converted to 32-bit RGB. Registration stores that picture under the footer resource number at
 * most once per process, even with concurrent callers.
 */
#include "layout_window/print_footer.h"

#include <mutex>

#include "platform/gui/bitmap_resource.h"

namespace TD::Lithoscan {

QImage print_footer_picture()
{
    // The 16 colours of the standard palette; the picture uses five.
    enum : int { white = 15, silver = 7, gray = 8, black = 0, navy = 4 };
    QImage picture(32, 32, QImage::Format_Indexed8);
    const QRgb palette[16] = {0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000, 0xFF000080, 0xFF800080,
                              0xFF008080, 0xFFC0C0C0, 0xFF808080, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00,
                              0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF};
    picture.setColorTable(QList<QRgb>(palette, palette + 16));
    picture.fill(white);
    // Fills the half-open box [x0, x1) × [y0, y1) with one palette index.
    auto box = [&](int x0, int y0, int x1, int y1, int colour) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                picture.setPixel(x, y, static_cast<uint>(colour));
    };
    // Eight pins on each side.
    for (int i = 0; i < 8; ++i) {
        // Pins are two rows high and three rows apart: i = 0 fills rows 4–5 and i = 7 fills rows
        // 25–26.
        const int y = 3 + i * 3 + 1;
        box(2, y, 8, y + 2, silver);
        box(24, y, 30, y + 2, silver);
    }
    // The body with its shadow, the orientation notch and pin-1 dot.
    box(8, 2, 24, 30, gray);
    // One pixel short of the grey box at the right and bottom, so the uncovered grey edge shows as
    // the shadow.
    box(8, 2, 23, 29, black);
    box(14, 2, 18, 4, gray);
    box(10, 5, 12, 7, navy);
    return picture.convertToFormat(QImage::Format_RGB32);
}

void register_print_footer_picture()
{
    static std::once_flag once;
    std::call_once(once, [] { platform::register_bitmap_resource(kPrintFooterResource, print_footer_picture()); });
}

} // namespace TD::Lithoscan
