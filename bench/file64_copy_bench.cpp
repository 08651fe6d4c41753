// Copying whole GDSII records out of a File64: byte by byte through `at`
// (as a record rule did, one call per byte) against `File64Imp::copy`,
// which takes the record from the window in one go when it lies inside.
//
// The file is a stream of records of the sizes that dominate mask data
// (LAYER and DATATYPE of 6 bytes, a rectangle's XY of 44, ENDEL of 4), each
// copied as header then data, the way the binary reader takes them.
#include <benchmark/benchmark.h>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "util/file64.h"

namespace {

constexpr std::int64_t kFileSize = 32 * 1000 * 1000;
// BOUNDARY, LAYER, DATATYPE, XY of five points, ENDEL.
constexpr std::uint32_t kRecordSizes[] = {4, 6, 6, 44, 4};

class BenchFile {
public:
    BenchFile()
        : path_(std::filesystem::temp_directory_path()
                / ("file64_copy_bench-" + std::to_string(::getpid()) + ".bin"))
    {
        std::vector<char> bytes(static_cast<std::size_t>(kFileSize));
        std::uint32_t state = 7;
        for (auto& b : bytes) {
            state = state * 1664525u + 1013904223u;
            b = static_cast<char>(state >> 24);
        }
        std::ofstream(path_, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    ~BenchFile() { std::filesystem::remove(path_); }
    std::string path() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

const BenchFile& bench_file()
{
    static const BenchFile file;
    return file;
}

// Walks the file record by record, copying each with `copy_record`.
template <class CopyRecord>
void walk_records(benchmark::State& state, CopyRecord copy_record)
{
    TD::util::File64 file(bench_file().path(), true);
    TD::util::File64::File64Imp& imp = *file.begin().imp();
    unsigned char buffer[65536];
    for (auto _ : state) {
        std::int64_t position = 0;
        std::size_t kind = 0;
        std::uint64_t sum = 0;
        while (position + 64 <= kFileSize) {
            const std::uint32_t size = kRecordSizes[kind];
            kind = (kind + 1) % std::size(kRecordSizes);
            copy_record(imp, position, 4, buffer);
            copy_record(imp, position + 4, size - 4, buffer + 4);
            sum += buffer[0] + buffer[size - 1];
            position += size;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kFileSize);
}

void ByteByByte(benchmark::State& state)
{
    walk_records(state, [](TD::util::File64::File64Imp& imp, std::int64_t position, std::uint32_t n,
                           unsigned char* out) {
        for (std::uint32_t i = 0; i < n; ++i)
            out[i] = imp.at(position + i);
    });
}

void WholeRecord(benchmark::State& state)
{
    walk_records(state, [](TD::util::File64::File64Imp& imp, std::int64_t position, std::uint32_t n,
                           unsigned char* out) { imp.copy(position, n, out); });
}

BENCHMARK(ByteByByte)->Unit(benchmark::kMillisecond);
BENCHMARK(WholeRecord)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
