/*
 * Adds paths to the registry's recent list and reads it back, split on ';'; an unreadable value
 * gives an empty list.
 */
#include "app/recent_projects.h"

#include "app/program_title.h"
#include "util/recent_files.h"
#include "util/registry.h"

namespace TD::Lithoscan {

void add_recent_project(const std::string& path)
{
    util::add_recent_file(path, program_title);
}

std::vector<std::string> recent_projects()
{
    std::string value;
    std::vector<std::string> entries;
    if (!util::read_registry_string(util::program_key_path(program_title) + "\\Recent", value))
        return entries;
    std::size_t start = 0;
    // The `<=` takes the piece after the last ';': "a;;b" gives "a" and "b", the empty middle
    // piece skipped.
    while (start <= value.size()) {
        const std::size_t end = std::min(value.find(';', start), value.size());
        if (end > start)
            entries.push_back(value.substr(start, end - start));
        start = end + 1;
    }
    return entries;
}

} // namespace TD::Lithoscan
