/*
 * Holds the one current project and a stack of saved copies, and carries out the look-ups and
 * edits on its file list and on each file's layer list. Files are found by a linear search with
 * FileParams::Finder, so when a path is listed twice the first entry answers. Layers are found by
 * index or by the first entry with a key. Each change sets the modified flag only after it has
 * succeeded, and each failed look-up throws NotInProject before anything is touched.
 */
#include "project/project_params.h"

#include <algorithm>
#include <utility>

#include "model/gds_file.h"
#include "util/file_helpers.h"

namespace TD::Lithoscan {

ProjectParams current_project{ProjectParams::current_version};
std::stack<ProjectParams, std::deque<ProjectParams>> saved_projects;

ProjectParams::ProjectParams(std::string version_) : version(std::move(version_)) {}

namespace {

// Returns files.end() when no entry has the path, and each caller compares the result against the
// end of the same project's list.
std::vector<FileParams>::iterator find_file(ProjectParams& project, const std::string& path)
{
    auto& files = project.files;
    return std::find_if(files.begin(), files.end(), FileParams::Finder{path});
}

std::vector<FileParams>::iterator find_file(const std::string& path)
{
    return find_file(current_project, path);
}

// Does the same as find_file_params but throws "requested file doesn't exist", which is the
// message the layer look-ups give.
FileParams& file_with_layers(ProjectParams& project, const std::string& path)
{
    auto found = find_file(project, path);
    if (found == project.files.end())
        throw NotInProject("requested file doesn't exist");
    return *found;
}

} // namespace

void push_project()
{
    // The copy is taken by value, so later edits to current_project do not reach the saved one.
    saved_projects.push(current_project);
}

void pop_project()
{
    if (saved_projects.empty())
        return;
    // Moving out of the top leaves a moved-from entry in the stack, which pop removes at once and
    // nothing reads.
    current_project = std::move(saved_projects.top());
    saved_projects.pop();
}

bool has_file(const std::string& path)
{
    return find_file(path) != current_project.files.end();
}

FileParams& find_file_params(const std::string& path)
{
    return find_file_params(current_project, path);
}

FileParams& find_file_params(ProjectParams& project, const std::string& path)
{
    auto found = find_file(project, path);
    if (found == project.files.end())
        throw NotInProject("file doesn't exist");
    return *found;
}

std::size_t add_file(const std::string& path)
{
    return add_file_params(FileParams(path));
}

std::size_t add_file_params(const FileParams& file)
{
    // Unlike add_to_project, nothing checks for duplicates; the returned index is size minus one
    // after the append, so a list that held 3 files returns 3.
    current_project.files.push_back(file);
    current_project.modified = true;
    return current_project.files.size() - 1;
}

bool remove_file(const std::string& path)
{
    auto found = find_file(path);
    if (found == current_project.files.end())
        return false;
    // erase shifts every later entry down one place, so an index returned earlier for one of them
    // now names the next file.
    current_project.files.erase(found);
    current_project.modified = true;
    return true;
}

LayerList& find_file_layers(const std::string& path)
{
    return find_file_layers(current_project, path);
}

LayerList& find_file_layers(ProjectParams& project, const std::string& path)
{
    return file_with_layers(project, path).layers;
}

std::size_t file_layer_count(const std::string& path)
{
    return find_file_layers(path).size();
}

LayerParams& layer_at(const std::string& path, std::size_t index)
{
    LayerList& layers = find_file_layers(path);
    // With 4 layers, index 3 returns the last layer and index 4 throws.
    if (index >= layers.size())
        throw NotInProject("requested layer doesn't exist");
    return layers[index];
}

const std::string& layer_name(const std::string& path, std::uint32_t key)
{
    static const std::string empty;
    const LayerParams& layer = first_layer_of(find_file_layers(path), key);
    // The shared default is recognised by its address, not its value, so a listed layer with an
    // empty name returns its own name, while an unlisted key gets the static empty text.
    return &layer == &shared_default_layer() ? empty : layer.name;
}

const LayerParams& shared_default_layer()
{
    // A function-local static, built once on the first call; layer_name compares against its
    // address.
    static const LayerParams shared(0xffff, std::string());
    return shared;
}

const LayerParams& first_layer_of(const LayerList& layers, std::uint32_t key)
{
    // Only the first match counts, so a key listed twice answers with its earlier entry.
    auto found = std::find_if(layers.begin(), layers.end(), [key](const LayerParams& l) { return l.key == key; });
    return found == layers.end() ? shared_default_layer() : *found;
}

const LayerParams& layer_params(const std::string& path, std::uint32_t key)
{
    return first_layer_of(find_file_layers(path), key);
}

void add_to_project(const GdsFile& file)
{
    add_to_project(current_project, file);
}

void add_to_project(ProjectParams& project, const GdsFile& file)
{
    // A path already in the project returns without setting the flag, which keeps the layer
    // settings made earlier.
    if (find_file(project, file.file_name) != project.files.end())
        return;
    FileParams params(file.file_name);
    // One layer with an empty name for each key the file reports, in the order file.layers()
    // yields them.
    for (unsigned key : file.layers())
        params.layers.emplace_back(key, std::string());
    project.files.push_back(params);
    project.modified = true;
}

void replace_layer(const std::string& path, const LayerParams& layer, std::size_t index)
{
    auto found = find_file(path);
    // Both a missing file and a bad index give the same message here, unlike find_file_layers.
    if (found == current_project.files.end() || index >= found->layers.size())
        throw NotInProject("requested layer doesn't exist");
    found->layers[index] = layer;
    current_project.modified = true;
}

void set_memo(const std::string& memo)
{
    // Comparing first keeps the flag off when an unchanged memo is written back.
    if (memo == current_project.memo)
        return;
    current_project.memo = memo;
    current_project.modified = true;
}

void set_temporary_dir(const std::string& dir)
{
    if (dir.empty()) {
        current_project.temporary_dir = util::temp_path();
        current_project.modified = true;
        return;
    }
    if (dir == current_project.temporary_dir)
        return;
    current_project.temporary_dir = dir;
    current_project.modified = true;
}

void clear_project()
{
    current_project.files.clear();
    current_project.memo.clear();
    // The version and the saved stack are left alone; calling with no argument takes the empty
    // case, which always sets modified.
    set_temporary_dir();
}

bool project_busy()
{
    // A file without a loader counts as idle.
    return std::any_of(current_project.files.begin(), current_project.files.end(),
                       [](const FileParams& f) { return f.loader && !f.loader->is_done(); });
}

} // namespace TD::Lithoscan
