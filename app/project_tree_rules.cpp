/*
 * Decides from a file's content or name, and from a cell's contents, how the project tree shows a
 * node: the file's kind, a cell's image or no node at all, the loading blink, and the reason text
 * when a file is not opened.
 */
#include "app/project_tree_rules.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "gds_ascii/file_kind.h"
#include "model/cell.h"

namespace TD::Lithoscan {

int file_node_kind(const std::string& path)
{
    if (is_binary_gds(path) || is_ascii_gds(path))
        return LayoutFileNode;
    return OtherFileNode;
}

std::string file_extension(const std::string& path)
{
    const std::size_t name_start = path.find_last_of("/:");
    const std::size_t dot = path.rfind('.');
    // Without a dot, or with the last dot in a folder name, there is no extension: for "a.b/c" the
    // dot at 1 lies before the name start at 3, so "" comes back.
    if (dot == std::string::npos || (name_start != std::string::npos && dot < name_start))
        return {};
    return path.substr(dot);
}

bool has_layout_extension(const std::string& path)
{
    static constexpr std::array<std::string_view, 6> layout_extensions{".gds",    ".gds2", ".gdsii",
                                                                       ".gdsasc", ".strm", ".agf"};
    const std::string extension = file_extension(path);
    for (std::string_view known : layout_extensions)
        if (extension == known)
            return true;
    return false;
}

std::string refusal_reason(const std::string& path)
{
    std::error_code error;
    // The error_code overload returns false instead of throwing when the check itself fails, so
    // such a path also gets this reason.
    if (!std::filesystem::exists(path, error))
        return "the file does not exist";
    // A name outside the layout list gets an empty reason, which lets the caller pass the file on.
    if (!has_layout_extension(path))
        return {};
    // Layouts are often shipped gzip-compressed under their plain name; the
    // readers take them only as they are.
    unsigned char magic[2] = {};
    std::ifstream in(path, std::ios::binary);
    // A file shorter than two bytes fails the read and gets the general reason below.
    if (in.read(reinterpret_cast<char*>(magic), 2) && magic[0] == 0x1f && magic[1] == 0x8b)
        return "it is compressed with gzip and must be decompressed first (for example with gunzip)";
    return "it is named like a layout file but its content is not a layout";
}

int cell_node_image(const Cell& cell, bool show_all)
{
    // Empty means no layer map entries and neither kind of instance list.
    const bool empty = cell.layer_map.empty() && cell.instances.empty() && cell.transformed_instances.empty();
    // Checked before the placement count, so with show-all an empty cell gets 7 even when it is
    // placed; without show-all an empty cell falls through to the placed and top rules.
    if (empty && show_all)
        return image_empty_cell;
    if (cell.placement_count != 0)
        return show_all ? image_placed_cell : -1;
    return image_top_cell;
}

bool empty_for_opening(const Cell& cell)
{
    const Rect& box = cell.box();
    // Differences of two 32-bit coordinates can leave 32 bits.
    const long long width = static_cast<long long>(box.x1) - box.x0;
    const long long height = static_cast<long long>(box.y1) - box.y0;
    // Both sizes must be non-positive: a box 0 wide and 10 high is not empty.
    return width <= 0 && height <= 0;
}

int blink_image(int image)
{
    // Any image other than 4 becomes 4, so a node that starts at 2 or 6 goes to the bright phase
    // first.
    return image == image_layout_loaded ? image_layout_unloaded : image_layout_loaded;
}

} // namespace TD::Lithoscan
