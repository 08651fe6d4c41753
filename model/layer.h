#pragma once
// The geometry of one layer of one cell: rectangles, polygons and texts.
//
// A rectangle whose two corners fall in one tile is kept in that tile in
// 16-bit tile-relative form; one that crosses a tile border stays in
// `rects` with 32-bit absolute coordinates, as do all polygons. Texts are
// always kept in the tile of their position. All coordinates are database
// units. A layer owns everything in it by value; a new layer is empty with
// the zero box and `bbox_valid` false.
//
// Filled by one loader thread without locks, read-only afterwards. The box
// is computed on demand and may be computed by several walk threads at
// once: `bbox_valid` is published with release ordering after `bbox` is
// stored, and once it reads true (acquire) `bbox` no longer changes.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "model/polygon_list.h"
#include "model/text_ref.h"
#include "model/tile.h"
#include "model/tile_map.h"

namespace TD::Lithoscan {

class Layer {
public:
    // By tile key, iterated as unsigned: row 0 comes before row -1.
    TileMap tiles;
    // Rectangles whose corners lie in different tiles, absolute.
    std::vector<Rect> rects;
    // In insertion order; see PolygonList.
    PolygonList polygons;
    // Meaningful only while bbox_valid is set.
    mutable Rect bbox;
    mutable std::atomic<bool> bbox_valid{false};

    Layer() = default;
    Layer(const Layer& other);
    Layer& operator=(const Layer& other);

    // Stores r (normalised by the readers) in its tile or in `rects`;
    // nothing is checked, so a zero-width rectangle is stored and counted.
    void add_rect(const Rect& r);
    void add_polygon(const Poly& p);
    void add_polygon(const PolygonRef& p);
    // Stores the text and leaves the caller's string empty. Leaves the layer
    // box valid: boxes are asked for once loading has finished, although a
    // text may widen a tile box that an earlier rectangle touched.
    void add_text(const Point& position, std::string& text);

    // Gives back the room the lists grew past their contents; called once
    // the layer is complete, so that the next cell's lists take it.
    void shrink_to_fit();

    std::size_t rect_count() const;
    std::size_t text_count() const;
    std::size_t polygon_count() const { return polygons.size(); }
    // Whether it holds rectangles or polygons, not only texts.
    bool holds_shapes() const;

    // Recomputes the box from the tile boxes, `rects` and the polygon
    // boxes under the box union rule, then sets bbox_valid.
    void compute_bounding_box() const;
    // The box, computed first when it is not valid.
    const Rect& box() const
    {
        if (!bbox_valid.load(std::memory_order_acquire))
            compute_bounding_box();
        return bbox;
    }

    // The n-th text equal to name in (tile key, insertion) order; n is
    // counted down by every match, across calls (see Tile::find_text).
    TextRef find_text(const std::string& name, int& n) const;

    // The level-of-detail walk: hands the shapes of this layer that meet
    // window to it.visit, simplified by the threshold t. Defined in
    // model/walk.h, which users that instantiate it include.
    template <class I>
    void for_each_shape(I it, const Rect& window, unsigned t) const;
    // The same walk under the exporter's name.
    template <class I>
    void walk(I it, const Rect& window, unsigned t) const
    {
        for_each_shape(it, window, t);
    }
    // Hands it.visit(TextRef) every text whose absolute position lies in
    // window, right and top edges excluded. Defined in model/walk_texts.h.
    template <class I>
    void walk_texts(I it, const Rect& window) const;

    // The selection walks: deliver to the handle h (a SelectionInserter*
    // or a placement wrapper around one) the layer's rectangles, or its
    // polygons, that meet window; a layer, or a tile, not larger than the
    // threshold in either direction goes over as its box (rectangles) or
    // not at all (polygons). Defined in model/selection_walk.h.
    template <class H>
    void for_each_rect(H h, const Rect& window, int threshold) const;
    template <class H>
    void for_each_polygon(H h, const Rect& window, int threshold) const;

private:
    void invalidate_box();

    // Set by the one thread that stores a computed box; cleared with
    // bbox_valid when contents change.
    mutable std::atomic_flag bbox_claim_;
};

} // namespace TD::Lithoscan
