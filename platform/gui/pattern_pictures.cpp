/*
 * Builds the 8 x 8 RGB32 pattern pictures once, on the first call, and hands out the one for each
 * style. Style 0 and styles 1 to 8 draw four dots on a white ground. Styles 80 and up are a single
 * solid colour. Styles 9 to 79 draw one of nine motifs in a tint over a white or pale ground, with
 * tint and ground worked out from the style number.
 */
#include "platform/gui/pattern_pictures.h"

#include <array>
#include <cstdlib>

#include "platform/color.h"

namespace TD::platform {

namespace {

constexpr QRgb rgb(int red, int green, int blue)
{
    return qRgb(red, green, blue);
}

// Styles 1 to 8: the dot colour of each.
constexpr std::array<QRgb, 8> dot_colors = {
    rgb(128, 0, 0), rgb(0, 128, 0), rgb(0, 0, 128), rgb(128, 128, 0),
    rgb(128, 0, 128), rgb(0, 128, 128), rgb(255, 0, 0), rgb(0, 0, 255),
};

// Styles 80 to 95: one colour over all pixels.
constexpr std::array<QRgb, 16> solid_colors = {
    rgb(255, 51, 0),    rgb(255, 124, 128), rgb(204, 0, 255),  rgb(255, 153, 204),
    rgb(255, 153, 51),  rgb(0, 128, 128),   rgb(0, 255, 153),  rgb(0, 153, 0),
    rgb(102, 204, 102), rgb(153, 255, 204), rgb(153, 255, 255), rgb(51, 255, 255),
    rgb(51, 102, 204),  rgb(0, 102, 255),   rgb(0, 0, 204),    rgb(153, 0, 153),
};

// Styles 9 to 79: tints for the motifs, and pale grounds.
constexpr std::array<QRgb, 12> tints = {
    rgb(255, 153, 153), rgb(153, 204, 255), rgb(153, 230, 153), rgb(255, 204, 102),
    rgb(204, 153, 255), rgb(102, 204, 204), rgb(255, 153, 221), rgb(204, 204, 102),
    rgb(255, 178, 128), rgb(128, 170, 255), rgb(178, 230, 102), rgb(230, 128, 179),
};
constexpr std::array<QRgb, 4> grounds = {
    rgb(255, 250, 235), rgb(240, 248, 255), rgb(245, 255, 240), rgb(255, 240, 245),
};
constexpr QRgb white = rgb(255, 255, 255);
constexpr QRgb black = rgb(0, 0, 0);

// The nine motifs: whether pixel (x, y) carries the motif colour.
bool motif(int kind, int x, int y)
{
    switch (kind) {
    case 0: return (x + y) % 4 == 0;                               // diagonal lines
    // The +8 keeps x - y non-negative for x and y in 0 to 7, since % of a negative number gives a
    // negative result in C++.
    case 1: return (x - y + 8) % 4 == 0;                           // reverse diagonals
    case 2: return y % 4 == 0;                                     // horizontal stripes
    case 3: return x % 4 == 0;                                     // vertical stripes
    case 4: return x % 4 == 0 || y % 4 == 0;                       // grid
    case 5: return (x + y) % 4 == 0 || (x - y + 8) % 4 == 0;       // diagonal grid
    case 6: return (x / 2 + y / 2) % 2 == 0;                       // small checks
    // Brick mortar is a line every fourth row, a joint at x = 0 in rows 0 to 3, and a joint at x =
    // 4 in rows 5 to 7, so the joints are staggered.
    case 7: return y % 4 == 0 || (x == 0 && y < 4) || (x == 4 && y > 4); // bricks
    // Points at taxicab distance 4 from the tile centre (3.5, 3.5), for example (0, 3), since 7 +
    // 1 = 8.
    default: return std::abs(2 * x - 7) + std::abs(2 * y - 7) == 8; // diamonds
    }
}

QImage make(int style)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(white);
    if (style == 0 || (style >= 1 && style <= 8)) {
        const QRgb dot = style == 0 ? black : dot_colors[style - 1];
        // The dots repeat every 4 pixels; for example, style 5 gives column 1 and row 1, so dots
        // fall at (1,1), (5,1), (1,5) and (5,5). Row is at most 2, so row + 4 stays within the
        // tile.
        const int column = style % 4;
        const int row = style / 4;
        for (int y : {row, row + 4})
            for (int x : {column, column + 4})
                image.setPixel(x, y, dot);
    } else if (style >= 80) {
        image.fill(solid_colors[style - 80]);
    } else {
        // For example, style 20 gives index 11, kind 2 (horizontal stripes) and shade 1. Shade 1
        // is odd, so the ground is grounds[0]. The ink is tints[7], and the accent is tints[13 %
        // 12], which is tints[1].
        const int index = style - 9;
        const int kind = index % 9;
        const int shade = index / 9;
        // Shades run from 0 to 7 for styles up to 79. Even shades keep a white ground, and odd
        // shades 1, 3, 5 and 7 take grounds 0 to 3 in turn.
        const QRgb ground = shade % 2 == 0 ? white : grounds[(shade / 2) % grounds.size()];
        const QRgb ink = tints[(shade * 5 + kind) % tints.size()];
        const QRgb accent = tints[(shade * 5 + kind + 6) % tints.size()];
        image.fill(ground);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                if (motif(kind, x, y))
                    image.setPixel(x, y, ink);
        // Every other motif gets accents where its pattern repeats.
        if (kind % 2 == 0) {
            image.setPixel(2, 2, accent);
            image.setPixel(6, 6, accent);
        }
    }
    return image;
}

} // namespace

QImage pattern_picture(int style)
{
    // An out-of-range style yields a null image rather than indexing past the array.
    if (style < 0 || style >= pattern_count)
        return {};
    // A function-local static, so C++ builds the table once, on the first call, even if several
    // threads call at once.
    static const std::array<QImage, pattern_count> pictures = [] {
        std::array<QImage, pattern_count> made;
        for (int i = 0; i < pattern_count; ++i)
            made[i] = make(i);
        return made;
    }();
    return pictures[style];
}

} // namespace TD::platform
