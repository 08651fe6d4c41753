#pragma once
// One structure of a layout: its own shapes per layer, its placements of
// other cells, and values derived from them on first demand.
//
// A cell owns its layers and placement records; the placed cells belong to
// the loaded file and are never null when the readers add them. Layer keys
// are (datatype << 16) | layer number. Coordinates are database units. A
// new cell is empty, with the zero box, `prefer_speed` set and every cache
// at its not-yet-computed value.
//
// Filled by one loader thread without locks, then only read, apart from:
// - the box, computed once under `bbox_mutex` after the placed cells'
//   boxes (each under its own mutex, none held meanwhile), and published
//   by `bbox_valid` with release ordering;
// - the flattened counts, each computed and read under its own mutex after
//   the placed cells' counts, so a thread holds at most two at a time;
// - the flattened layer sets, computed once under their mutex after the
//   placed cells' sets, and published like the box (a new layer key or
//   placement of this cell drops them, as it drops the box);
// - the placement index, made once under its mutex after the box, and
//   published like it;
// - `prefer_speed`, which every walk copies into the cells it places.
// The per-layer counts, `depth`, `layers` and `find_text` take no lock and
// belong to the GUI thread. Nothing clears a cache when contents are added
// later: boxes and counts are asked for once loading has finished.
//
// The hierarchy is assumed acyclic (the loaded file removes placements that
// close a cycle before anything walks it).
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "model/grow_buffer.h"
#include "model/instance.h"
#include "model/layer.h"
#include "model/text_ref.h"
#include "model/transformed_list.h"
#include "util/mutex.h"
#include "util/no_copy.h"
#include "util/tuple.h"

namespace TD::Lithoscan {

// Layer keys, ascending.
using LayerSet = std::set<unsigned>;

class PlacementIndex;
class WalkKeys;

// A layer key's bit in a 64-bit summary of a key set (layer number and
// datatype mixed): a set whose summary shares no bit with another's shares
// no key with it.
inline std::uint64_t layer_key_bit(unsigned key) { return std::uint64_t{1} << ((key ^ (key >> 16)) & 63u); }

// Placement count from which a cell's walks use a placement index.
inline constexpr std::size_t placement_index_placements = 64;

// The arguments of a cell work item: (threshold, depth, first placement
// index, stride, thread budget). The depth is an int carried modulo 2^32.
using InstanceArgs = util::Tuple<unsigned, unsigned, unsigned, unsigned, unsigned>;

class Cell : util::NoCopy {
public:
    std::string name;
    std::map<unsigned, Layer> layer_map;
    // Lists that grow in place (see GrowBuffer): a reader appends
    // placements one at a time, up to hundreds of thousands in one cell.
    // The transformed ones keep each distinct matrix once and read back as
    // TransformedRef (members offset, cell, matrix).
    GrowBuffer<Instance<Cell*>> instances;
    TransformedList<Cell*> transformed_instances;
    // The box of the own shapes and of all placements; meaningful once
    // bbox_valid reads true.
    mutable Rect bbox;
    mutable std::atomic<bool> bbox_valid{false};
    // The layer found by the last layer(key), a one-entry cache for the
    // readers' long runs of shapes on one layer.
    Layer* cached_layer = nullptr;
    unsigned cached_layer_key = 0;
    // -1: not yet counted. Held in 64 bits so that no real total, however
    // large, can be mistaken for the marker.
    mutable std::int64_t flat_rect_count_cache = -1;
    mutable std::int64_t flat_polygon_count_cache = -1;
    // 0: not yet computed.
    mutable std::atomic<unsigned> depth_cache{0};
    // By (layer key << 32) | depth.
    mutable std::map<std::uint64_t, std::uint64_t> layer_rect_counts;
    mutable std::map<std::uint64_t, std::uint64_t> layer_polygon_counts;
    mutable std::map<std::uint64_t, std::uint64_t> layer_text_counts;
    // How many placements of this cell have been added to any cell.
    int placement_count = 0;
    // The layout window's draw-speed choice: true for "prefer speed" and
    // "auto mode", false for "prefer detail". Walks copy it downwards.
    std::atomic<bool> prefer_speed{true};
    mutable util::SimpleMutex flat_rect_mutex;
    mutable util::SimpleMutex flat_polygon_mutex;
    mutable util::SimpleMutex bbox_mutex;
    // The layer keys of every cell below this one (placed_layer_keys) and
    // of this one too (flat_layer_keys), ascending; meaningful once
    // flat_layers_valid reads true.
    mutable std::vector<unsigned> placed_layer_keys;
    mutable std::vector<unsigned> flat_layer_keys;
    // Those of them that hold rectangles or polygons in this cell or below.
    mutable std::vector<unsigned> flat_shape_layer_keys;
    mutable std::uint64_t flat_layer_bits = 0; // layer_key_bit of each flat key
    mutable std::atomic<bool> flat_layers_valid{false};
    mutable util::SimpleMutex flat_layers_mutex;
    // The grid over the placements (placement_index); meaningful once
    // placement_index_valid reads true.
    mutable std::unique_ptr<const PlacementIndex> placement_grid;
    mutable std::atomic<bool> placement_index_valid{false};
    mutable util::SimpleMutex placement_index_mutex;

