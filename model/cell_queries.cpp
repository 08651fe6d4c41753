// The read-only hierarchy questions of a cell: layer keys, counts, depth
// and the text search.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <set>
#include <unordered_set>

#include "model/cell.h"
#include "model/placed_tally.h"

namespace TD::Lithoscan {

namespace {

// Packs the layer key into the high 32 bits and the depth into the low 32 bits, so key 5 at depth
// 2 becomes 0x0000000500000002; with 32-bit unsigned values each (key, depth) pair gets its own
// cache entry.
std::uint64_t cache_key(unsigned key, unsigned depth) { return (std::uint64_t{key} << 32) | depth; }

// Calls f(cell) for every placement, plain first, in stored order.
template <class F>
void for_each_placed(const Cell& c, F&& f)
{
    for (const auto& p : c.instances)
        f(p.cell);
    for (const auto& p : c.transformed_instances)
        f(p.cell);
}

// Selects both which per-layer count own_count reads and which of the cell's three caches cache_of
// returns.
enum class Kind { rects, polygons, texts };

// Counts only this cell's own shapes of one kind on one layer; a key absent from layer_map gives
// 0.
std::uint64_t own_count(const Cell& c, unsigned key, Kind kind)
{
    const auto it = c.layer_map.find(key);
    if (it == c.layer_map.end())
        return 0;
    switch (kind) {
    case Kind::rects:
        return it->second.rect_count();
    case Kind::polygons:
        return it->second.polygon_count();
    case Kind::texts:
        return it->second.text_count();
    }
    // Reached only if kind holds a value outside the three enumerators.
    return 0;
}

// Hands back a writable map from a const cell, so the three count caches must be mutable members;
// texts fall out of the switch to the text cache.
std::map<std::uint64_t, std::uint64_t>& cache_of(const Cell& c, Kind kind)
{
    switch (kind) {
    case Kind::rects:
        return c.layer_rect_counts;
    case Kind::polygons:
        return c.layer_polygon_counts;
    case Kind::texts:
        break;
    }
    return c.layer_text_counts;
}

// Memoised per (key, depth): depth 0 is the own count, and depth d adds each distinct placed
// cell's count at d-1 times its placements. Example: 2 own rects on layer 1 plus child A placed 3
// times with 4 rects gives 2 + 3*4 = 14 at depth 1, saturating rather than wrapping.
std::uint64_t layer_count_of(const Cell& c, unsigned key, unsigned depth, Kind kind)
{
    auto& cache = cache_of(c, kind);
    const std::uint64_t k = cache_key(key, depth);
    if (const auto found = cache.find(k); found != cache.end())
        return found->second;

    std::uint64_t result = own_count(c, key, kind);
    if (depth != 0)
        // Each distinct placed cell is asked once; every placement adds it.
        PlacedTally(c).for_each([&](const Cell& placed, std::uint64_t placements) {
            result = add_count(result, times_count(placements, layer_count_of(placed, key, depth - 1, kind)));
        });
    // Stored only after the children's counts, so the recursion has already cached every level
    // below.
    cache.emplace(k, result);
    return result;
}

} // namespace

// Layer keys of this cell and of the cells placed down to `depth` levels below it.
LayerSet Cell::layers(unsigned depth) const
{
    // Past the int range a depth reaches every level (no hierarchy is that
    // deep), which is the flattened set the walks keep: taken once instead
    // of a pass below every placement of every cell on each call.
    if (depth > static_cast<unsigned>(std::numeric_limits<int>::max())) {
        const std::vector<unsigned>& keys = flat_layers();
        return LayerSet(keys.begin(), keys.end());
    }
    LayerSet keys;
    for (const auto& [key, l] : layer_map)
        keys.insert(keys.end(), key);
    if (depth != 0) {
        // A cell placed many times, as in an array, is walked once; null placements are skipped.
        std::unordered_set<const Cell*> visited;
        for_each_placed(*this, [&](const Cell* placed) {
            if (!placed || !visited.insert(placed).second)
                return;
            const LayerSet below = placed->layers(depth - 1);
            keys.insert(below.begin(), below.end());
        });
    }
    return keys;
}

// Lazily builds the flattened layer sets with double-checked locking; the acquire load pairs with
// the release store below, so a true flag means all the vectors are fully written. Returns only
// the keys found under placements, e.g. own {1} and children {2,3} give {2,3} here and {1,2,3}
// from flat_layers.
const std::vector<unsigned>& Cell::placed_layers() const
{
    if (!flat_layers_valid.load(std::memory_order_acquire)) {
        // Placed cells first, each under its own mutex alone (as for the
        // box): a thread then holds one of these mutexes at a time, and the
        // sets read under this cell's mutex below are already valid.
        std::vector<const Cell*> distinct;
        std::unordered_set<const Cell*> visited;
        // A cheap check before the hash set, since array elements repeat one cell in a row.
        const Cell* last = nullptr; // arrays repeat one cell in a row
        for_each_placed(*this, [&](const Cell* placed) {
            if (!placed || placed == last || !visited.insert(placed).second)
                return;
            last = placed;
            // Called only for its side effect: the child's sets are completed under the child's
            // own mutex before this cell's mutex is taken.
            placed->flat_layers();
            distinct.push_back(placed);
        });
        util::Lock<util::SimpleMutex> lock(flat_layers_mutex);
        // Checked again under the lock because another thread may have finished the sets since the
        // unlocked test.
        if (!flat_layers_valid.load(std::memory_order_relaxed)) {
            std::set<unsigned> below, shapes;
            for (const Cell* placed : distinct) {
                const std::vector<unsigned>& keys = placed->flat_layers();
                below.insert(keys.begin(), keys.end());
                shapes.insert(placed->flat_shape_layer_keys.begin(), placed->flat_shape_layer_keys.end());
            }
            // Taken before this cell's own keys are merged in, so it holds only what placed cells
            // contribute.
            placed_layer_keys.assign(below.begin(), below.end());
            for (const auto& [key, l] : layer_map) {
                below.insert(key);
                // Only layers that hold shapes enter the shape set; other layers still count as
                // flat layers.
                if (l.holds_shapes())
                    shapes.insert(key);
            }
            flat_shape_layer_keys.assign(shapes.begin(), shapes.end());
            flat_layer_keys.assign(below.begin(), below.end());
            flat_layer_bits = 0;
            // ORs one summary bit per flattened key into a single 64-bit mask.
            for (unsigned key : flat_layer_keys)
                flat_layer_bits |= layer_key_bit(key);
            // Must come last, after every field is assigned, or a reader on the fast path could
            // see partial sets.
            flat_layers_valid.store(true, std::memory_order_release);
        }
    }
    return placed_layer_keys;
}

const std::vector<unsigned>& Cell::flat_layers() const
{
    // Called for the fill; the flat set it returns is complete afterwards.
    placed_layers();
    return flat_layer_keys;
}

const std::vector<unsigned>& Cell::flat_shape_layers() const
{
    placed_layers();
    return flat_shape_layer_keys;
}

std::uint64_t Cell::flat_layer_summary() const
{
    placed_layers();
    return flat_layer_bits;
}

std::uint64_t Cell::rect_count() const
{
    std::uint64_t n = 0;
    for (const auto& [key, l] : layer_map)
        n += l.rect_count();
    return n;
}

std::uint64_t Cell::polygon_count() const
{
    std::uint64_t n = 0;
    for (const auto& [key, l] : layer_map)
        n += l.polygon_count();
    return n;
}

std::uint64_t Cell::flat_count(bool rects) const
{
    // -1 in a cache means not yet computed; each total has its own mutex.
    util::SimpleMutex& mutex = rects ? flat_rect_mutex : flat_polygon_mutex;
    const std::int64_t& cache = rects ? flat_rect_count_cache : flat_polygon_count_cache;
    {
        util::Lock<util::SimpleMutex> lock(mutex);
        if (cache != -1)
            return static_cast<std::uint64_t>(cache);
    }
    // Both totals are taken in one pass over the placements (a drawing
    // asks for both).
    const FlatCounts both = flat_counts();
    return rects ? both.rects : both.polygons;
}

Cell::FlatCounts Cell::flat_counts() const
{
    auto cached = [](util::SimpleMutex& mutex, const std::int64_t& cache) {
        util::Lock<util::SimpleMutex> lock(mutex);
        return cache;
    };
    const std::int64_t known_rects = cached(flat_rect_mutex, flat_rect_count_cache);
    const std::int64_t known_polygons = cached(flat_polygon_mutex, flat_polygon_count_cache);
    // When both totals are known, the walk over placements is skipped.
    if (known_rects != -1 && known_polygons != -1)
        return {static_cast<std::uint64_t>(known_rects), static_cast<std::uint64_t>(known_polygons)};
    // Each distinct placed cell is asked once (under its own mutexes alone,
    // none of this cell's held, so a deep hierarchy never has one mutex per
    // level held at once) and adds its counts times its placements. The
    // sums saturate, so their order does not matter.
    FlatCounts below{0, 0};
    PlacedTally(*this).for_each([&](const Cell& placed, std::uint64_t placements) {
        const FlatCounts counts = placed.flat_counts();
        below.rects = add_count(below.rects, times_count(placements, counts.rects));
        below.polygons = add_count(below.polygons, times_count(placements, counts.polygons));
    });
    // Writes only if the cache is still -1, so a total stored first by another thread wins; the
    // sum is capped at count_limit before conversion to int64.
    auto keep = [](util::SimpleMutex& mutex, std::int64_t& cache, std::uint64_t own, std::uint64_t under) {
        util::Lock<util::SimpleMutex> lock(mutex);
        if (cache == -1)
            cache = static_cast<std::int64_t>(std::min(add_count(own, under), count_limit));
        return static_cast<std::uint64_t>(cache);
    };
    // rect_count and polygon_count add this cell's own shapes to the totals from below.
    return {keep(flat_rect_mutex, flat_rect_count_cache, rect_count(), below.rects),
            keep(flat_polygon_mutex, flat_polygon_count_cache, polygon_count(), below.polygons)};
}

std::uint64_t Cell::flat_rect_count() const { return flat_count(true); }
std::uint64_t Cell::flat_polygon_count() const { return flat_count(false); }

std::uint64_t Cell::layer_rect_count(unsigned key, unsigned depth) const
{
    return layer_count_of(*this, key, depth, Kind::rects);
}

std::uint64_t Cell::layer_polygon_count(unsigned key, unsigned depth) const
{
    return layer_count_of(*this, key, depth, Kind::polygons);
}

std::uint64_t Cell::layer_text_count(unsigned key, unsigned depth) const
{
    return layer_count_of(*this, key, depth, Kind::texts);
}

void Cell::count_layer_shapes(unsigned key, unsigned depth) const
{
    // Fills the rect, polygon and text caches for (key, depth) in one pass, computing only the
    // kinds still missing.
    const std::uint64_t k = cache_key(key, depth);
    const Kind kinds[] = {Kind::rects, Kind::polygons, Kind::texts};
    bool lacking[3];
    std::uint64_t result[3] = {0, 0, 0};
    bool any = false;
    for (int i = 0; i < 3; ++i) {
        lacking[i] = !cache_of(*this, kinds[i]).contains(k);
        any = any || lacking[i];
        if (lacking[i])
            result[i] = own_count(*this, key, kinds[i]);
    }
    // All three are cached already, so nothing is walked.
    if (!any)
        return;
    if (depth != 0) {
        // Iterates every placement rather than each distinct cell, so each placement adds its
        // count once, e.g. three placements of A add A's count three times; repeats are served
        // from A's cache.
        for_each_placed(*this, [&](const Cell* placed) {
            if (!placed)
                return;
            for (int i = 0; i < 3; ++i)
                if (lacking[i])
                    result[i] = add_count(result[i], layer_count_of(*placed, key, depth - 1, kinds[i]));
        });
    }
    for (int i = 0; i < 3; ++i)
        if (lacking[i])
            cache_of(*this, kinds[i]).emplace(k, result[i]);
}

bool Cell::has_layer_shapes(unsigned key, unsigned depth) const
{
    // Filled first, so the three getters below are served from the caches.
    count_layer_shapes(key, depth);
    return layer_rect_count(key, depth) != 0 || layer_polygon_count(key, depth) != 0 ||
           layer_text_count(key, depth) != 0;
}

// -1 converts to the largest unsigned, which passes the int range and so takes the flattened path
// in layers.
std::size_t Cell::layer_count() const { return layers(static_cast<unsigned>(-1)).size(); }

unsigned Cell::depth() const
{
    // 0 means either not computed yet or a cell without placements; the latter is recomputed on
    // each call by a loop over no placements.
    if (const unsigned cached = depth_cache.load(std::memory_order_relaxed); cached != 0)
        return cached;
    unsigned result = 0;
    for_each_placed(*this, [&](const Cell* placed) {
        if (placed)
            result = std::max(result, placed->depth() + 1);
    });
    depth_cache.store(result, std::memory_order_relaxed);
    return result;
}

TextRef Cell::find_text(const std::string& text, int& n) const
{
    // Searches layers in key order and returns the first hit; n goes by reference to each layer in
    // turn, so a change one layer makes carries into the next.
    for (const auto& [key, l] : layer_map) {
        const TextRef found = l.find_text(text, n);
        if (found.found())
            return found;
    }
    // An empty TextRef means no layer found the text.
    return {};
}

} // namespace TD::Lithoscan
