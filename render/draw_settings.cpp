/*
 * Keeps the one bound settings lookup in a function-local static, made on first use, and builds
 * lookups that forward to a project's file and layer tables.
 */
#include "render/draw_settings.h"

#include <utility>

#include "project/project_params.h"

namespace TD::Lithoscan {

namespace {

DrawSettings& bound()
{
    static DrawSettings settings;
    return settings;
}

} // namespace

DrawSettings bind_draw_settings(DrawSettings settings)
{
    // std::exchange hands back the lookup bound before, which ScopedDrawSettings binds again when
    // it ends.
    return std::exchange(bound(), std::move(settings));
}

const DrawSettings& draw_settings()
{
    return bound();
}

DrawSettings project_draw_settings(ProjectParams& project)
{
    DrawSettings settings;
    // Captures the project by reference, which is why the project must outlive the binding.
    settings.cell = [&project](const std::string& file, const std::string& cell) -> const CellParams& {
        return find_file_params(project, file).cell_params(cell);
    };
    settings.layers = [&project](const std::string& file) -> const LayerList& {
        return find_file_layers(project, file);
    };
    settings.thumbnail_folder = [&project] { return project.temporary_dir; };
    return settings;
}

const LayerParams& layer_settings(const std::string& file, unsigned key)
{
    return first_layer_of(draw_settings().layers(file), key);
}

} // namespace TD::Lithoscan