    explicit Cell(const std::string& name);
    ~Cell();

    // The layer of key, created empty when absent.
    Layer& layer(unsigned key);

    void add_rect(const Rect& r, unsigned key);
    // Drops a polygon without vertices or whose box has zero width or
    // height; such a polygon creates no layer.
    void add_polygon(const Poly& p, unsigned key);
    // The same for a polygon the caller no longer needs (its vertices are
    // copied into the layer's store all the same).
    void add_polygon(Poly&& p, unsigned key);
    // The same for vertices the caller keeps (a reader's scratch outline).
    void add_polygon(const PolygonRef& p, unsigned key);
    // Stores the text, leaving the caller's string empty; leaves the box valid.
    void add_text(const Point& position, std::string& text, unsigned key);
    void add_instance(const Instance<Cell*>& i);
    // A matrix that is exactly the identity is stored as a plain placement.
    void add_instance(const Instance<Cell*, Transform>& i);
    // What add_instance does besides storing, for a caller that appended n
    // placements of `placed` to a list itself (an array's elements): counts
    // them for `placed` (null counts nothing) and drops the box.
    void note_placements(Cell* placed, std::size_t n);
    // Gives back the room the shape and placement lists grew past their
    // contents. The readers' cells are complete when they are registered
    // (GdsFile::add_cell), which calls this, so the next cell reuses it.
    void shrink_to_fit();

    // Makes bbox valid: own layers, then plain and transformed placements.
    void compute_bounding_box() const;
    // The box, computed first when needed.
    const Rect& box() const
    {
        if (!bbox_valid.load(std::memory_order_acquire))
            compute_bounding_box();
        return bbox;
    }

    // Exchanges name, layers, placements, box, layer cache, placement count
    // and prefer_speed; the count caches and mutexes stay with their
    // objects. Pointers to either cell keep reaching the same object.
    void swap(Cell& other);

    // Hierarchy queries. A depth is the number of placement levels to
    // descend: 0 the own contents only, unsigned(-1) all levels. Over
    // every level (a depth past the int range) layers gives the flattened
    // set (flat_layers), which follows what is added to this cell, not to
    // the cells below it once taken.
    LayerSet layers(unsigned depth) const;
    std::uint64_t rect_count() const;
    std::uint64_t polygon_count() const;
    // Every placement counted; saturates instead of wrapping.
    std::uint64_t flat_rect_count() const;
    std::uint64_t flat_polygon_count() const;
    std::uint64_t layer_rect_count(unsigned key, unsigned depth) const;
    std::uint64_t layer_polygon_count(unsigned key, unsigned depth) const;
    std::uint64_t layer_text_count(unsigned key, unsigned depth) const;
    void count_layer_shapes(unsigned key, unsigned depth) const;
    bool has_layer_shapes(unsigned key, unsigned depth) const;
    std::size_t layer_count() const;
    unsigned depth() const;
    // The layer keys held at any depth below this cell, and those with its
    // own, ascending. Computed once, on first use, under the cell's
    // flat_layers_mutex after its placed cells' sets (no mutex held
    // meanwhile); a drawing reads them for what its level-of-detail rules
    // leave out.
    const std::vector<unsigned>& placed_layers() const;
    const std::vector<unsigned>& flat_layers() const;
    // The layer_key_bit summary of flat_layers, taken with it.
    std::uint64_t flat_layer_summary() const;
    // The keys of flat_layers that hold rectangles or polygons (not only
    // texts) in this cell or in one below it, taken with it.
    const std::vector<unsigned>& flat_shape_layers() const;
    // The grid over the placements (model/placement_index.h) for a cell of
    // placement_index_placements or more, null for fewer. Made once, on
    // first use, under placement_index_mutex after the cell's box; dropped
    // with the box when a placement is added or the contents are swapped.
    const PlacementIndex* placement_index() const;
    // The n-th own text equal to name, layers in key order; none when not
    // found, with n lowered by the matches seen.
    TextRef find_text(const std::string& name, int& n) const;

