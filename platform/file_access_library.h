#pragma once
// The maker's file-access library, loaded at run time by its bare name.
// A missing library or entry point leaves a null and is reported by the
// caller, not here (the 64-bit file shows the error when it opens a file).
#include <cstdint>

namespace TD::platform {

// The library's file name as the run-time linker searches for it.
inline constexpr const char* kFileAccessLibraryName = "libtdru100.so";

using TdSeek = std::int64_t (*)(int handle, std::int64_t offset, int origin);
using TdRead = int (*)(int handle, void* buffer, int count);
using TdWrite = int (*)(int handle, const void* buffer, int count);
using TdOpen = int (*)(const char* path, int flags, int reserved);
using TdClose = int (*)(int handle);
using TdCommit = int (*)(int handle);

// The loaded library and its six entry points, in lookup order. Not
// copyable: it frees the library when destroyed.
struct FileAccessLibrary {
    explicit FileAccessLibrary(const char* name = kFileAccessLibraryName);
    ~FileAccessLibrary();
    FileAccessLibrary(const FileAccessLibrary&) = delete;
    FileAccessLibrary& operator=(const FileAccessLibrary&) = delete;

    // True when the library and all six entry points were found.
    bool complete() const
    {
        return module && td_seek && td_read && td_write && td_open && td_close && td_commit;
    }

    void* module = nullptr;
    TdSeek td_seek = nullptr;
    TdRead td_read = nullptr;
    TdWrite td_write = nullptr;
    TdOpen td_open = nullptr;
    TdClose td_close = nullptr;
    TdCommit td_commit = nullptr;
};

} // namespace TD::platform
