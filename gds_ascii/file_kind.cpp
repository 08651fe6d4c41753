#include "gds_ascii/file_kind.h"

#include <cstddef>
#include <fstream>

#include "gds_ascii/header_only.h"

namespace TD::Lithoscan {

namespace {

// Reads up to `count` bytes from the start of the file; a file that cannot
// be opened or read gives fewer (none for a folder or a missing path).
std::size_t read_start(const std::string& path, char* buffer, std::size_t count)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return 0;
    in.read(buffer, static_cast<std::streamsize>(count));
    const std::streamsize got = in.gcount();
    return got > 0 ? static_cast<std::size_t>(got) : 0;
}

} // namespace

bool is_binary_gds(const std::string& path)
{
    char start[4];
    if (read_start(path, start, sizeof start) != sizeof start)
        return false;
    return start[0] == 0x00 && start[1] == 0x06 && start[2] == 0x00 && start[3] == 0x02;
}

bool is_ascii_gds(const std::string& path)
{
    char window[1024];
    const std::size_t length = read_start(path, window, sizeof window);
    return GdsAsc::match_header(window, window + length);
}

} // namespace TD::Lithoscan
