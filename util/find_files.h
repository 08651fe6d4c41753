#pragma once
// Directory scans. Paths are directory + '/' + name, the '/' added only
// when the directory text lacks one (the empty text scans "/"). Patterns use
// '*' (any run) and '?' (one character) and match names without regard to
// case; entries come sorted by name (case folded, then byte order). "." and
// ".." are never listed. A folder reached through a symbolic link is listed
// by find_directories but never entered by a recursive scan, so a link
// loop cannot make a scan endless. A folder that cannot be read contributes
// nothing. Between folders of a recursive scan pending window messages run.
#include <string>
#include <vector>

namespace TD::util {

// The folders of `directory` whose names match; with `recursive`, each one
// is followed, in order, by the complete result of scanning it.
std::vector<std::string> find_directories(const std::string& directory, const std::string& pattern,
                                          bool recursive);

// The entries of `directory` that match and are not folders (hidden files
// included); with `recursive`, then those under its first folder (all
// depths), then under its second, and so on.
std::vector<std::string> find_files(const std::string& directory, const std::string& pattern, bool recursive);

// True when `name` matches the wildcard `pattern`, ASCII letters compared
// without regard to case.
bool wildcard_match(const std::string& pattern, const std::string& name);

} // namespace TD::util
