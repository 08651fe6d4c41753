/*
 * Finds the paraview program, first by scanning the installation folders and then PATH. It turns
 * the user's viewer text into an argument list that gets the model file's path, and renders such a
 * list as a quoted line for logs and messages. It also makes a per-user private temporary folder
 * for the model file and derives the model's path from the cell name. Finally it decides what the
 * 3D output control shows: the chosen output after a search, the button's caption, and whether the
 * button is enabled.
 */
#include "export/viewer_launch.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/process.h"
#include "util/file_helpers.h"
#include "util/find_files.h"

namespace TD::Lithoscan {

namespace {

bool is_executable_file(const std::string& path)
{
    // stat follows links, so a link to a regular executable file counts. A directory with execute
    // bits is refused by S_ISREG.
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

bool is_blank(char c)
{
    return c == ' ' || c == '\t';
}

} // namespace

const std::vector<std::string>& paraview_places()
{
    static const std::vector<std::string> places = {"/opt", "/usr/local"};
    return places;
}

// Only the first place that has a matching directory is considered. If its newest entry holds no
// executable, the result is empty and later places are not searched.
std::string find_paraview_installation(const std::vector<std::string>& places)
{
    for (const auto& place : places) {
        const auto found = util::find_directories(place, paraview_pattern, false);
        if (found.empty())
            continue;
        // The listing is sorted: the last is the newest of the usual
        // "ParaView-5.10", "ParaView-5.11" names. Only it is tried.
        const std::string candidate = found.back() + "/" + paraview_executable;
        return is_executable_file(candidate) ? candidate : std::string();
    }
    return {};
}

std::string find_on_path(const std::string& name, const std::string& path_list)
{
    std::size_t start = 0;
    // Using <= lets a trailing ':' yield one last empty entry, which is then skipped. For example,
    // "/usr/bin:" is tried as "/usr/bin", then as "".
    while (start <= path_list.size()) {
        std::size_t end = path_list.find(':', start);
        if (end == std::string::npos)
            end = path_list.size();
        const std::string folder = path_list.substr(start, end - start);
        start = end + 1;
        // An empty or relative entry means the current folder, which a
        // layout's folder must not be able to put a program into.
        if (folder.empty() || folder.front() != '/')
            continue;
        const std::string candidate = folder + (folder.back() == '/' ? "" : "/") + name;
        if (is_executable_file(candidate))
            return candidate;
    }
    return {};
}

std::string find_paraview(const std::vector<std::string>& places, const std::string& path_list)
{
    // An installation found under places takes precedence over a program found on path_list.
    std::string found = find_paraview_installation(places);
    if (found.empty())
        found = find_on_path(paraview_program, path_list);
    return found;
}

std::string find_paraview()
{
    // With PATH unset, only the installation places are searched.
    const char* path = std::getenv("PATH");
    return find_paraview(paraview_places(), path ? path : "");
}

std::vector<std::string> paraview_command(const std::string& paraview, const std::string& file)
{
    return {paraview, "--data=" + file};
}

// Worked example: `view "my file" -x` splits into view, my file, -x. A quote can start or stop
// inside a word, so a"b c"d gives the single word ab cd. Blank or empty text gives an empty list.
std::vector<std::string> split_viewer_text(const std::string& text)
{
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && is_blank(text[first]))
        ++first;
    while (last > first && is_blank(text[last - 1]))
        --last;
    const std::string trimmed = text.substr(first, last - first);
    if (trimmed.empty())
        return {};
    // A picked path may hold blanks: when the whole text is an existing
    // file, it is the program and nothing is split.
    if (::access(trimmed.c_str(), F_OK) == 0)
        return {trimmed};

