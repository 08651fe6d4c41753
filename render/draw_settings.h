#pragma once
// What the draw entries read of the program's settings, through one lookup
// bound from above: a cell's display settings, a file's layer list and the
// folder of cached thumbnails. The renderer reads no project of its own;
// the layout window binds the current project, tools and tests a project
// of their own.
//
// The lookup is bound on the GUI thread, and the draw entries read it
// before their walks start, never from a pool thread. Batches drawn side
// by side (render/layer_batches.h) read it from threads of their own, once
// the GUI thread has made the one lookup that may add to the settings (a
// cell's settings, appended when it has none): the rest only read.
#include <functional>
#include <string>
#include <utility>

#include "project/cell_params.h"
#include "project/layer_params.h"

namespace TD::Lithoscan {

class ProjectParams;

struct DrawSettings {
    // The display settings of a cell of a file; throws when the file is
    // unknown.
    std::function<const CellParams&(const std::string& file, const std::string& cell)> cell;
    // A file's layer list; throws when the file is unknown.
    std::function<const LayerList&(const std::string& file)> layers;
    // Where thumbnails are cached; "" for nowhere.
    std::function<std::string()> thumbnail_folder;
};

// Binds the lookup the draw entries use from now on and returns the one
// bound before. Until a first binding every look-up throws, which the
// draw entries report like any other failure.
DrawSettings bind_draw_settings(DrawSettings settings);
const DrawSettings& draw_settings();

// A lookup into `project`, which must outlive its binding: a cell's
// settings as find_file_params gives them (appended when the cell has
// none), the layers as find_file_layers gives them, the project's
// temporary folder.
DrawSettings project_draw_settings(ProjectParams& project);

// The first layer of that key in the file's list, else the one shared
// default layer.
const LayerParams& layer_settings(const std::string& file, unsigned key);

// Binds a lookup for its lifetime, then binds again the one before.
class ScopedDrawSettings {
public:
    explicit ScopedDrawSettings(DrawSettings settings) : before_(bind_draw_settings(std::move(settings))) {}
    ~ScopedDrawSettings() { bind_draw_settings(std::move(before_)); }
    ScopedDrawSettings(const ScopedDrawSettings&) = delete;
    ScopedDrawSettings& operator=(const ScopedDrawSettings&) = delete;

private:
    DrawSettings before_;
};

} // namespace TD::Lithoscan
