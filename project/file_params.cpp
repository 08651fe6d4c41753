/*
 * Builds a project file's record from its path and keeps its layer list in step with the loaded
 * layout, while the load queries pass through to the shared loader and fall back to fixed values
 * when there is none. sync_layers needs a finished load, and it marks the current project modified
 * only when it actually changes the list. cell_params finds or appends one cell's settings by
 * exact name.
 */
#include "project/file_params.h"

#include <algorithm>

#include "gds_ascii/file_kind.h"
#include "model/gds_file.h"
#include "project/project_params.h"

namespace TD::Lithoscan {

namespace {

// Binary is tested before ASCII; a path that neither check accepts becomes other_document.
int kind_of(const std::string& path)
{
    if (is_binary_gds(path))
        return FileParams::binary_gds;
    if (is_ascii_gds(path))
        return FileParams::ascii_gds;
    return FileParams::other_document;
}

} // namespace

FileParams::FileParams(const std::string& path_) : kind(kind_of(path_)), path(path_) {}

CellParams& FileParams::cell_params(const std::string& name)
{
    auto found = std::find_if(cells.begin(), cells.end(), Finder{name});
    if (found != cells.end())
        return *found;
    cells.emplace_back(name);
    return cells.back();
}

bool FileParams::sync_layers()
{
    const GdsFile* layout = gds_file();
    if (!layout)
        return false;
    // A working copy: each key found in the list is erased from it, so after the loop only the
    // layout's keys that have no entry yet remain.
    LayerSet keys = layout->layers();
    bool changed = false;
    // From the back, so that of a key listed twice the later entry is the
    // one that finds the key still in the set and survives.
    for (std::size_t i = layers.size(); i-- > 0;) {
        if (keys.erase(layers[i].key) != 0)
            continue;
        layers.erase(layers.begin() + static_cast<std::ptrdiff_t>(i));
        changed = true;
    }
    // The leftover keys are appended with an empty name, which the LayerParams constructor
    // replaces with the default name, colour and style.
    for (unsigned key : keys) {
        layers.emplace_back(key, std::string());
        changed = true;
    }
    if (changed)
        current_project.modified = true;
    return changed;
}

void FileParams::load()
{
    if (!loader || loader->is_done())
        loader.reset(new GdsLoad(path));
}

bool FileParams::load_done() const
{
    return loader && loader->is_done();
}

GdsFile* FileParams::gds_file() const
{
    return loader ? loader->gds_file() : nullptr;
}

double FileParams::load_time() const
{
    return loader ? loader->elapsed_value() : 0.0;
}

double FileParams::load_progress() const
{
    return loader ? loader->progress() : 1.0;
}

bool FileParams::load_succeeded() const
{
    return loader && loader->succeeded();
}

std::string FileParams::load_error() const
{
    return loader ? loader->error() : std::string();
}

} // namespace TD::Lithoscan
