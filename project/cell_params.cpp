/*
 * Constructors of a cell's settings and of its tags, moving the given name strings into place.
 */
#include "project/cell_params.h"

#include <utility>

namespace TD::Lithoscan {

CellParams::Tag::Tag(std::string name_, const util::Point<int>& position_)
    : name(std::move(name_)), position(position_)
{
}

CellParams::CellParams(std::string name_) : name(std::move(name_)) {}

} // namespace TD::Lithoscan
