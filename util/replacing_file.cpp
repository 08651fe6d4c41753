/*
 * Writes a target through a uniquely named sibling file that is renamed over the target on commit,
 * and writes a non-regular target in place. The constructor resolves a link and chooses the mode.
 * The destructor closes the file and unlinks an uncommitted sibling. commit syncs, closes, copies
 * the permission bits and renames, then marks the object done so only one commit counts.
 */
#include "util/replacing_file.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace TD::util {

namespace {

std::string resolved(const std::string& path)
{
    std::error_code error;
    if (!std::filesystem::is_symlink(path, error))
        return path;
    const std::filesystem::path target = std::filesystem::weakly_canonical(path, error);
    // If weakly_canonical fails, the link path itself is kept, and the rename then replaces the
    // link.
    return error ? path : target.string();
}

// The target exists and is something a rename must not replace.
bool special_file(const std::string& path)
{
    struct stat s {};
    // stat follows links. A missing target gives false, so a new sibling file is created.
    return ::stat(path.c_str(), &s) == 0 && !S_ISREG(s.st_mode);
}

int create_beside(const std::string& target, std::string& name)
{
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        // For example "a.txt.tmp4242_0": the pid keeps processes apart and the atomic counter
        // keeps threads apart.
        name = target + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(counter.fetch_add(1));
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // Only a name clash retries, up to 100 times. Any other error returns -1 at once.
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

} // namespace

ReplacingFile::ReplacingFile(const std::string& target) : target_(resolved(target))
{
    if (special_file(target_)) {
        in_place_ = true;
        path_ = target_;
        // No O_CREAT: this branch runs only for an existing special file.
        fd_ = ::open(path_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        return;
    }
    fd_ = create_beside(target_, path_);
}

ReplacingFile::~ReplacingFile()
{
    close_fd();
    // An in-place target is never unlinked, since that would remove the device or pipe itself.
    if (!done_ && !in_place_ && !path_.empty())
        ::unlink(path_.c_str());
}

void ReplacingFile::close_fd()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

bool ReplacingFile::commit(bool sync)
{
    bool ok = !done_ && !path_.empty();
    if (fd_ >= 0) {
        // ok stands last in each &&, so fsync and close still run after an earlier failure and the
        // descriptor is always closed.
        ok = (!sync || ::fsync(fd_) == 0) && ok;
        ok = ::close(fd_) == 0 && ok;
        fd_ = -1;
    }
    if (in_place_) {
        done_ = true;
        return ok;
    }
    struct stat old {};
    if (ok && ::stat(target_.c_str(), &old) == 0)
        ok = ::chmod(path_.c_str(), old.st_mode & 07777) == 0;
    // The new file lies beside the target, so the rename stays within one directory.
    ok = ok && std::rename(path_.c_str(), target_.c_str()) == 0;
    if (!ok)
        ::unlink(path_.c_str());
    done_ = true;
    return ok;
}

} // namespace TD::util
