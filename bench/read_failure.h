#pragma once
// How the tools name a file that did not read as a layout: its path and the
// reader's log, which says where and why reading stopped.
#include <string>

#include "model/gds_file.h"

namespace TD::Lithoscan {

inline std::string read_failure(const std::string& path, const GdsFile& file)
{
    std::string log = file.log.str();
    while (!log.empty() && log.back() == '\n')
        log.pop_back();
    return path + " did not read as a layout file" + (log.empty() ? "" : ": " + log);
}

} // namespace TD::Lithoscan
