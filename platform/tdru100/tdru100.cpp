// The file-access library: six plain entry points over POSIX file calls.
// Handles are POSIX descriptors; results follow the contract the 64-bit
// file relies on (0 or less = failure for open and read, negative for the
// rest).
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#define TD_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
// Flags as the callers pass them: binary read-only and binary read-write.
constexpr int kReadOnly = 0x8000;
constexpr int kReadWrite = 0x8002;
}

TD_EXPORT int td_open(const char* path, int flags, int /*reserved*/)
{
    int mode;
    if (flags == kReadOnly)
        mode = O_RDONLY;
    else if (flags == kReadWrite)
        mode = O_RDWR;
    else
        return -1;
    int fd;
    do {
        fd = ::open(path, mode | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    // Descriptor 0 would read as a failure to the caller; it is never the
    // result here while standard input is open, and is refused otherwise.
    if (fd == 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

TD_EXPORT std::int64_t td_seek(int handle, std::int64_t offset, int origin)
{
    int whence;
    if (origin == 0)
        whence = SEEK_SET;
    else if (origin == 1)
        whence = SEEK_CUR;
    else if (origin == 2)
        whence = SEEK_END;
    else
        return -1;
    return ::lseek(handle, static_cast<off_t>(offset), whence);
}

TD_EXPORT int td_read(int handle, void* buffer, int count)
{
    if (count < 0)
        return -1;
    // Fill as much of the buffer as the file holds: a short read from a
    // regular file only happens at its end.
    char* out = static_cast<char*>(buffer);
    int done = 0;
    while (done < count) {
        ssize_t n = ::read(handle, out + done, static_cast<size_t>(count - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return done > 0 ? done : -1;
        }
        if (n == 0)
            break;
        done += static_cast<int>(n);
    }
    return done;
}

TD_EXPORT int td_write(int handle, const void* buffer, int count)
{
    if (count < 0)
        return -1;
    const char* in = static_cast<const char*>(buffer);
    int done = 0;
    while (done < count) {
        ssize_t n = ::write(handle, in + done, static_cast<size_t>(count - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        done += static_cast<int>(n);
    }
    return done;
}

TD_EXPORT int td_close(int handle)
{
    return ::close(handle);
}

TD_EXPORT int td_commit(int handle)
{
    return ::fsync(handle);
}
