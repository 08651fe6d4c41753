#pragma once
// The viewing settings of one cell of a project file: the selection limit,
// what is shown, three fonts and the named tags (positions in database
// units). Copyable and assignable as a whole.
#include <string>
#include <vector>

#include "project/font_set.h"
#include "util/geometry.h"

namespace TD::Lithoscan {

class CellParams {
public:
    // A named position in the cell, in layout database units.
    struct Tag {
        std::string name;
        util::Point<int> position;

        Tag(std::string name, const util::Point<int>& position);
        bool operator==(const Tag& other) const = default;
    };

    std::string name;
    // The most shapes one selection may take.
    int MaxPolySelect = 100;
    bool ShowInstName = false;
    bool ShowInstBox = true;
    bool ShowTexts = false;
    FontSet CellFont;  // names of placed cells
    FontSet TextFont;  // text elements
    FontSet PrintFont; // high-resolution printing
    std::vector<Tag> tags;

    CellParams() = default;
    explicit CellParams(std::string name);

    bool operator==(const CellParams& other) const = default;
};

} // namespace TD::Lithoscan
