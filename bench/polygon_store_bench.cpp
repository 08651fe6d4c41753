// Storing polygons into a cell the way a reader does: build the vertex
// list for one element, then hand it to Cell::add_polygon. Copying it costs
// a second allocation and a copy per polygon; moving it hands the vertex
// storage over. Each iteration fills a fresh cell with 100,000 seven-point
// outlines on 10 layers.
#include <benchmark/benchmark.h>
#include <utility>

#include "model/cell.h"

namespace {

constexpr int kPolygons = 100000;
constexpr unsigned kLayers = 10;

TD::Lithoscan::Poly outline_at(int i)
{
    const int x = (i % 1000) * 1000, y = (i / 1000) * 1000;
    return {{x, y}, {x + 600, y}, {x + 600, y + 300}, {x + 300, y + 300},
            {x + 300, y + 600}, {x, y + 600}, {x, y}};
}

template <bool kMove>
void StorePolygons(benchmark::State& state)
{
    for (auto _ : state) {
        TD::Lithoscan::Cell cell("TOP");
        for (int i = 0; i < kPolygons; ++i) {
            TD::Lithoscan::Poly p = outline_at(i);  // what the reader builds
            const unsigned key = 1 + static_cast<unsigned>(i) % kLayers;
            if constexpr (kMove)
                cell.add_polygon(std::move(p), key);
            else
                cell.add_polygon(static_cast<const TD::Lithoscan::Poly&>(p), key);
        }
        benchmark::DoNotOptimize(cell.polygon_count());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kPolygons);
}

void Copied(benchmark::State& state) { StorePolygons<false>(state); }
void Moved(benchmark::State& state) { StorePolygons<true>(state); }

BENCHMARK(Copied)->Unit(benchmark::kMillisecond);
BENCHMARK(Moved)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
