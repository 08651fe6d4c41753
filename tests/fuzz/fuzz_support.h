#pragma once
// What the reader fuzz targets share: a scratch file that each input is
// written to (the readers only read files), the count of placements an
// input's arrays would expand to, and the one rule for exceptions that
// leave a load.
//
// Array placements: an AREF of up to 32,767 x 32,767 placements is a valid
// element, and the readers store every placement. Such an input describes
// up to 2^30 placements in a few dozen bytes; loading it is correct but
// would only measure the fuzzer's memory limit. Inputs whose arrays would
// expand beyond `max_array_placements` are therefore skipped, counted
// generously (every byte pattern that could be read as an array count).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <unistd.h>

#include "model/gds_file.h"

namespace TD::fuzz {

// The length and code of a stream file's HEADER record, its first four
// bytes: what makes a load take the binary reader.
inline constexpr std::string_view stream_start{"\x00\x06\x00\x02", 4};

// More placements than this for one input are not worth loading.
inline constexpr std::uint64_t max_array_placements = 200000;

// A file in a private folder of its own, rewritten for every input and
// removed when the process ends normally.
class ScratchFile {
public:
    explicit ScratchFile(const char* name)
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/lithoscan-fuzz-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            std::abort();
        folder_ = pattern;
        path_ = folder_ + "/" + name;
    }
    ~ScratchFile()
    {
        std::remove(path_.c_str());
        ::rmdir(folder_.c_str());
    }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    // Replaces the file's contents with `prefix` then `data`.
    void write(std::string_view prefix, const std::uint8_t* data, std::size_t size) const
    {
        std::FILE* f = std::fopen(path_.c_str(), "wb");
        if (!f)
            std::abort();
        const bool ok = std::fwrite(prefix.data(), 1, prefix.size(), f) == prefix.size() &&
                        (size == 0 || std::fwrite(data, 1, size, f) == size);
        if (std::fclose(f) != 0 || !ok)
            std::abort();
    }

    const std::string& path() const { return path_; }

private:
    std::string folder_;
    std::string path_;
};

// A count saturated at the limit, so no sum of products can wrap.
inline void add_placements(std::uint64_t& total, std::uint32_t columns, std::uint32_t rows)
{
    const bool valid = columns >= 1 && columns <= 32767 && rows >= 1 && rows <= 32767;
    if (valid && total <= max_array_placements)
        total += static_cast<std::uint64_t>(columns) * rows;
}

// Every COLROW record pattern (length 8, code 13 02) at any offset.
inline std::uint64_t binary_array_placements(const std::uint8_t* data, std::size_t size)
{
    std::uint64_t total = 0;
    for (std::size_t i = 0; i + 8 <= size; ++i)
        if (data[i] == 0x00 && data[i + 1] == 0x08 && data[i + 2] == 0x13 && data[i + 3] == 0x02) {
            // Signed 16-bit counts; a negative one is outside 1..32767.
            const std::uint32_t columns = (static_cast<std::uint32_t>(data[i + 4]) << 8) | data[i + 5];
            const std::uint32_t rows = (static_cast<std::uint32_t>(data[i + 6]) << 8) | data[i + 7];
            add_placements(total, columns, rows);
        }
    return total;
}

// The ASCII form COLROW = c : r, with the number rules' blanks, signs and
// 32-bit wrap.
inline std::uint64_t ascii_array_placements(const std::uint8_t* data, std::size_t size)
{
    auto blanks = [&](std::size_t i) {
        while (i < size && (data[i] == ' ' || data[i] == '\t' || data[i] == '\r' || data[i] == '\n'))
            ++i;
        return i;
    };
    // Returns the position after the number, or 0 when there is none.
    auto number = [&](std::size_t i, std::uint32_t& value) -> std::size_t {
        i = blanks(i);
        const bool negative = i < size && data[i] == '-';
        if (negative)
            i = blanks(i + 1);
        if (i < size && data[i] == '+')
            ++i;
        const std::size_t digits = i;
        value = 0;
        while (i < size && data[i] >= '0' && data[i] <= '9')
            value = value * 10u + static_cast<std::uint32_t>(data[i++] - '0');
        if (i == digits)
            return 0;
        if (negative)
            value = 0u - value;
        return i;
    };
    static constexpr char keyword[] = "COLROW";
    constexpr std::size_t keyword_size = sizeof keyword - 1;
    std::uint64_t total = 0;
    for (std::size_t i = 0; i + keyword_size <= size; ++i) {
        if (std::memcmp(data + i, keyword, keyword_size) != 0)
            continue;
        std::size_t p = blanks(i + keyword_size);
        if (p >= size || data[p] != '=')
            continue;
        std::uint32_t columns = 0, rows = 0;
        p = number(p + 1, columns);
        if (p == 0)
            continue;
        p = blanks(p);
        if (p >= size || data[p] != ':')
            continue;
        if (number(p + 1, rows) == 0)
            continue;
        add_placements(total, columns, rows);
    }
    return total;
}

// Loads the file. A reader reports what it cannot read in the log, so an
// exception leaving `read` is tolerated, except a read past the end of the
// file ("file seek error"): every rule must stop at the end of its range.
inline void load(const std::string& path)
{
    Lithoscan::GdsFile file(path);
    try {
        file.read();
    } catch (const char* text) {
        if (std::strcmp(text, "file seek error") == 0) {
            std::fprintf(stderr, "a reader read past the end of the file\nlog:\n%s\n", file.log.str().c_str());
            std::abort();
        }
    } catch (...) {
    }
}

} // namespace TD::fuzz
