/*
 * Writes a QImage as BMP through Qt's image writer, or as JPEG through libjpeg. Each writer
 * returns an empty string on success and a reason otherwise. The JPEG path packs the picture into
 * a tight RGB buffer, then compresses it in a helper whose libjpeg errors longjmp back, so the
 * file is still closed by the caller.
 */
#include "layout_window/image_files.h"

#include <QImageWriter>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

// jpeglib.h needs FILE and size_t declared before it.
#include <jpeglib.h>

namespace TD::Lithoscan {

std::string write_bmp_file(const QImage& picture, const std::string& path)
{
    if (picture.isNull())
        return "the picture is empty";
    QImageWriter writer(QString::fromStdString(path), "bmp");
    // Converting to RGB32 drops any alpha channel before writing.
    if (!writer.write(picture.convertToFormat(QImage::Format_RGB32)))
        return writer.errorString().toStdString();
    return {};
}

namespace {

// libjpeg reports a fatal error by calling error_exit, which must not
// return; it jumps back to the writer, which then cleans up.
struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

extern "C" void jpeg_error_exit(j_common_ptr info)
{
    // err points at manager, the first member of JpegError, so the cast reaches the jump buffer
    // and the message array.
    auto* error = reinterpret_cast<JpegError*>(info->err);
    (*info->err->format_message)(info, error->message);
    // Returns 1 into the setjmp in compress.
    std::longjmp(error->jump, 1);
}

// Everything with a destructor lives in the caller: between setjmp and
// longjmp only plain data is touched.
bool compress(std::FILE* file, const std::vector<unsigned char>& rows, int width, int height, JpegError& error)
{
    jpeg_compress_struct info;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jpeg_error_exit;
    // setjmp returns 0 on the first pass. A nonzero return means libjpeg jumped here after an
    // error, so the compress object is destroyed and failure is reported.
    if (setjmp(error.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    // Three RGB components match the RGB888 rows built by write_jpeg_file.
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_start_compress(&info, TRUE);
    const std::size_t stride = static_cast<std::size_t>(width) * 3;
    while (info.next_scanline < info.image_height) {
        // libjpeg takes a non-const row pointer. The stride is width x 3, so for width 100 row 5
        // starts at byte 1500.
        JSAMPROW row = const_cast<JSAMPROW>(rows.data() + info.next_scanline * stride);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

} // namespace

std::string write_jpeg_file(const QImage& picture, const std::string& path)
{
    if (picture.isNull())
        return "the picture is empty";
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    const int width = rgb.width();
    const int height = rgb.height();
    // QImage scanlines are padded to 4 bytes, so rows are copied one by one into a packed buffer.
    // For example, width 101 has 303 data bytes in a 304-byte scanline.
    std::vector<unsigned char> rows(static_cast<std::size_t>(width) * 3 * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        std::memcpy(rows.data() + static_cast<std::size_t>(y) * width * 3, rgb.constScanLine(y),
                    static_cast<std::size_t>(width) * 3);

    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return std::strerror(errno);
    // Zero-initialised, so the message reads empty until an error formats one.
    JpegError error{};
    const bool compressed = compress(file, rows, width, height, error);
    // ferror is read before fclose, because the stream cannot be queried afterwards; fclose
    // flushes, so its result is checked too.
    const bool written = std::ferror(file) == 0;
    const bool closed = std::fclose(file) == 0;
    // A libjpeg error is reported in preference to a write or close failure.
    if (!compressed)
        return error.message;
    if (!written || !closed)
        return "the file could not be written";
    return {};
}

} // namespace TD::Lithoscan
