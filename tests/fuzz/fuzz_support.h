#pragma once
// What the reader fuzz targets share: a scratch file that each input is
// written to (the readers only read files), the array budget of a fuzzed
// load, and the one rule for exceptions that leave a load.
//
// Array placements: the readers refuse arrays past the file's placement
// budget. The budget of a real load (10^8 placements, over a gigabyte)
// lies above the fuzzer's memory limit, so a fuzzed load lowers it: an
// input whose arrays would expand further then takes the refusal path like
// any other malformed element, instead of being skipped.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <unistd.h>

#include "model/gds_file.h"
#include "util/text_error.h"

namespace TD::fuzz {

// The length and code of a stream file's HEADER record, its first four
// bytes: what makes a load take the binary reader.
inline constexpr std::string_view stream_start{"\x00\x06\x00\x02", 4};

// The placements the arrays of one fuzzed load may expand to.
inline constexpr std::uint64_t fuzz_array_placements = 200000;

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

// Loads the file. A reader reports what it cannot read in the log, so an
// exception leaving `read` is tolerated, except a read past the end of the
// file ("file seek error"): every rule must stop at the end of its range.
inline void load(const std::string& path)
{
    Lithoscan::GdsFile file(path);
    file.array_placement_limit = fuzz_array_placements;
    try {
        file.read();
    } catch (const util::FileError& e) {
        if (std::strcmp(e.what(), "file seek error") == 0) {
            std::fprintf(stderr, "a reader read past the end of the file\nlog:\n%s\n", file.log.str().c_str());
            std::abort();
        }
    } catch (...) {
    }
}

} // namespace TD::fuzz
