/*
 * Replaces a file's contents whole: the bytes go to a new file made beside the target, which is
 * written, given the old file's permission bits, synced and renamed over the target. The rename is
 * the last step, so the target holds either its old or its new contents, never a mix. save_project
 * and save_layer_document serialize into memory first, then hand the bytes to save_file_replacing.
 * On any failure the new file is removed and a string naming the path is thrown.
 */
#include "app/project/save_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "app/project/project_document.h"

namespace TD::Lithoscan {

namespace {

// Gives the file a symlink points to, so the link stays and its target gets replaced; if resolving
// fails, the path is used as given.
std::string target_of(const std::string& path)
{
    std::error_code error;
    if (!std::filesystem::is_symlink(path, error))
        return path;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(path, error);
    return error ? path : resolved.string();
}

// A new file beside the target, made exclusively so that no other file is
// ever opened through a guessed name; -1 when none can be made.
int create_beside(const std::string& target, std::string& name)
{
    // Shared by every call: with the process id it gives names like "a.lsproject.tmp4711_0", then
    // "_1", and so on.
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = target + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(counter.fetch_add(1));
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // Only a name clash tries again; any other error returns -1 at once.
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

bool write_all(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // A short write moves past the bytes written and writes the rest.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

} // namespace

void save_file_replacing(const std::string& path, std::string_view bytes)
{
    const std::string target = target_of(path);
    std::string temporary;
    const int fd = create_beside(target, temporary);
    if (fd < 0)
        throw "Cannot create file " + path;

    bool ok = write_all(fd, bytes);
    struct stat old {};
    if (ok && ::stat(target.c_str(), &old) == 0)
        ok = ::fchmod(fd, old.st_mode & 07777) == 0;
    ok = ok && ::fsync(fd) == 0;
    // close comes first in the expression so it runs even after an earlier failure.
    ok = ::close(fd) == 0 && ok;
    ok = ok && std::rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temporary.c_str());
        throw "Cannot write file " + path;
    }
}

void save_project(const std::string& path, ProjectParams& project)
{
    const bool was_modified = project.modified;
    std::ostringstream out;
    write_project(out, project);
    try {
        save_file_replacing(path, out.view());
    } catch (...) {
        // A failed save restores the earlier flag, so the project still counts as unsaved.
        project.modified = was_modified;
        throw;
    }
}

void save_layer_document(const std::string& path, const LayerList& layers)
{
    std::ostringstream out;
    write_layer_document(out, layers);
    save_file_replacing(path, out.view());
}

} // namespace TD::Lithoscan
