#pragma once
// Saving documents so that a failed save never damages the file it was
// meant to replace: the text goes to a new file beside the target, which
// replaces the target (by rename) only once it has been written and synced
// completely. A failure removes the new file, leaves the target as it was
// and throws SaveFailure: "Cannot create file " and the path when no file
// can be made in the target's folder, "Cannot write file " and the path when
// writing, syncing or replacing failed.
#include <stdexcept>
#include <string>
#include <string_view>

#include "project/project_params.h"

namespace TD::Lithoscan {

// A save that did not happen; what() names the file.
class SaveFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Puts `bytes` in place of the file at `path` (a link is followed, so the
// linked file is replaced and the link stays). A file that is replaced
// keeps its permission bits.
void save_file_replacing(const std::string& path, std::string_view bytes);

// Writes the project document to `path`; the project's modified flag is
// cleared only when the file was saved.
void save_project(const std::string& path, ProjectParams& project);

// Writes the layer-assignment document of `layers` to `path`.
void save_layer_document(const std::string& path, const LayerList& layers);

} // namespace TD::Lithoscan
