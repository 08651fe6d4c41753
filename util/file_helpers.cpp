#include "util/file_helpers.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string_view>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "platform/program_path.h"

namespace TD::util {

namespace {

// The program's version block: major, minor, release, build. Keep in step
// with the project version in the top CMakeLists.txt.
constexpr unsigned short program_version[4] = {2, 1, 0, 0};

} // namespace

std::size_t read_file_start(const std::string& path, char* buffer, std::size_t count)
{
    // Non-blocking open: a named pipe or device must not stall the caller.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return 0;
    struct stat info {};
    std::size_t got = 0;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        while (got < count) {
            const ssize_t n = ::read(fd, buffer + got, count - got);
            if (n <= 0)
                break;
            got += static_cast<std::size_t>(n);
        }
    }
    ::close(fd);
    return got;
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
