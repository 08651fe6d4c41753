#include "util/file64.h"

#include <algorithm>

#include "platform/file_access_library.h"
#include "platform/message_box.h"

namespace TD::util {

namespace {

// Flags of the C run time's low-level open for a binary file.
constexpr int kOpenReadOnly = 0x8000;
constexpr int kOpenReadWrite = 0x8002;
constexpr int kSeekFromStart = 0;
constexpr int kSeekFromEnd = 2;

// Built by this unit's initialisation, before the main window exists.
DllLoader global_loader;
std::atomic<DllLoader*> installed_loader{nullptr};

const DllLoader& current_loader()
{
    DllLoader* installed = installed_loader.load();
    return installed ? *installed : global_loader;
}

} // namespace

DllLoader& dll_loader()
{
    return global_loader;
}

DllLoader* install_file_access_library(DllLoader* library)
{
    return installed_loader.exchange(library);
}

File64::File64(const std::string& path, bool read_only)
    : imp_(std::make_unique<File64Imp>(path, read_only, current_loader()))
{
}

File64::~File64() = default;

long double File64::progress() const
{
    return imp_->progress();
}

File64::File64Imp::File64Imp(const std::string& path, bool read_only, const DllLoader& library)
    : library_(&library)
{
    if (!library.complete()) {
        platform::message_box("Failed to load tdru100.dll\nReinstall software", "Error",
                              platform::MessageIcon::error, platform::MessageButtons::ok);
        throw FileError("Can't open file");
    }
    handle_ = library.td_open(path.c_str(), read_only ? kOpenReadOnly : kOpenReadWrite, 0);
    size_ = library.td_seek(handle_, 0, kSeekFromEnd);
    const std::int64_t start = library.td_seek(handle_, 0, kSeekFromStart);
    window_.assign(static_cast<std::size_t>(window_size), 0);
    set_window(start, 0);
    if (handle_ <= 0 || start != 0) {
        // The destructor will not run for a throwing constructor.
        if (handle_ > 0)
            library.td_close(handle_);
        throw FileError("Can't open file");
    }
    // Not tested: a failing or empty first read leaves no valid bytes and
    // the first `at` refills.
    set_window(0, library.td_read(handle_, window_.data(), window_size));
}

File64::File64Imp::~File64Imp()
{
    // A destructor cannot report: a failed write-back is dropped.
    try {
        write_back();
    } catch (const FileError&) {
    }
    library_->td_close(handle_);
}

long double File64::File64Imp::progress() const
{
    if (size_ <= 0)
        return 0;
    return static_cast<long double>(published_start_.load(std::memory_order_relaxed))
        / static_cast<long double>(size_);
}

void File64::File64Imp::set_window(std::int64_t start, std::int32_t length)
{
    window_start_ = start;
    window_length_ = length;
    published_start_.store(start, std::memory_order_relaxed);
    // Never serve bytes past the buffer or past the size taken at open,
    // whatever the read reported.
    std::int64_t span = std::min<std::int64_t>(length, window_size);
    span = std::min(span, size_ - start);
    window_span_ = span > 0 ? static_cast<std::uint64_t>(span) : 0;
}

unsigned char File64::File64Imp::refill(std::int64_t position)
{
    if (position >= size_)
        throw FileError("file seek error");
    write_back();
    const std::int64_t start = library_->td_seek(handle_, position, kSeekFromStart);
    if (start < 0)
        throw FileError("file seek error");
    set_window(start, library_->td_read(handle_, window_.data(), window_size));
    if (window_length_ <= 0)
        throw FileError("file read error");
    return window_[0];
}

void File64::File64Imp::write_back()
{
    if (!dirty_)
        return;
    if (library_->td_seek(handle_, window_start_, kSeekFromStart) < 0)
        throw FileError("file seek error");
    if (library_->td_write(handle_, window_.data(), window_length_) < 0)
        throw FileError("file write error");
    dirty_ = false;
}

} // namespace TD::util
