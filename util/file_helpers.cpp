#include "util/file_helpers.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string_view>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "platform/program_path.h"
#include "util/huge_pages.h"

namespace TD::util {

namespace {

// The program's version block: major, minor, release, build. Keep in step
// with the project version in the top CMakeLists.txt.
constexpr unsigned short program_version[4] = {2, 1, 0, 0};

} // namespace

namespace {

// Opens a regular file for reading without blocking (a named pipe or device
// must not stall the caller) and gives its size; -1 when it cannot be
// opened or is not a regular file.
int open_regular_file(const std::string& path, std::int64_t& size)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return -1;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return -1;
    }
    size = static_cast<std::int64_t>(info.st_size);
    return fd;
}

// Reads up to `count` bytes; returns how many, or -1 on a read error.
std::int64_t read_up_to(int fd, char* buffer, std::size_t count)
{
    std::size_t got = 0;
    while (got < count) {
        const ssize_t n = ::read(fd, buffer + got, count - got);
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    return static_cast<std::int64_t>(got);
}

} // namespace

std::size_t read_file_start(const std::string& path, char* buffer, std::size_t count)
{
    std::int64_t size = 0;
    const int fd = open_regular_file(path, size);
    if (fd < 0)
        return 0;
    const std::int64_t got = read_up_to(fd, buffer, count);
    ::close(fd);
    return got < 0 ? 0 : static_cast<std::size_t>(got);
}

bool read_whole_file(const std::string& path, std::vector<char>& bytes)
{
    bytes.clear();
    std::int64_t size = 0;
    const int fd = open_regular_file(path, size);
    if (fd < 0)
        return false;
    // One read of the size the file had when opened; a file that grew
    // meanwhile is read on in blocks to its end.
    bytes.resize(static_cast<std::size_t>(size));
    std::int64_t got = read_up_to(fd, bytes.data(), bytes.size());
    bool ok = got >= 0;
    while (ok && static_cast<std::size_t>(got) == bytes.size()) {
        const std::size_t old = bytes.size();
        bytes.resize(old + 65536);
        const std::int64_t more = read_up_to(fd, bytes.data() + old, 65536);
        ok = more >= 0;
        got = ok ? static_cast<std::int64_t>(old) + more : got;
        if (more == 0)
            break;
    }
    ::close(fd);
    if (!ok) {
        bytes.clear();
        return false;
    }
    bytes.resize(static_cast<std::size_t>(got));
    return true;
}

bool read_whole_file(const std::string& path, std::unique_ptr<char[]>& bytes, std::size_t& size)
{
    bytes.reset();
    size = 0;
    std::int64_t expected = 0;
    const int fd = open_regular_file(path, expected);
    if (fd < 0)
        return false;
    // One byte more than the size seen when opened tells, in the same read,
    // whether the file grew meanwhile; only then is the rest read in blocks.
    const std::size_t room = static_cast<std::size_t>(expected) + 1;
    std::unique_ptr<char[]> buffer = std::make_unique_for_overwrite<char[]>(room);
    ask_for_huge_pages(buffer.get(), room);
    std::int64_t got = read_up_to(fd, buffer.get(), room);
    std::vector<char> rest;
    while (got == static_cast<std::int64_t>(room)) {
        char block[65536];
        const std::int64_t more = read_up_to(fd, block, sizeof block);
        if (more <= 0) {
            got = more < 0 ? -1 : got;
            break;
        }
        rest.insert(rest.end(), block, block + more);
    }
    ::close(fd);
    if (got < 0)
        return false;
    size = static_cast<std::size_t>(got) + rest.size();
    if (!rest.empty()) {
        std::unique_ptr<char[]> whole = std::make_unique_for_overwrite<char[]>(size);
        std::memcpy(whole.get(), buffer.get(), static_cast<std::size_t>(got));
        std::memcpy(whole.get() + got, rest.data(), rest.size());
        buffer = std::move(whole);
    }
    bytes = std::move(buffer);
    return true;
}

bool is_xml_document(const std::string& path, const std::string& root)
{
    char bytes[1024];
    const std::string_view head(bytes, read_file_start(path, bytes, sizeof bytes));
    const std::string_view declaration = xml_declaration;
    return head.starts_with(declaration) && head.find(root, declaration.size()) != std::string_view::npos;
}

std::string temp_path()
{
    std::string path = "/tmp/";
    if (const char* dir = std::getenv("TMPDIR"); dir && *dir)
        path = dir;
    if (path.back() != '/')
        path += '/';
    return path;
}

std::int64_t file_size(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return -1;
    struct stat info {};
    const bool known = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    ::close(fd);
    return known ? static_cast<std::int64_t>(info.st_size) : -1;
}

std::string directory_part(const std::string& path, bool withSeparator)
{
    const auto slash = path.rfind('/');
    std::string directory = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    // The folder part always ends with its '/'; only the clear flag drops it.
    if (!withSeparator && !directory.empty())
        directory.pop_back();
    return directory;
}

std::string program_directory(bool withSeparator)
{
    return directory_part(platform::executable_path().string(), withSeparator);
}

std::string file_version(const std::string& path)
{
    const std::string program = platform::executable_path().string();
    std::error_code error;
    if (path.empty() || program.empty() || !std::filesystem::equivalent(path, program, error) || error)
        return {};
    char text[32];
    std::snprintf(text, sizeof text, "%hu.%hu.%hu.%hu", program_version[0], program_version[1],
                  program_version[2], program_version[3]);
    return text;
}

} // namespace TD::util
