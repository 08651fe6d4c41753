// Byte-by-byte reading through File64::iterator against a plain loop over
// the same bytes in memory. Writes a 100 MB file to the temporary folder
// (or reads the file named on the command line), runs both walks a few
// times and prints the best time of each and their ratio in one run.
//
// Both walks run the same generic per-byte loop, the shape of a leaf rule:
// look at one byte, test its class, step on. Vectorising is kept off
// for both, since rules never walk in vectors (their loops end on a byte),
// so the figure measures what one byte costs through each iterator.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/file_size_signal.h"
#include "util/file64.h"

namespace {

constexpr std::int64_t kFileSize = 100 * 1000 * 1000;
constexpr int kRuns = 5;

struct Tally {
    std::uint64_t sum = 0;
    std::uint64_t blanks = 0;
};

// The walk both iterators run: the byte's value and whether it is a blank.
template <class It>
__attribute__((noinline, optimize("no-tree-vectorize"))) Tally walk(It first, It last)
{
    Tally t;
    for (; !(first == last); ++first) {
        const unsigned char b = static_cast<unsigned char>(*first);
        t.sum += b;
        // Branch-free, so that mispredictions do not hide the access cost.
        t.blanks += static_cast<unsigned>(b == ' ') | static_cast<unsigned>(b == '\n');
    }
    return t;
}

template <class F>
double best_seconds(F&& f, Tally& tally)
{
    double best = 1e30;
    for (int run = 0; run < kRuns; ++run) {
        const auto start = std::chrono::steady_clock::now();
        tally = f();
        const std::chrono::duration<double> d = std::chrono::steady_clock::now() - start;
        best = std::min(best, d.count());
    }
    return best;
}

// Text-like bytes: digits, letters and signs with some blanks.
std::vector<unsigned char> make_bytes(std::int64_t size)
{
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    std::uint32_t state = 12345;
    for (auto& b : bytes) {
        state = state * 1664525u + 1013904223u;
        const unsigned r = state >> 24;
        b = r < 40 ? ' ' : r < 44 ? '\n' : static_cast<unsigned char>('0' + r % 75);
    }
    return bytes;
}

} // namespace

int main(int argc, char** argv)
{
    TD::platform::ignore_file_size_signal();
    std::filesystem::path path;
    bool made = false;
    if (argc > 1) {
        path = argv[1];
    } else {
        path = std::filesystem::temp_directory_path()
            / ("file64_bench-" + std::to_string(::getpid()) + ".bin");
        const std::vector<unsigned char> bytes = make_bytes(kFileSize);
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
        made = true;
    }

    std::vector<unsigned char> memory;
    {
        std::ifstream in(path, std::ios::binary);
        memory.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const double megabytes = static_cast<double>(memory.size()) / 1e6;

    Tally plain_tally;
    Tally file_tally;
    double plain = 0;
    double file = 0;
    try {
        plain = best_seconds([&] { return walk(memory.data(), memory.data() + memory.size()); }, plain_tally);
        file = best_seconds(
            [&] {
                TD::util::File64 f(path.string(), true);
                return walk(f.begin(), f.end());
            },
            file_tally);
    } catch (const TD::util::FileError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    if (made)
        std::filesystem::remove(path);

    if (plain_tally.sum != file_tally.sum || plain_tally.blanks != file_tally.blanks) {
        std::fprintf(stderr, "the two walks disagree\n");
        return 1;
    }
    std::printf("bytes: %.1f MB, best of %d runs\n", megabytes, kRuns);
    std::printf("plain loop in memory:   %8.3f s  %8.1f MB/s\n", plain, megabytes / plain);
    std::printf("File64::iterator:       %8.3f s  %8.1f MB/s\n", file, megabytes / file);
    std::printf("ratio File64 / plain:   %8.2f\n", file / plain);
    return 0;
}
