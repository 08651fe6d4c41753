/*
 * Turns tag data into the texts the Tags tab shows and decides which tags are drawn, without
 * touching a widget. Indices are written as unsigned text, distances come from 64-bit differences
 * of two positions, and labels follow the chosen display mode.
 */
#include "layout_window/tag_rules.h"

#include <cmath>
#include <cstdint>

#include "layout_window/marker_rules.h"
#include "util/int_text.h"

namespace TD::Lithoscan {

std::string default_tag_name(std::size_t tags_before)
{
    // With three tags already present, the new default name is "tag_3".
    return "tag_" + util::unsigned_to_text(static_cast<unsigned>(tags_before));
}

std::string tag_choice_text(std::size_t index, const std::string& name)
{
    return util::unsigned_to_text(static_cast<unsigned>(index)) + ": " + name;
}

TagDistanceTexts tag_distance_texts(const util::Point<int>& a, const util::Point<int>& b,
                                    const util::FormatSettings& settings)
{
    // Differences of two 32-bit positions need 33 bits; "%i" of the true
    // difference is written from 64 bits.
    const long long dx = std::int64_t{b.x} - a.x;
    // Example: a.x = -2147483648 and b.x = 2147483647 give dx = 4294967295, which an int cannot
    // hold.
    const long long dy = std::int64_t{b.y} - a.y;
    const long double ldx = static_cast<long double>(dx);
    const long double ldy = static_cast<long double>(dy);
    TagDistanceTexts t;
    t.dx = "dX: " + std::to_string(dx);
    t.dy = "dY: " + std::to_string(dy);
    t.diagonal = "Diagonal: " + util::float_to_str(std::sqrt(ldx * ldx + ldy * ldy), settings);
    // Coinciding tags have no direction, so marker_angle is never asked for (0, 0).
    t.angle = dx == 0 && dy == 0 ? "Angle: N/A" : "Angle: " + util::float_to_str(marker_angle(dx, dy), settings);
    return t;
}

std::string tag_label(TagDisplay display, std::size_t index, const std::string& name,
                      const util::Point<int>& position)
{
    switch (display) {
    case TagDisplay::Numbers:
        return util::unsigned_to_text(static_cast<unsigned>(index));
    case TagDisplay::Coordinates:
        return util::int_to_text(position.x) + ", " + util::int_to_text(position.y);
    case TagDisplay::Names:
    // None also yields the name; with None the Tags tab sets request.tags to false and draws no
    // label.
    case TagDisplay::None:
        break;
    }
    return name;
}

bool tag_in_view(const util::Rect<int>& visible, const util::Point<int>& position)
{
    // Half-open on both axes: a tag at x == visible.x1 or y == visible.y1 is not drawn.
    return position.x >= visible.x0 && position.x < visible.x1 && position.y >= visible.y0 &&
           position.y < visible.y1;
}

} // namespace TD::Lithoscan
