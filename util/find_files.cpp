/*
 * Finds files and folders whose names match a wildcard pattern, optionally in subfolders as well.
 * list reads one folder into entries sorted by name, each tagged as a file, a folder, or a folder
 * reached through a symbolic link. find_files and find_directories build full paths from those
 * entries and recurse only into plain folders, so a linked folder can be listed but is never
 * entered. Each level's own matches come first, followed by the results from each followed
 * subfolder in sorted order.
 */
#include "util/find_files.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/process_messages.h"

namespace TD::util {

namespace {

// A linked folder is kept apart from a plain one so that recursion can skip it.
enum class EntryKind { file, directory, linked_directory };

struct Entry {
    std::string name;
    EntryKind kind;
};

// Lowercases ASCII letters only; any other byte, including those of UTF-8 names, is left
// unchanged.
char fold(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Orders names ignoring ASCII case, then breaks ties by plain byte order, so "Readme" sorts just
// before "readme" and std::sort gets a total order.
bool name_less(const std::string& a, const std::string& b)
{
    const auto folded_less = [](char x, char y) {
        return static_cast<unsigned char>(fold(x)) < static_cast<unsigned char>(fold(y));
    };
    if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), folded_less))
        return true;
    if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), folded_less))
        return false;
    return a < b;
}

// Ensures exactly one trailing '/'; an empty folder becomes "/", the root.
std::string prefix_of(const std::string& directory)
{
    if (!directory.empty() && directory.back() == '/')
        return directory;
    return directory + '/';
}

// The entries of the folder `prefix` whose names match, sorted by name.
std::vector<Entry> list(const std::string& prefix, const std::string& pattern)
{
    std::vector<Entry> entries;
    std::error_code error;
    std::filesystem::directory_iterator it(prefix, error);
    // A missing or unreadable folder lists as empty.
    if (error)
        return entries;
    // A listing that fails half-way keeps what it read so far.
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        std::string name = it->path().filename().string();
        if (!wildcard_match(pattern, name))
            continue;
        std::error_code status_error;
        const bool is_link = it->is_symlink(status_error);
        // A broken link has no target status and lists as a file.
        const bool is_directory = it->is_directory(status_error);
        EntryKind kind = EntryKind::file;
        if (is_directory)
            kind = is_link ? EntryKind::linked_directory : EntryKind::directory;
        entries.push_back({std::move(name), kind});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return name_less(a.name, b.name); });
    return entries;
}

// Folders of `directory` matching `pattern`; `followed` receives, for each,
// whether a recursive scan may enter it.
std::vector<std::string> directories_of(const std::string& directory, const std::string& pattern,
                                        std::vector<bool>& followed)
{
    // Appends to `followed` in step with `found`; only plain folders, not linked ones, are marked
    // for entry.
    const std::string prefix = prefix_of(directory);
    std::vector<std::string> found;
    for (const Entry& entry : list(prefix, pattern)) {
        if (entry.kind == EntryKind::file)
            continue;
        found.push_back(prefix + entry.name);
        followed.push_back(entry.kind == EntryKind::directory);
    }
    return found;
}

} // namespace

// '*' matches any run of characters, including an empty one, '?' matches any single character, and
// other characters compare ignoring ASCII case. For "a*c" against "abcbc", the first 'c' leaves
// "bc" unmatched, so the star widens one character at a time until the final 'c' ends the name.
bool wildcard_match(const std::string& pattern, const std::string& name)
{
    // Greedy match with one backtrack point: the last '*' seen.
    std::size_t p = 0, n = 0;
    std::size_t star = std::string::npos, star_n = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || fold(pattern[p]) == fold(name[n]))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            star_n = n;
        } else if (star != std::string::npos) {
            // Backtrack: the last '*' takes one more name character, and matching resumes just
            // after that star.
            p = star + 1;
            n = ++star_n;
        } else {
            return false;
        }
    }
    // Trailing stars match the empty rest, so "abc*" accepts "abc".
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

std::vector<std::string> find_directories(const std::string& directory, const std::string& pattern,
                                          bool recursive)
{
    std::vector<bool> followed;
    const std::vector<std::string> found = directories_of(directory, pattern, followed);
    std::vector<std::string> result = found;
    if (recursive) {
        for (std::size_t i = 0; i < found.size(); ++i) {
            if (!followed[i])
                continue;
            platform::process_messages();
            // Descends only into folders whose own names matched the pattern.
            const std::vector<std::string> below = find_directories(found[i], pattern, true);
            result.insert(result.end(), below.begin(), below.end());
        }
    }
    return result;
}

std::vector<std::string> find_files(const std::string& directory, const std::string& pattern, bool recursive)
{
    const std::string prefix = prefix_of(directory);
    std::vector<std::string> result;
    for (const Entry& entry : list(prefix, pattern))
        if (entry.kind == EntryKind::file)
            result.push_back(prefix + entry.name);
    if (recursive) {
        std::vector<bool> followed;
        // Unlike find_directories, this walks every plain subfolder whatever its name; the pattern
        // applies to files only.
        const std::vector<std::string> folders = directories_of(directory, "*", followed);
        for (std::size_t i = 0; i < folders.size(); ++i) {
            if (!followed[i])
                continue;
            platform::process_messages();
            const std::vector<std::string> below = find_files(folders[i], pattern, true);
            result.insert(result.end(), below.begin(), below.end());
        }
    }
    return result;
}

} // namespace TD::util
