/*
 * Turns the page and window sizes into printer-pixel geometry and builds the caption and header
 * strings. The PrintLayout from print_layout feeds the header position, print_point and
 * print_bands, so it must succeed first. The band plan splits the visible layout rectangle into
 * horizontal strips, each drawn at full image width, going down the page.
 */
#include "layout_window/print_plan.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "layout_window/view_rules.h"
#include "util/int_text.h"
#include "util/rounding.h"

namespace TD::Lithoscan {

std::optional<PrintLayout> print_layout(const util::Point<int>& page, const util::Point<int>& window)
{
    if (page.x <= 0 || page.y <= 0 || window.x <= 0 || window.y <= 0)
        return std::nullopt;
    PrintLayout l;
    // Example: a page of 4800 x 6400 and a window of 1600 x 1200 give min(4.8, 2.7) = 2.7, so the
    // image is 4320 x 3240 with its top-left corner at (240, 1580).
    l.k = std::min(0.9 * page.y / window.y, 0.9 * page.x / window.x);
    l.pw = util::saturate_to_int(window.x * l.k);
    l.ph = util::saturate_to_int(window.y * l.k);
    if (l.pw <= 0 || l.ph <= 0)
        return std::nullopt;
    int left = (page.x - l.pw) / 2;
    int top = (page.y - l.ph) / 2;
    l.image = {left, top, left + l.pw, top + l.ph};
    l.header = {0, 0, page.x, page.y / 20};
    l.footer = {0, util::saturate_to_int(0.97 * page.y), page.x, page.y};
    int right = page.x / 2 - 100;
    // On a page 6400 high the footer covers rows 6208–6400, so on a page 4800 wide the picture
    // spans x 2108–2300.
    l.footer_picture = {right - (l.footer.y1 - l.footer.y0), l.footer.y0, right, l.footer.y1};
    return l;
}

std::string screen_resolution_caption(const util::Point<int>& window)
{
    return "screen resolution " + util::int_to_text(window.x) + "x" + util::int_to_text(window.y) + " pixels";
}

std::string printer_resolution_caption(const PrintLayout& layout)
{
    return "printer resolution " + util::int_to_text(layout.pw) + "x" + util::int_to_text(layout.ph) + " pixels";
}

std::string print_header_text(const std::string& caption, int left, int bottom, int right, int top)
{
    return caption + " ( " + util::int_to_text(left) + ", " + util::int_to_text(bottom) + "; " +
           util::int_to_text(right) + ", " + util::int_to_text(top) + " )";
}

std::string print_header_text(const std::string& caption, const CanvasTransform& view,
                              const util::Point<int>& window)
{
    const util::Point<int> top_left = pixel_to_layout(view, {0, 0});
    const util::Point<int> bottom_right = pixel_to_layout(view, window);
    return print_header_text(caption, top_left.x, bottom_right.y, bottom_right.x, top_left.y);
}

util::Point<int> print_header_position(const PrintLayout& layout, const util::Point<int>& text_size)
{
    return {(layout.header.x1 - text_size.x) / 2, (layout.header.y1 - text_size.y) / 2};
}

util::Point<int> print_point(const PrintLayout& layout, const util::Point<int>& window_pixel)
{
    return {util::saturate_to_int(window_pixel.x * layout.k + layout.image.x0),
            util::saturate_to_int(window_pixel.y * layout.k + layout.image.y0)};
}

std::vector<PrintBand> print_bands(const util::Rect<int>& visible, const PrintLayout& layout,
                                   const util::Point<int>& screen)
{
    std::vector<PrintBand> bands;
    util::Rect<int> v{visible.x0, visible.y0, visible.x1, visible.y1, true};
    // The height is 64-bit, so the difference of extreme coordinates cannot overflow.
    std::int64_t height = std::int64_t{v.y1} - v.y0;
    if (screen.x <= 0 || screen.y <= 0 || height <= 0 || layout.pw <= 0 || layout.ph <= 0)
        return bands;
    // Example: a 4320 x 3240 image on a 1920 x 1080 screen gives f = 13.5, so each band is 240
    // pixels high and a view 27000 units high is cut into steps of 2000 units.
    double f = 2.0 * layout.pw * layout.ph / (static_cast<double>(screen.x) * screen.y);
    // A band must cover at least one unit, or the loop over the view's
    // height would never end when zoomed far in.
    std::int64_t c = std::max<std::int64_t>(1, util::saturate_to_int(std::trunc(height / f + 0.5)));
    int b = std::max(8, util::saturate_to_int(std::trunc(layout.ph / f + 0.5)));
    b -= b % 8;
    int image_top = layout.image.y0;
    int image_bottom = layout.image.y1;
    // Floors the top to a multiple of 8, and this also holds for negative tops: 1580 gives 1576
    // and −3 gives −8.
    std::int64_t y = image_top - (((image_top % 8) + 8) % 8);
    // Bands stop at the image bottom: rounding can leave layout height for
    // a band that would start below the image.
    for (std::int64_t g = v.y1; v.y0 < g && y < image_bottom; g -= c, y += b) {
        PrintBand band;
        // Each band takes c units downward from V's top. The last band is not trimmed and may
        // reach below V's bottom.
        band.area = {v.x0, util::saturate_to_int(g - c), v.x1, util::saturate_to_int(g), true};
        band.y = static_cast<int>(y);
        band.height = b;
        // Only the last band is cut short: for an image spanning rows 1580–4820 with b = 240, the
        // band starting at 4696 prints 124 rows.
        band.rows = static_cast<int>(std::min<std::int64_t>(b, image_bottom - y));
        bands.push_back(band);
    }
    return bands;
}

} // namespace TD::Lithoscan
