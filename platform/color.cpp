/*
 * Maps a stored colour word to a plain 0x00BBGGRR colour: plain colours lose their high byte, and
 * system colours are looked up by slot in a fixed 25-entry scheme table.
 */
#include "platform/color.h"

#include <array>

namespace TD::platform {

TColor ColorToRGB(TColor color)
{
    if (!is_system_color(color))
        return color & 0xFFFFFF;
    // The classic desktop scheme, slot by slot.
    static constexpr std::array<TColor, 25> scheme = {
        RGB(212, 208, 200), RGB(58, 110, 165), RGB(10, 36, 106),   RGB(128, 128, 128),
        RGB(212, 208, 200), RGB(255, 255, 255), RGB(0, 0, 0),       RGB(0, 0, 0),
        RGB(0, 0, 0),       RGB(255, 255, 255), RGB(212, 208, 200), RGB(212, 208, 200),
        RGB(128, 128, 128), RGB(10, 36, 106),   RGB(255, 255, 255), RGB(212, 208, 200),
        RGB(128, 128, 128), RGB(128, 128, 128), RGB(0, 0, 0),       RGB(212, 208, 200),
        RGB(255, 255, 255), RGB(64, 64, 64),    RGB(212, 208, 200), RGB(0, 0, 0),
        RGB(255, 255, 225)};
    const TColor slot = color & 0xFF;
    // Only a word whose bits 8-23 are all zero and whose slot is below 25 uses the table;
    // 0xFF000105, for example, gives black although its slot is 5.
    return slot < scheme.size() && (color & 0x00FFFF00) == 0 ? scheme[slot] : clBlack;
}

} // namespace TD::platform
