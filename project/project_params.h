#pragma once
// The project model: the one current project, a stack to put it aside, and
// the look-ups and changes every window makes on it.
//
// The free functions work on `current_project` (those that take a project,
// on that one) and belong to the GUI thread; there is no lock. Failures are thrown as NotInProject ("file
// doesn't exist", "requested file doesn't exist", "requested layer doesn't
// exist"), and nothing has changed when one is thrown. References
// returned into a list stay valid until that list changes.
//
// The modified flag is set by every change made through these functions
// (each says when) and cleared by reading or writing a project document;
// code that changes cell settings, tags or imported layers directly sets it
// itself.
#include <cstdint>
#include <deque>
#include <stack>
#include <string>
#include <vector>

#include "project/file_params.h"
#include "util/text_error.h"

namespace TD::Lithoscan {

class GdsFile;

// A look-up of a file or layer the project does not list.
class NotInProject : public util::TextError {
public:
    using util::TextError::TextError;
};

class ProjectParams {
public:
    // The version of projects made by this program.
    static constexpr const char* current_version = "2.1";

    std::string version;
    std::string memo;
    // Where thumbnails are cached.
    std::string temporary_dir;
    std::vector<FileParams> files;
    bool modified = false;

    // That version, no memo, no temporary folder, no files, not modified.
    explicit ProjectParams(std::string version);
};

// Version "2.1", empty, not modified at program start; lives until the
// program ends (its end releases every loader, waiting for running loads).
extern ProjectParams current_project;
// Whole copies put aside by push_project; copies share their files' loaders.
extern std::stack<ProjectParams, std::deque<ProjectParams>> saved_projects;

// Pushes a copy of the current project.
void push_project();
// Makes the top copy the current project again (all fields, the modified
// flag included) and pops it. Does nothing on an empty stack.
void pop_project();

bool has_file(const std::string& path);
// Throws "file doesn't exist".
FileParams& find_file_params(const std::string& path);
// The same in another project.
FileParams& find_file_params(ProjectParams& project, const std::string& path);
// Appends FileParams(path) (its kind tests run now), even for a path that
// is listed already; sets modified. Returns the new entry's index.
std::size_t add_file(const std::string& path);
// Appends a copy; sets modified. Returns the new entry's index.
std::size_t add_file_params(const FileParams& file);
// Erases the first file with that path (releasing its loader) and sets
// modified; false, and nothing changed, when there is none.
bool remove_file(const std::string& path);

// The file's layer list. Throws "requested file doesn't exist".
LayerList& find_file_layers(const std::string& path);
// The same in another project.
LayerList& find_file_layers(ProjectParams& project, const std::string& path);
std::size_t file_layer_count(const std::string& path);
// Throws "requested layer doesn't exist" for an index not below the count.
LayerParams& layer_at(const std::string& path, std::size_t index);
// The name of the first layer of that key, else one shared empty text.
const std::string& layer_name(const std::string& path, std::uint32_t key);
// The first layer of that key, else the one shared default layer
// (shared_default_layer).
const LayerParams& layer_params(const std::string& path, std::uint32_t key);
// The first layer of that key in the list, else shared_default_layer().
const LayerParams& first_layer_of(const LayerList& layers, std::uint32_t key);
// The answer for unlisted keys: LayerParams(0xffff, ""), built on first use
// and never changed, the same object on every call.
const LayerParams& shared_default_layer();
// Overwrites every field of the layer at the index and sets modified, also
// when nothing differs. Throws "requested layer doesn't exist" for an
// unlisted file or an index not below the count.
void replace_layer(const std::string& path, const LayerParams& layer, std::size_t index);

// Puts a loaded file into the current project (once), with the default
// settings of every layer key it uses; sets modified when it adds it.
void add_to_project(const GdsFile& file);
// The same in another project.
void add_to_project(ProjectParams& project, const GdsFile& file);

// Stores a memo that differs and sets modified; an equal one changes nothing.
void set_memo(const std::string& memo);
// Empty (or no) text: stores the system's temporary folder and sets modified,
// whatever was stored. A text equal to the stored one: nothing. Else stores
// it and sets modified.
void set_temporary_dir(const std::string& dir = std::string());
// Erases every file and the memo, then set_temporary_dir(); the version
// stays; the project is left modified.
void clear_project();
// True while some file's loader exists and has not finished.
bool project_busy();

} // namespace TD::Lithoscan
