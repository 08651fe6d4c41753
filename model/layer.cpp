/*
 * Stores one layer's shapes as the loader adds them, and answers counts, the bounding box and text
 * lookups. Each shape add clears both box flags; add_text alone leaves them untouched.
 * compute_bounding_box unions the tile boxes, the crossing rectangles and the polygon boxes. A
 * claim flag lets exactly one of several concurrent callers store the box while the rest wait for
 * bbox_valid. The copy constructor and copy assignment carry validity over and set the claim to
 * match.
 */
#include "model/layer.h"

#include <thread>
#include <utility>

namespace TD::Lithoscan {

Layer::Layer(const Layer& other)
    : tiles(other.tiles), rects(other.rects), polygons(other.polygons), bbox(other.bbox),
      bbox_valid(other.bbox_valid.load(std::memory_order_acquire))
{
    // A copied valid box must also hold the claim, or a later compute_bounding_box on the copy
    // would store over a box readers may already be using.
    if (bbox_valid.load(std::memory_order_relaxed))
        bbox_claim_.test_and_set(std::memory_order_relaxed);
}

Layer& Layer::operator=(const Layer& other)
{
    if (this != &other) {
        tiles = other.tiles;
        rects = other.rects;
        polygons = other.polygons;
        // Validity is read with acquire before bbox is copied, so the copied box is the one
        // published with it; validity is stored last, with release, after the new box.
        const bool valid = other.bbox_valid.load(std::memory_order_acquire);
        bbox = other.bbox;
        bbox_claim_.clear(std::memory_order_relaxed);
        if (valid)
            bbox_claim_.test_and_set(std::memory_order_relaxed);
        bbox_valid.store(valid, std::memory_order_release);
    }
    return *this;
}

void Layer::invalidate_box()
{
    // Both are cleared so the next box() recomputes and its caller can win the claim to store the
    // result.
    bbox_valid.store(false, std::memory_order_relaxed);
    bbox_claim_.clear(std::memory_order_relaxed);
}

void Layer::add_rect(const Rect& r)
{
    const std::uint32_t k1 = tile_key({r.x0, r.y0});
    const std::uint32_t k2 = tile_key({r.x1, r.y1});
    // Only when both corners share a tile key can the rectangle be stored tile-relative; otherwise
    // it stays absolute in rects.
    if (k1 == k2) {
        const Point o = tile_origin(k1);
        Tile& tile = tiles[k1];
        // Both corners lie in the tile, so each difference is in 0..65535.
        tile.rects.emplace_back(static_cast<unsigned short>(r.x0 - o.x), static_cast<unsigned short>(r.y0 - o.y),
                                static_cast<unsigned short>(r.x1 - o.x), static_cast<unsigned short>(r.y1 - o.y));
        tile.bbox = box_union(tile.bbox, r);
    } else {
        rects.push_back(r);
    }
    invalidate_box();
}

void Layer::shrink_to_fit()
{
    tiles.shrink_to_fit();
    rects.shrink_to_fit();
    polygons.shrink_to_fit();
}

void Layer::add_polygon(const Poly& p)
{
    polygons.push_back(p);
    invalidate_box();
}

void Layer::add_polygon(const PolygonRef& p)
{
    polygons.push_back(p);
    invalidate_box();
}

void Layer::add_text(const Point& p, std::string& text)
{
    const std::uint32_t k = tile_key(p);
    const Point o = tile_origin(k);
    Tile& tile = tiles[k];
    tile.texts.push_back({{static_cast<unsigned short>(p.x - o.x), static_cast<unsigned short>(p.y - o.y)},
                          TextChars(text)});
    text.clear();

    Rect& b = tile.bbox;
    // Only the untouched zero box becomes the point box; a point box is
    // empty under the union rule, so lone texts add nothing to the layer.
    if (is_empty_box(b) && b.x0 == 0 && b.y1 == 0)
        b = Rect(p.x, p.y, p.x, p.y);
    else
        b = Rect(std::min(b.x0, p.x), std::min(b.y0, p.y), std::max(b.x1, p.x), std::max(b.y1, p.y));
}

std::size_t Layer::rect_count() const
{
    std::size_t n = rects.size();
    for (const auto& [key, tile] : tiles)
        n += tile.rects.size();
    return n;
}

bool Layer::holds_shapes() const
{
    return !rects.empty() || !polygons.empty() || tiles.any_tile([](const Tile& t) { return !t.rects.empty(); });
}

std::size_t Layer::text_count() const
{
    std::size_t n = 0;
    for (const auto& [key, tile] : tiles)
        n += tile.texts.size();
    return n;
}

void Layer::compute_bounding_box() const
{
    Rect a;
    for (const auto& [key, tile] : tiles)
        a = box_union(a, tile.bbox);
    for (const Rect& r : rects)
        a = box_union(a, r);
    for (const PolygonRef p : polygons)
        a = box_union(a, p.bounding_box());

    // Walk threads may get here together; all compute the same box, and
    // only the first stores it. The others wait the few instructions until
    // it is published, so that every caller returns with a valid box.
    if (!bbox_claim_.test_and_set(std::memory_order_acquire)) {
        bbox = a;
        bbox_valid.store(true, std::memory_order_release);
        return;
    }
    // The acquire load pairs with the winner's release store, so bbox read after the loop is the
    // box it stored.
    while (!bbox_valid.load(std::memory_order_acquire))
        std::this_thread::yield();
}

TextRef Layer::find_text(const std::string& name, int& n) const
{
    for (const auto& [key, tile] : tiles) {
        // n reaching zero means the wanted match was passed in an earlier tile or call, so the
        // search ends with an empty TextRef.
        if (n == 0)
            break;
        // Tile texts keep positions relative to the tile origin; adding tile_origin(key) restores
        // the absolute position.
        if (const auto* rec = tile.find_text(name, n))
            return {tile_origin(key) + Point(rec->position), rec->text.c_str()};
    }
    return {};
}

} // namespace TD::Lithoscan
