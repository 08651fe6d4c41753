#pragma once
// Damaged copies of a layout file for the damaged-file tests: the file cut
// short at record boundaries and at random offsets, and the file with one
// random byte changed. Random choices come from a generator with a fixed
// seed, so every run damages the same bytes and a failure can be repeated.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "bench/record_writer.h"

namespace TD::test {

namespace gds = TD::Lithoscan::gds;

// How much damage one file gets besides a cut at every record boundary.
struct DamagePlan {
    std::size_t random_cuts = 64;
    std::size_t byte_flips = 64;
    std::uint32_t seed = 20240611;
};

// One damaged copy: what was done (for failure messages), its bytes, and
// whether it is the original cut short (its bytes are then a prefix of the
// original).
struct Damage {
    std::string what;
    std::string bytes;
    bool cut = false;
};

// A stream record's two big-endian header words: its length, then its code
// (record type << 8 | data type).
inline std::size_t stream_record_length(const std::string& bytes, std::size_t start)
{
    return (static_cast<unsigned char>(bytes[start]) << 8) | static_cast<unsigned char>(bytes[start + 1]);
}
inline std::uint16_t stream_record_code(const std::string& bytes, std::size_t start)
{
    return static_cast<std::uint16_t>(stream_record_length(bytes, start + 2));
}

// Where the records of a stream file begin, following the length fields
// from offset 0 up to the first length below 4 or past the end. The file's
// end is not included.
inline std::vector<std::size_t> stream_record_starts(const std::string& bytes)
{
    std::vector<std::size_t> starts;
    std::size_t pos = 0;
    while (pos + 4 <= bytes.size()) {
        const std::size_t length = stream_record_length(bytes, pos);
        if (length < 4 || pos + length > bytes.size())
            break;
        starts.push_back(pos);
        pos += length;
    }
    return starts;
}

// The end of the stream file's ENDLIB record, or 0 when its record chain
// has none.
inline std::size_t stream_library_end(const std::string& bytes)
{
    for (std::size_t start : stream_record_starts(bytes))
        if (stream_record_code(bytes, start) == gds::ENDLIB)
            return start + 4;
    return 0;
}

// Where the lines of a text begin: offset 0 and every offset after an LF.
inline std::vector<std::size_t> line_starts(const std::string& bytes)
{
    std::vector<std::size_t> starts{0};
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i)
        if (bytes[i] == '\n')
            starts.push_back(i + 1);
    return starts;
}

// Calls `use` with each damaged copy of `bytes`: cut at each of the given
// record boundaries, cut at random offsets, then with one random byte
// replaced by a different value.
inline void for_each_damage(const std::string& bytes, const std::vector<std::size_t>& boundaries,
                            const DamagePlan& plan, const std::function<void(const Damage&)>& use)
{
    for (std::size_t cut : boundaries)
        use({"cut at record boundary " + std::to_string(cut), bytes.substr(0, cut), true});
    if (bytes.empty())
        return;
    std::mt19937 random(plan.seed);
    // Plain modulo of the generator's output: the same on every library,
    // unlike the standard distributions.
    auto below = [&random](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    for (std::size_t i = 0; i < plan.random_cuts; ++i) {
        const std::size_t cut = below(bytes.size());
        use({"cut at " + std::to_string(cut), bytes.substr(0, cut), true});
    }
    for (std::size_t i = 0; i < plan.byte_flips; ++i) {
        const std::size_t at = below(bytes.size());
        const auto change = static_cast<unsigned char>(1 + below(255));  // never 0: the byte must change
        std::string damaged = bytes;
        damaged[at] = static_cast<char>(static_cast<unsigned char>(damaged[at]) ^ change);
        use({"byte " + std::to_string(at) + " xor " + std::to_string(change), std::move(damaged), false});
    }
}

} // namespace TD::test
