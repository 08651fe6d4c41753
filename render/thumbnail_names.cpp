/*
 * Builds the names of cached thumbnail files. file_age packs a file's modification time, the two
 * key functions spell out what is drawn, and thumbnail_path hashes path, cell, age and key into
 * one name under a folder. CellView::thumbnail_file_name joins these using the folder from the
 * draw settings.
 */
#include "render/thumbnail_names.h"

#include <ctime>
#include <sys/stat.h>

#include "model/gds_file.h"
#include "render/cell_view_drawing.h"
#include "render/draw_settings.h"
#include "util/md5.h"

namespace TD::Lithoscan {

std::int32_t file_age(const std::string& path)
{
    struct stat st {};
    // A missing or unreadable file gives -1, which still goes into the name.
    if (::stat(path.c_str(), &st) != 0)
        return -1;
    std::tm local{};
    const std::time_t t = st.st_mtime;
    // tm_year counts from 1900, so 80 is 1980; seven bits of year allow 1980 to 2107.
    if (!::localtime_r(&t, &local) || local.tm_year < 80 || local.tm_year > 80 + 127)
        return -1;
    // Example: 15 March 2001 gives (21 << 9) | (3 << 5) | 15 = 10863.
    const std::uint32_t date = (static_cast<std::uint32_t>(local.tm_year - 80) << 9) |
                               (static_cast<std::uint32_t>(local.tm_mon + 1) << 5) |
                               static_cast<std::uint32_t>(local.tm_mday);
    const std::uint32_t time = (static_cast<std::uint32_t>(local.tm_hour) << 11) |
                               (static_cast<std::uint32_t>(local.tm_min) << 5) |
                               static_cast<std::uint32_t>(local.tm_sec / 2);
    return static_cast<std::int32_t>((date << 16) | time);
}

std::string whole_cell_thumbnail_key(const LayerList& layers)
{
    std::string key = "thumb_all";
    for (const LayerParams& l : layers)
        key += "_" + std::to_string(l.colour) + "_" + std::to_string(l.style);
    return key;
}

std::string layer_thumbnail_key(unsigned depth, unsigned key, const LayerParams& layer)
{
    return "thumb_" + std::to_string(depth) + "_" + std::to_string(key) + "_" + std::to_string(layer.key) + "_" +
           std::to_string(layer.colour) + "_" + std::to_string(layer.style);
}

std::string thumbnail_path(const std::string& folder, const std::string& path, const std::string& cell,
                           std::int32_t age, const std::string& key)
{
    // An empty name means nothing is read from or written to the cache.
    if (folder.empty())
        return std::string();
    std::string name = folder;
    if (name.back() != '/')
        name += '/';
    // The parts are joined with no separator before hashing.
    name += util::md5(path + cell + std::to_string(age) + key, false).view();
    return name;
}

std::string CellView::thumbnail_file_name(const std::string& key) const
{
    return thumbnail_path(draw_settings().thumbnail_folder(), file_name(), cell.name, file_age(file_name()), key);
}

} // namespace TD::Lithoscan
