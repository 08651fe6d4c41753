#pragma once
// Writing a picture of the layout window as an image file: BMP, or JPEG
// through libjpeg with its default settings. Each writer returns an empty
// text on success and the reason otherwise; a failed write may leave a
// partial file behind.
#include <QImage>
#include <string>

namespace TD::Lithoscan {

std::string write_bmp_file(const QImage& picture, const std::string& path);

// Baseline JPEG, 24-bit colour, libjpeg's default quality.
std::string write_jpeg_file(const QImage& picture, const std::string& path);

} // namespace TD::Lithoscan
