#pragma once
// The picture at the foot of every printout: a 32 x 32, 16-colour drawing
// of an integrated-circuit package, the program's bitmap resource 200.
#include <QImage>

namespace TD::Lithoscan {

inline constexpr int kPrintFooterResource = 200;

QImage print_footer_picture();

// Makes resource 200 available to the bitmap loader (once; later calls do
// nothing).
void register_print_footer_picture();

} // namespace TD::Lithoscan