    std::vector<std::string> words;
    std::string word;
    bool in_word = false;
    bool quoted = false;
    for (char c : trimmed) {
        if (c == '"') {
            quoted = !quoted;
            in_word = true; // "" is an empty word
        } else if (is_blank(c) && !quoted) {
            if (in_word)
                words.push_back(word);
            word.clear();
            in_word = false;
        } else {
            word += c;
            in_word = true;
        }
    }
    if (in_word)
        words.push_back(word);
    return words;
}

// Worked example: "tool --input=" with file /t/a.vtk gives {tool, --input=/t/a.vtk}. A lone word
// ending in '=' is taken as the program, so the file is added as a separate argument.
std::vector<std::string> viewer_command(const std::string& viewer_text, const std::string& file)
{
    std::vector<std::string> command = split_viewer_text(viewer_text);
    if (command.empty())
        return command;
    // "viewer --input=" takes the path joined to its option.
    if (command.size() > 1 && !command.back().empty() && command.back().back() == '=')
        command.back() += file;
    else
        command.push_back(file);
    return command;
}

// Only empty elements and elements with a blank or a double quote are wrapped in quotes. For
// example, {/opt/pv, --data=a b} gives /opt/pv "--data=a b". The text is used only for the report
// lines in launch_viewer.
std::string command_text(const std::vector<std::string>& command)
{
    std::string text;
    for (const auto& element : command) {
        if (!text.empty())
            text += ' ';
        const bool quote = element.empty() || element.find_first_of(" \t\"") != std::string::npos;
        if (quote)
            text += '"';
        text += element;
        if (quote)
            text += '"';
    }
    return text;
}

std::string safe_file_stem(const std::string& cell_name)
{
    std::string stem = cell_name;
    // Each byte outside letters, digits, '.', '_' and '-' becomes '_', including each byte of a
    // multi-byte character, so "a/b c" gives "a_b_c".
    for (char& c : stem) {
        const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
                          c == '_' || c == '-';
        if (!keep)
            c = '_';
    }
    if (stem.empty() || stem == "." || stem == "..")
        stem = "cell";
    return stem;
}

// base is joined with no separator added, and the result always ends in '/'. On failure it returns
// empty and sets *error; on success it clears *error.
std::string private_temp_folder(const std::string& base, std::string* error)
{
    const std::string folder = base + "lithoscan-" + std::to_string(::getuid());
    const auto fail = [&] {
        if (error)
            *error = "Cannot use temporary folder: " + folder;
        return std::string();
    };
    // An existing entry of that name is accepted here and then checked through the opened
    // descriptor.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return fail();
    // Opened without following a link, so what is checked is what is used.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return fail();
    struct stat st {};
    // The folder must be a directory owned by the current user. Group and other permission bits
    // are cleared with fchmod when set; if that fails, the folder is refused.
    const bool ours = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
                      ((st.st_mode & 077) == 0 || ::fchmod(fd, 0700) == 0);
    ::close(fd);
    if (!ours)
        return fail();
    if (error)
        error->clear();
    return folder + "/";
}

std::string private_temp_folder(std::string* error)
{
    return private_temp_folder(util::temp_path(), error);
}

std::string viewer_model_path(const std::string& folder, const std::string& cell_name)
{
    // folder is expected to end in '/', as the result of private_temp_folder does.
    return folder + safe_file_stem(cell_name) + ".vtk";
}

ViewerLaunchReport launch_viewer(const std::vector<std::string>& command)
{
    ViewerLaunchReport report;
    const std::string text = command_text(command);
    // An empty command is never started and is reported as a failure. box is set only on failure.
    report.started = !command.empty() && platform::start_detached(command);
    if (report.started) {
        report.log_line = "Started process: " + text;
    } else {
        report.box = "Cannot start " + text;
        report.log_line = "Failed to start process: " + text;
    }
    return report;
}

// A found program replaces the viewer output only when no viewer text is set. A missing program
// moves a paraview choice to the viewer output.
ThreeDOutput output_after_search(bool paraview_found, ThreeDOutput current, const std::string& viewer_text)
{
    if (paraview_found && current == ThreeDOutput::viewer && viewer_text.empty())
        return ThreeDOutput::paraview;
    if (!paraview_found && current == ThreeDOutput::paraview)
        return ThreeDOutput::viewer;
    return current;
}

const char* create_button_caption(ThreeDOutput output)
{
    switch (output) {
    case ThreeDOutput::paraview:
        return "Launch ParaView";
    case ThreeDOutput::viewer:
        return "Launch 3D Viewer";
    case ThreeDOutput::file:
        break;
    }
    return "Create 3D File";
}

bool vtk_file_path_usable(const std::string& path)
{
    // A path with no '/' is refused. "/x.vtk" checks the root folder. Only the folder's existence
    // as a directory is checked, not the file or write access.
    const auto slash = path.rfind('/');
    if (path.empty() || slash == std::string::npos)
        return false;
    const std::string folder = slash == 0 ? "/" : path.substr(0, slash);
    struct stat st {};
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool create_button_enabled(ThreeDOutput output, const std::string& viewer_text, const std::string& file_path)
{
    switch (output) {
    case ThreeDOutput::paraview:
        return true;
    case ThreeDOutput::viewer:
        return !viewer_text.empty();
    case ThreeDOutput::file:
        break;
    }
    // The file output and any value not listed above fall through to the path check.
    return vtk_file_path_usable(file_path);
}

} // namespace TD::Lithoscan
