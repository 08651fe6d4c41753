#pragma once
// The thumbnail the project manager shows for a cell (100 x 100 pixels).
#include "util/gui/bitmap.h"

namespace TD::Lithoscan {

class CellView;

util::Bitmap cell_thumbnail(const CellView& cell);

} // namespace TD::Lithoscan
