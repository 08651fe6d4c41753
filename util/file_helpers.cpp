#include "util/file_helpers.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace TD::util {

namespace {

// The program's version block: major, minor, release, build. Keep in step
// with the project version in the top CMakeLists.txt.
constexpr unsigned short program_version[4] = {2, 1, 0, 0};

std::string executable_path()
{
    std::error_code error;
    const auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
}

} // namespace

bool is_xml_document(const std::string& path, const std::string& root)
{
    // Non-blocking open: a named pipe or device must not stall the caller.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat info {};
    std::string head;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        char bytes[1024];
        std::size_t got = 0;
        while (got < sizeof bytes) {
            const ssize_t n = ::read(fd, bytes + got, sizeof bytes - got);
            if (n <= 0)
                break;
            got += static_cast<std::size_t>(n);
        }
        head.assign(bytes, got);
    }
    ::close(fd);
    const std::size_t declaration = std::strlen(xml_declaration);
    if (head.size() < declaration || head.compare(0, declaration, xml_declaration) != 0)
        return false;
    return head.find(root, declaration) != std::string::npos;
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
    return directory_part(executable_path(), withSeparator);
}

std::string file_version(const std::string& path)
{
    const std::string program = executable_path();
    std::error_code error;
    if (path.empty() || program.empty() || !std::filesystem::equivalent(path, program, error) || error)
        return {};
    char text[32];
    std::snprintf(text, sizeof text, "%hu.%hu.%hu.%hu", program_version[0], program_version[1],
                  program_version[2], program_version[3]);
    return text;
}

} // namespace TD::util
