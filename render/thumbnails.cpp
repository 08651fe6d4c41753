// The whole-cell composite and the cached thumbnails.
//
// Cache rules: a cache file is read only when it holds a whole 100 x 100
// picture; anything else (cut short, not a picture) is a miss, drawn again
// and replaced. A picture is written to a temporary name in the same folder
// and renamed over the cache name, so a reader never sees half a file. A
// drawing that reported an error is never cached.
#include <unistd.h>

#include <QImage>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "render/cell_view_drawing.h"
#include "render/canvas_proxy.h"
#include "render/draw_reports.h"
#include "render/draw_settings.h"
#include "render/render_picture.h"
#include "render/thumbnail_names.h"
#include "render/draw_passes.h"
#include "util/error_dialog.h"
#include "util/gui/bitmap.h"
#include "util/gui/cursor_swapper.h"

namespace TD::Lithoscan {

namespace {

constexpr int thumbnail_side = 100;
// Whole-cell pictures drawn faster than this are not worth a file.
constexpr std::int64_t cache_after_ms = 50;

std::string folder_of(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool is_folder(const std::string& path)
{
    std::error_code ec;
    return !path.empty() && std::filesystem::is_directory(path, ec);
}

// The cached picture, or false when there is none usable.
bool load_cached(const std::string& path, util::Bitmap& into)
{
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec))
        return false;
    // The image reader accepts a file cut short and fills in what is
    // missing, so the size the file's own header gives is checked first.
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M')
        return false;
    const std::uint32_t declared = static_cast<unsigned char>(bytes[2]) | static_cast<unsigned char>(bytes[3]) << 8 |
                                   static_cast<unsigned char>(bytes[4]) << 16 |
                                   static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[5])) << 24;
    if (declared != bytes.size())
        return false;
    QImage image;
    if (!image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()), "BMP") ||
        image.width() != thumbnail_side || image.height() != thumbnail_side)
        return false;
    into = util::Bitmap(thumbnail_side, thumbnail_side);
    into->Image() = image.convertToFormat(QImage::Format_RGB32);
    return true;
}

// Writes the picture beside its final name and renames it there; a failed
// write leaves no file behind.
void store_cached(const std::string& path, const util::Bitmap& bitmap)
{
    if (path.empty() || !is_folder(folder_of(path)) || !bitmap.get())
        return;
    const std::string partial = path + ".partial" + std::to_string(::getpid());
    std::error_code ec;
    if (bitmap->Image().save(QString::fromStdString(partial), "BMP"))
        std::filesystem::rename(partial, path, ec);
    if (ec || std::filesystem::exists(partial, ec))
        std::filesystem::remove(partial, ec);
}

// A thumbnail that needs no drawing: the cached picture, or a blank one
// for a cell without area (never cached). False when it must be drawn.
bool cached_or_blank(const std::string& name, const Cell& cell, util::Bitmap& bitmap)
{
    if (load_cached(name, bitmap))
        return true;
    bitmap = util::Bitmap(thumbnail_side, thumbnail_side);
    const Rect box = cell.box();
    return box.x0 == box.x1 || box.y0 == box.y1;
}

} // namespace

Drawn<util::Bitmap> drawn_composite(const CellView& cv, const CanvasTransform& view, int height, int width,
                                    FillMode fill_mode)
{
    Drawn<util::Bitmap> composite{util::Bitmap(width, height), {}};
    // A layer's or the frames' failure is theirs to report: the composite
    // goes on without them.
    auto add = [&](Drawn<util::Bitmap> drawn) {
        composite.failures.insert(composite.failures.end(), drawn.failures.begin(), drawn.failures.end());
        and_into(composite.pictures->Image(), drawn.pictures->Image());
    };
    try {
        const Rect window(0, 0, width, height);
        for (const LayerParams& layer : draw_settings().layers(cv.file_name()))
            add(drawn_layer(cv, view, window, layer.key, 0, fill_mode));
        add(drawn_outlines(cv, view, window, 0, false));
    } catch (...) {
        composite.failures.push_back(draw_failure_text(DrawReport::composite));
    }
    return composite;
}

util::Bitmap CellView::draw_composite(const CanvasTransform& view, int height, int width, FillMode fill_mode) const
{
    util::CursorSwapper hourglass(platform::crHourGlass);
    Drawn<util::Bitmap> drawn = drawn_composite(*this, view, height, width, fill_mode);
    show_draw_failures(drawn.failures);
    return drawn.pictures;
}

util::Bitmap CellView::thumbnail() const
{
    const std::string name = thumbnail_file_name(whole_cell_thumbnail_key(draw_settings().layers(file_name())));
    if (!name.empty()) {
        const std::string folder = folder_of(name);
        std::error_code ec;
        if (!is_folder(folder) && !std::filesystem::create_directory(folder, ec)) {
            util::ErrorDialog box;
            box.message = "Unable to create temporary directory: " + folder;
        }
    }
    util::Bitmap bitmap;
    if (cached_or_blank(name, cell, bitmap))
        return bitmap;
    const Rect box = cell.box();
    const DrawClock now = draw_clock();
    const std::int64_t t0 = now();
    util::CursorSwapper hourglass(platform::crHourGlass);
    std::vector<std::string> failures;
    try {
        const CanvasTransform view(Point(thumbnail_side, thumbnail_side), box);
        Drawn<util::Bitmap> drawn = drawn_composite(*this, view, thumbnail_side, thumbnail_side, FillMode::pattern);
        bitmap = drawn.pictures;
        failures = std::move(drawn.failures);
    } catch (...) {
        failures.push_back(draw_failure_text(DrawReport::thumbnail));
    }
    show_draw_failures(failures);
    if (failures.empty() && now() - t0 > cache_after_ms)
        store_cached(name, bitmap);
    return bitmap;
}

util::Bitmap CellView::layer_thumbnail(unsigned key, unsigned depth) const
{
    const std::string name =
        thumbnail_file_name(layer_thumbnail_key(depth, key, layer_settings(file_name(), key)));
    util::Bitmap bitmap;
    if (cached_or_blank(name, cell, bitmap))
        return bitmap;
    const CanvasTransform view(Point(thumbnail_side, thumbnail_side), cell.box());
    util::CursorSwapper hourglass(platform::crHourGlass);
    Drawn<util::Bitmap> drawn =
        drawn_layer(*this, view, Rect(0, 0, thumbnail_side, thumbnail_side), key, depth, FillMode::pattern);
    show_draw_failures(drawn.failures);
    if (drawn.failures.empty())
        store_cached(name, drawn.pictures);
    return drawn.pictures;
}

} // namespace TD::Lithoscan
