#pragma once
// The program's compiled-in bitmap resources by number (the fill patterns are
// 101-196, compiled in: pattern_pictures.h). Whoever makes another picture
// registers it once at start-up; the table is guarded, so bitmaps may be
// loaded from any thread.
#include <QImage>

namespace TD::platform {

// Stores (or replaces) the picture of resource `id`, kept as Format_RGB32.
void register_bitmap_resource(int id, const QImage& image);

// The picture of resource `id`, or a null image when there is none.
QImage find_bitmap_resource(int id);

} // namespace TD::platform
