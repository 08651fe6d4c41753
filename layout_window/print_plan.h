#pragma once
// The geometry of a printout: the print factor and image rectangle on the
// page, the header and footer strips, the header text, the captions of the
// "Print Parameters" dialog, and the band plan of printing at printer
// resolution. All sizes are printer pixels unless stated.
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "render/canvas_transform.h"
#include "util/geometry.h"

namespace TD::Lithoscan {

// The text that reports a print refused because the window or the page
// has no area (logged after "Printing failed: ").
inline constexpr const char* kEmptyPrintArea = "the print area is empty";

// Why a printout stopped before its page was finished, with one of the
// fixed texts above or "the printer cannot be opened".
class PrintFailure : public std::exception {
public:
    explicit PrintFailure(const char* text) : text_(text) {}
    const char* what() const noexcept override { return text_; }

private:
    const char* text_;
};

struct PrintLayout {
    // Printer pixels per window pixel: min(0.9 PH / H, 0.9 PW / W).
    double k = 0;
    // The image size: (trunc(W k), trunc(H k)).
    int pw = 0;
    int ph = 0;
    // pw x ph centred on the page (integer halves).
    util::Rect<int> image;
    // (0, 0)-(PW, PH / 20).
    util::Rect<int> header;
    // (0, trunc(0.97 PH))-(PW, PH).
    util::Rect<int> footer;
    // The footer picture: a square as high as the footer strip whose right
    // edge is PW / 2 - 100.
    util::Rect<int> footer_picture;
};

// Nothing when the page or the window has no area or the image would be
// empty.
std::optional<PrintLayout> print_layout(const util::Point<int>& page, const util::Point<int>& window);

// "screen resolution WxH pixels" and "printer resolution pwxph pixels".
std::string screen_resolution_caption(const util::Point<int>& window);
std::string printer_resolution_caption(const PrintLayout& layout);

// The header: caption + " ( L, B; R, T )" with the view's edges.
std::string print_header_text(const std::string& caption, int left, int bottom, int right, int top);
// The same for the view of a window of that size: L and T from its pixel
// (0, 0), R and B from its pixel (W, H), by the view mapping.
std::string print_header_text(const std::string& caption, const CanvasTransform& view,
                              const util::Point<int>& window);
// Where the header text of that size starts: centred in the header strip,
// halves toward zero.
util::Point<int> print_header_position(const PrintLayout& layout, const util::Point<int>& text_size);

// Where a window pixel lands in the image at screen resolution (tag labels):
// (trunc(x k + image left), trunc(y k + image top)).
util::Point<int> print_point(const PrintLayout& layout, const util::Point<int>& window_pixel);

// One band of printing at printer resolution: the layout rectangle it
// draws (normalised), the page row it starts at, the pixel height it is
// drawn at, and how many of its rows are printed (fewer for the band cut
// at the image bottom).
struct PrintBand {
    util::Rect<int> area;
    int y = 0;
    int height = 0;
    int rows = 0;
};

// The bands for the visible rectangle V, the layout, and the screen size:
// f = 2 pw ph / (screen width x screen height); each band covers
// c = trunc(V height / f + 0.5) database units, at least 1, and is
// b = trunc(ph / f + 0.5) pixels high, at least 8, rounded down to a
// multiple of 8; the first starts at the image top rounded down to a
// multiple of 8 and the bands go down from V's top while V's bottom lies
// below the band's top and the band starts above the image bottom.
// Empty for a zero-size screen or a visible rectangle without height.
std::vector<PrintBand> print_bands(const util::Rect<int>& visible, const PrintLayout& layout,
                                   const util::Point<int>& screen);

} // namespace TD::Lithoscan
