#pragma once
// The recent-projects list: the "Recent" value of the program's registry
// key, newest first, entries separated by ';'.
#include <string>
#include <vector>

namespace TD::Lithoscan {

// Puts `path` at the head of the list (nothing when the program's key does
// not exist, as before the program's first start).
void add_recent_project(const std::string& path);

// The entries of the list, newest first, empty ones left out.
std::vector<std::string> recent_projects();

} // namespace TD::Lithoscan
