#pragma once
// File64: byte-by-byte random access to a file of any size (64-bit
// positions) through one 65,536-byte window, over the maker's file-access
// library. The GDSII readers walk a file with `File64::iterator`, on which
// the grammar rules run.
//
// Failures are thrown as FileError (util/text_error.h) with the texts
// "Can't open file", "file seek error", "file read error", "file write
// error". A File64 is
// open from construction to destruction and belongs to the thread that
// reads it; only `progress()` may be called from another thread meanwhile.
// Iterators hold a plain pointer to the implementation and must not
// outlive their File64.
#include <atomic>
#include <compare>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "util/no_copy.h"
#include "util/text_error.h"

namespace TD::platform {
struct FileAccessLibrary;
}

namespace TD::util {

// The file-access library, loaded by its bare name once when the program
// starts (a missing library or entry point leaves nulls, reported only when
// a File64 opens) and freed when it ends.
using DllLoader = platform::FileAccessLibrary;

// The global loader.
DllLoader& dll_loader();

// Makes File64 opens use `library` instead of the global loader (not owned;
// null restores the global one) and returns the one used before. For tests
// that need a missing library or a failing entry point; a File64 keeps the
// library it was opened with.
DllLoader* install_file_access_library(DllLoader* library);

class File64 : NoCopy {
public:
    class File64Imp;
    class iterator;

    static constexpr std::int32_t window_size = 65536;

    // Opens `path` (8-bit) read-only or read-write and reads its first
    // window. Throws "Can't open file"; when the library is incomplete it
    // first shows the "Error" box "Failed to load tdru100.dll\nReinstall
    // software".
    File64(const std::string& path, bool read_only);
    // Writes back a dirty window and closes the file.
    ~File64();

    iterator begin() const;
    // One past the last byte: position size().
    iterator end() const;
    std::int64_t size() const;
    // Window start / size in [0, 1), 0 for an empty file. Advances in steps
    // of up to one window. Safe to call from another thread while a reader
    // walks the file.
    long double progress() const;

private:
    std::unique_ptr<File64Imp> imp_;
};

// The open file: handle, size, and the window over it. `at` serves a byte
// inside the window inline; anything else refills the window starting at
// the requested position (never at a multiple of the window size), so a
// forward walk touches each byte of the file once.
class File64::File64Imp : NoCopy {
public:
    File64Imp(const std::string& path, bool read_only, const DllLoader& library);
    ~File64Imp();

    // The byte at `position`. Throws "file seek error" for a position at or
    // past the end (without calling the library), and the refill's errors.
    unsigned char at(std::int64_t position)
    {
        // One unsigned compare covers window start <= position < end.
        const std::uint64_t offset =
            static_cast<std::uint64_t>(position) - static_cast<std::uint64_t>(window_start_);
        if (offset < window_span_) [[likely]]
            return window_[offset];
        return refill(position);
    }

    // The n bytes from `position` on, as a pointer into the window, when
    // the window holds all of them; else null. Never refills. Lets a record
    // reader check and decode a whole record in place instead of calling
    // `at` once per byte.
    const unsigned char* window_span(std::int64_t position, std::uint32_t n) const
    {
        const std::uint64_t offset =
            static_cast<std::uint64_t>(position) - static_cast<std::uint64_t>(window_start_);
        if (offset <= window_span_ && n <= window_span_ - offset)
            return window_.data() + offset;
        return nullptr;
    }

    // The n bytes from `position` on into `out`, with the refills and the
    // errors that n calls of `at` would give: one copy when the window
    // holds them all, else byte by byte.
    void copy(std::int64_t position, std::uint32_t n, unsigned char* out)
    {
        if (const unsigned char* bytes = window_span(position, n)) {
            if (n != 0)
                std::memcpy(out, bytes, n);
            return;
        }
        for (std::uint32_t i = 0; i < n; ++i)
            out[i] = at(position + static_cast<std::int64_t>(i));
    }

    std::int64_t size() const { return size_; }
    long double progress() const;

private:
    friend class File64Probe; // lets tests reach the write-back path

    unsigned char refill(std::int64_t position);
    void write_back();
    void set_window(std::int64_t start, std::int32_t length);

    const DllLoader* library_;
    std::int32_t handle_ = 0;
    std::int64_t size_ = 0;
    std::int64_t window_start_ = 0;
    // What the last read returned (0 or less after a failed read).
    std::int32_t window_length_ = 0;
    // The bytes of the window that `at` may serve: the read length, kept
    // inside the buffer and the size taken at open.
    std::uint64_t window_span_ = 0;
    std::vector<unsigned char> window_;
    // When true the window is written back before it is replaced and at
    // close. Nothing here sets it: reading never does.
    bool dirty_ = false;
    // The window start as `progress` reads it from another thread.
    std::atomic<std::int64_t> published_start_{0};
};

// A file and a 64-bit byte position. Dereferencing reads through the
// window (`File64Imp::at`); nothing is cached in the iterator. Equal when
// both file and position are equal.
class File64::iterator {
public:
    using iterator_concept = std::random_access_iterator_tag;
    // Dereferencing yields a value, not a reference, so for the older
    // iterator categories this is an input iterator.
    using iterator_category = std::input_iterator_tag;
    using value_type = unsigned char;
    using difference_type = std::int64_t;
    using reference = unsigned char;
    using pointer = void;

    iterator() = default;
    iterator(File64Imp* imp, std::int64_t position) : imp_(imp), position_(position) {}

    unsigned char operator*() const { return imp_->at(position_); }
    unsigned char operator[](difference_type n) const { return imp_->at(position_ + n); }

    iterator& operator++()
    {
        ++position_;
        return *this;
    }
    iterator operator++(int)
    {
        iterator before = *this;
        ++position_;
        return before;
    }
    iterator& operator--()
    {
        --position_;
        return *this;
    }
    iterator operator--(int)
    {
        iterator before = *this;
        --position_;
        return before;
    }
    iterator& operator+=(difference_type n)
    {
        position_ += n;
        return *this;
    }
    iterator& operator-=(difference_type n)
    {
        position_ -= n;
        return *this;
    }
    friend iterator operator+(iterator it, difference_type n) { return it += n; }
    friend iterator operator+(difference_type n, iterator it) { return it += n; }
    friend iterator operator-(iterator it, difference_type n) { return it -= n; }
    friend difference_type operator-(const iterator& a, const iterator& b)
    {
        return a.position_ - b.position_;
    }

    friend bool operator==(const iterator& a, const iterator& b)
    {
        return a.imp_ == b.imp_ && a.position_ == b.position_;
    }
    // Ordered by position; only iterators of one file are compared.
    friend std::strong_ordering operator<=>(const iterator& a, const iterator& b)
    {
        return a.position_ <=> b.position_;
    }

    std::int64_t position() const { return position_; }
    File64Imp* imp() const { return imp_; }

private:
    File64Imp* imp_ = nullptr;
    std::int64_t position_ = 0;
};

inline File64::iterator File64::begin() const
{
    return iterator(imp_.get(), 0);
}

inline File64::iterator File64::end() const
{
    return iterator(imp_.get(), imp_->size());
}

inline std::int64_t File64::size() const
{
    return imp_->size();
}

} // namespace TD::util
