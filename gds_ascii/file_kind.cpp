/*
 * Tells a layout file's kind from its first bytes: a fixed four-byte start for the stream form, a
 * header grammar match for the ASCII form.
 */
#include "gds_ascii/file_kind.h"

#include <cstddef>

#include "gds_ascii/header_only.h"
#include "util/file_helpers.h"

namespace TD::Lithoscan {

bool is_binary_gds(const std::string& path)
{
    char start[4];
    // A file that cannot give all four bytes is not a stream file.
    if (util::read_file_start(path, start, sizeof start) != sizeof start)
        return false;
    return start[0] == 0x00 && start[1] == 0x06 && start[2] == 0x00 && start[3] == 0x02;
}

bool is_ascii_gds(const std::string& path)
{
    char window[1024];
    const std::size_t length = util::read_file_start(path, window, sizeof window);
    // Only the bytes actually read are passed, so a short file is matched over its own length.
    return GdsAsc::match_header(window, window + length);
}

} // namespace TD::Lithoscan
