/*
 * Maps a fill-style number to its picture resource, wrapping at platform::pattern_count.
 */
#include "util/gui/pattern_bitmap.h"

#include "platform/gui/pattern_pictures.h"

namespace TD::Lithoscan {

util::Bitmap load_pattern_bitmap(unsigned n)
{
    // The modulo comes before the cast, so any unsigned style fits in an int.
    return util::load_bitmap(static_cast<int>(n % platform::pattern_count) + platform::first_pattern_resource);
}

} // namespace TD::Lithoscan