    // The nearest-shape search over this cell and, down to depth, the cells
    // it places: the point of a shape outline (closest) or the corner or
    // vertex (closest_vertex) nearest to query, among the shapes of the
    // given layers; start when nothing is strictly nearer than start. The
    // threshold is the walk's c. Runs on the calling thread.
    Point closest(const Point& query, const Point& start, const LayerSet& layers, unsigned threshold,
                  int depth) const;
    Point closest_vertex(const Point& query, const Point& start, const LayerSet& layers, unsigned threshold,
                         int depth) const;

    // The level-of-detail walk over this cell and, down to depth, the cells
    // it places (a negative depth never runs out). budget is the thread
    // budget: 2 or more lets large layers and cells with many placements
    // run as work items, and shares out the placements below a cell
    // placing few. Defined in model/walk.h.
    template <class I>
    void for_each_shape(I it, const Rect& window, const LayerSet& layers, unsigned c, int depth,
                        unsigned budget) const;
    // The member a cell work item calls: placements start, start + stride,
    // ... of the plain list, then of the transformed list, each tested
    // only against the window.
    template <class I>
    void visit_instances(I it, const Rect& window, const LayerSet& layers, InstanceArgs args) const;
    // The same two over the walk's keys as a flat list (model/walk_keys.h),
    // the form a walk hands down to the cells it reaches.
    template <class I>
    void for_each_shape(I it, const Rect& window, const WalkKeys& layers, unsigned c, int depth,
                        unsigned budget) const;
    template <class I>
    void visit_instances(I it, const Rect& window, const WalkKeys& layers, InstanceArgs args) const;

    // The same walk under the names the exporter calls it by, with the
    // depth as an unsigned count: unsigned(-1), like any count past the
    // int range, reaches every level. Defined in model/walk.h.
    template <class I>
    void walk(I it, const Rect& window, const LayerSet& layers, unsigned threshold, unsigned depth,
              unsigned budget) const;
    template <class I>
    void walk_instances(I it, const Rect& window, const LayerSet& layers, InstanceArgs args) const;

    // The text walk: hands it.visit(TextRef) every text of the given layers,
    // of this cell and of the cells it places down to depth, whose position
    // in the output's frame lies in window (right and top edges excluded).
    // A threshold above 0 stops at cells whose box is not wider and higher
    // than it. Defined in model/walk_texts.h.
    template <class I>
    void walk_texts(I it, const Rect& window, const LayerSet& layers, int threshold, unsigned depth) const;
    // The same for every text, wherever it lies.
    template <class I>
    void walk_all_texts(I it, const LayerSet& layers, unsigned depth) const;

    // The selection walks over this cell and, down to depth placement
    // levels, the cells it places: the rectangles (below a matrix as
    // four-vertex boxes), or the polygons, of the layer of key that meet
    // window, mapped into this cell's frame and delivered to the handle h
    // (a SelectionInserter*). The threshold acts on whole layers, tiles and
    // cells; 0 switches it off. May throw the selection list's SelectionFull when it
    // is full. Defined in model/selection_walk.h.
    template <class H>
    void for_each_rect(H h, const Rect& window, unsigned key, int threshold, unsigned depth) const;
    template <class H>
    void for_each_polygon(H h, const Rect& window, unsigned key, int threshold, unsigned depth) const;

private:
    struct FlatCounts {
        std::uint64_t rects, polygons;
    };
    std::uint64_t flat_count(bool rects) const;
    // Both flattened totals, each computed once and kept in its cache.
    FlatCounts flat_counts() const;
    // The layer of key for a rectangle or polygon: one whose key the
    // flattened shape set lacks (a layer of texts until now) has the sets
    // taken again.
    Layer& shape_layer(unsigned key);
};

} // namespace TD::Lithoscan
