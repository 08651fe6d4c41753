#pragma once
// The rules of the 3D tab that know no widget: where the outside 3-D viewer
// is found, the argument vector it is started with, the private temporary
// file it is given, and the start itself. The tab wires its controls to
// these functions.
//
// Nothing here goes through a shell: a command is an argument vector whose
// first element is the program, and the model's path is always one argument
// (or the end of one, after "--data=" or a viewer option ending in "=").
#include <string>
#include <vector>

namespace TD::Lithoscan {

// ---- Finding ParaView ----------------------------------------------------

// The places searched for an installed ParaView, in order, the pattern of
// its installation folders there, and the executable inside such a folder.
const std::vector<std::string>& paraview_places(); // "/opt", "/usr/local"
inline constexpr char paraview_pattern[] = "ParaView*";
inline constexpr char paraview_executable[] = "bin/paraview";
// The name of the viewer as a system package installs it on $PATH.
inline constexpr char paraview_program[] = "paraview";

// The installation rule: the first place holding any folder matching the
// pattern is the only one looked at (the next place only when a place has
// no match at all); of its folders, sorted by name, the last is taken, and
// the candidate is that folder + "/" + `paraview_executable`. Empty when
// there is no match anywhere, or when the candidate is not an executable
// file (no other folder is tried then).
std::string find_paraview_installation(const std::vector<std::string>& places);

// The first absolute entry of the colon-separated `path_list` that holds an
// executable file `name`, as a full path; empty when none does. Empty and
// relative entries (the current folder) are passed over.
std::string find_on_path(const std::string& name, const std::string& path_list);

// The installation rule over `places`, then `paraview_program` on
// `path_list`. Empty when neither finds it (the tab then shows
// "ParaView not found").
std::string find_paraview(const std::vector<std::string>& places, const std::string& path_list);
// The same over `paraview_places()` and $PATH.
std::string find_paraview();

// ---- Commands ------------------------------------------------------------

// ParaView at `paraview` opening `file`: the program and exactly one
// argument, "--data=" + file.
std::vector<std::string> paraview_command(const std::string& paraview, const std::string& file);

// The words of a viewer text as the user typed or picked it: a text that
// names an existing file as a whole (a picked path with blanks) is one
// word; otherwise words are separated by blanks and tabs, and a double-quoted
// run keeps its blanks (the quotes are dropped). Nothing else is special:
// no variables, no wildcards, no escapes.
std::vector<std::string> split_viewer_text(const std::string& text);

// A named viewer opening `file`: its words, then the file appended to the
// last argument when that ends in "=", else as an argument of its own.
// Empty when the text has no words (there is no program to start).
std::vector<std::string> viewer_command(const std::string& viewer_text, const std::string& file);

// The command as one line for the log and the boxes: the elements joined by
// blanks, an element that is empty or holds a blank, tab or double quote
// shown in double quotes. Display only; never run.
std::string command_text(const std::vector<std::string>& command);

// ---- The temporary model -------------------------------------------------

// A file name stem made from a cell name: only A-Z, a-z, 0-9, '.', '_' and
// '-' are kept, every other byte becomes '_'; an empty result, "." or ".."
// becomes "cell". The stem never holds a '/', so it never leaves its folder.
std::string safe_file_stem(const std::string& cell_name);

// The per-user private folder below `base` (a folder path ending with '/'):
// base + "lithoscan-<uid>/", made with mode 0700 when absent. An existing
// one is used only when it is a real folder (not a link) owned by this
// user; group and other rights are then taken away. Empty on failure, with
// the text "Cannot use temporary folder: <path>" in `error`.
std::string private_temp_folder(const std::string& base, std::string* error = nullptr);
// The same below the system's temporary folder.
std::string private_temp_folder(std::string* error = nullptr);

// The model file for a cell in a folder ending with '/': folder + the safe
// stem + ".vtk".
std::string viewer_model_path(const std::string& folder, const std::string& cell_name);

// ---- Starting the viewer -------------------------------------------------

// What a launch reports: on success `log_line` "Started process: <command>";
// on failure `box` "Cannot start <command>", shown first, and `log_line`
// "Failed to start process: <command>".
struct ViewerLaunchReport {
    bool started = false;
    std::string box;
    std::string log_line;
};

// Starts `command` detached (the program neither waits for it nor watches
// it). An empty command is a failure.
ViewerLaunchReport launch_viewer(const std::vector<std::string>& command);

// ---- Tab rules -----------------------------------------------------------

enum class ThreeDOutput { paraview, viewer, file };

// The caption of the ParaView choice when the search found nothing (it is
// the found path otherwise).
inline constexpr char paraview_not_found[] = "ParaView not found";

// The output choice after the search that runs each time the tab is shown:
// a found ParaView takes over from a named viewer whose name is still
// empty; a ParaView choice whose program is no longer found falls back to
// the named viewer, so a missing program is never started. Otherwise the
// choice stays.
ThreeDOutput output_after_search(bool paraview_found, ThreeDOutput current, const std::string& viewer_text);

// The caption of `Create3DBtn` for an output choice.
const char* create_button_caption(ThreeDOutput output);

// Whether a file path can be written in file mode: not empty, with a folder
// part (up to its last '/') that is an existing folder; "/x.vtk" lies in
// "/". A bare file name has no folder part and is refused.
bool vtk_file_path_usable(const std::string& path);

// Whether `Create3DBtn` is enabled: always for ParaView, with a viewer text
// that is not empty for a named viewer, with a usable path for a file.
bool create_button_enabled(ThreeDOutput output, const std::string& viewer_text, const std::string& file_path);

} // namespace TD::Lithoscan
