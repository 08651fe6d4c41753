#pragma once
// Why a file that should be a project cannot be opened as one: a project is
// never mistaken for data, so a damaged one is reported, not opened.
#include <string>

namespace TD::Lithoscan {

// True for a name ending in ".lsproject" (in any letter case).
bool has_project_extension(const std::string& path);

// Empty when the file at `path` reads as a whole project document; else why
// not, as the end of a sentence: "the file does not exist", "it is a
// folder, not a file", "it is not a regular file" (a pipe, a device), "the
// file cannot be read (<reason>)", or "the project
// file is damaged: " followed by what is wrong (empty, not an XML document,
// cut off before its closing tag, else the project reader's own error).
std::string project_damage(const std::string& path);

} // namespace TD::Lithoscan
