#pragma once
// The rules of the Tags tab that know no widget: default names, the texts
// of the grid and the drop-down lists, the distance between two chosen
// tags, which tags are drawn and with what label.
#include <cstddef>
#include <string>

#include "util/float_text.h"
#include "util/geometry.h"

namespace TD::Lithoscan {

// The name of a tag added with an empty name edit: "tag_" and the number
// of tags before it ("%u").
std::string default_tag_name(std::size_t tags_before);

// A drop-down entry: the index ("%u"), ": " and the name.
std::string tag_choice_text(std::size_t index, const std::string& name);

// The distance texts of the "Measurements" group for tags at a and b
// (always database units): "dX: ", "dY: " ("%i" of b - a), "Diagonal: "
// and "Angle: " (general float text; "N/A" when the tags coincide, the
// angle otherwise in -90..90 ignoring the quadrant).
struct TagDistanceTexts {
    std::string dx, dy, diagonal, angle;
};
TagDistanceTexts tag_distance_texts(const util::Point<int>& a, const util::Point<int>& b,
                                    const util::FormatSettings& settings = util::FormatSettings::user());

// The display buttons of the "Tag display" group.
enum class TagDisplay { Names, Numbers, Coordinates, None };

// The label of a tag: its name, its index ("%u"), or "x, y" ("%i").
std::string tag_label(TagDisplay display, std::size_t index, const std::string& name,
                      const util::Point<int>& position);

// A tag is drawn when it lies in the visible rectangle, left and bottom
// edges included, right and top excluded.
bool tag_in_view(const util::Rect<int>& visible, const util::Point<int>& position);

} // namespace TD::Lithoscan
