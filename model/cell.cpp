#include "model/cell.h"

#include <algorithm>
#include <utility>

#include "model/placement_index.h"
#include "model/walk_geometry.h"

namespace TD::Lithoscan {

Cell::Cell(const std::string& n) : name(n) {}

Cell::~Cell() = default;

const PlacementIndex* Cell::placement_index() const
{
    if (instances.size() + transformed_instances.size() < placement_index_placements)
        return nullptr;
    if (!placement_index_valid.load(std::memory_order_acquire)) {
        // The boxes first (each under its own mutex alone), as for the box.
        box();
        util::Lock<util::SimpleMutex> lock(placement_index_mutex);
        if (!placement_index_valid.load(std::memory_order_relaxed)) {
            placement_grid = std::make_unique<const PlacementIndex>(*this);
            placement_index_valid.store(true, std::memory_order_release);
        }
    }
    return placement_grid.get();
}

Layer& Cell::layer(unsigned key)
{
    if (cached_layer && cached_layer_key == key)
        return *cached_layer;
    // Map nodes never move and layers are never removed, so the address
    // stays good until the map changes owner in swap, which moves it along.
    const auto [found, fresh] = layer_map.try_emplace(key);
    cached_layer = &found->second;
    cached_layer_key = key;
    // A new key changes the flattened layer sets, which walks read to
    // pass by cells that hold none of their layers.
    if (fresh)
        flat_layers_valid.store(false, std::memory_order_relaxed);
    return *cached_layer;
}

Layer& Cell::shape_layer(unsigned key)
{
    Layer& l = layer(key);
    if (flat_layers_valid.load(std::memory_order_acquire) &&
        !std::binary_search(flat_shape_layer_keys.begin(), flat_shape_layer_keys.end(), key))
        flat_layers_valid.store(false, std::memory_order_relaxed);
    return l;
}

void Cell::add_rect(const Rect& r, unsigned key)
{
    shape_layer(key).add_rect(r);
    bbox_valid.store(false, std::memory_order_relaxed);
}

void Cell::add_polygon(const Poly& p, unsigned key)
{
    add_polygon(PolygonRef(p.data(), p.size()), key);
}

void Cell::add_polygon(Poly&& p, unsigned key)
{
    add_polygon(PolygonRef(p.data(), p.size()), key);
}

void Cell::add_polygon(const PolygonRef& p, unsigned key)
{
    if (p.empty() || is_empty_box(p.bounding_box()))
        return;
    shape_layer(key).add_polygon(p);
    bbox_valid.store(false, std::memory_order_relaxed);
}

void Cell::add_text(const Point& position, std::string& text, unsigned key)
{
    layer(key).add_text(position, text);
}

void Cell::add_instance(const Instance<Cell*>& i)
{
    instances.push_back(i);
    note_placements(i.cell, 1);
}

void Cell::add_instance(const Instance<Cell*, Transform>& i)
{
    if (i.is_identity())
        instances.emplace_back(i.offset, i.cell);
    else
        transformed_instances.push_back(i);
    note_placements(i.cell, 1);
}

void Cell::shrink_to_fit()
{
    for (auto& [key, layer] : layer_map)
        layer.shrink_to_fit();
    instances.shrink_to_fit();
    transformed_instances.shrink_to_fit();
}

void Cell::note_placements(Cell* placed, std::size_t n)
{
    // Counted modulo 2^32, as one increment per placement would count.
    if (placed)
        placed->placement_count =
            static_cast<int>(static_cast<unsigned>(placed->placement_count) + static_cast<unsigned>(n));
    bbox_valid.store(false, std::memory_order_relaxed);
    flat_layers_valid.store(false, std::memory_order_relaxed);
    placement_index_valid.store(false, std::memory_order_relaxed);
}

void Cell::compute_bounding_box() const
{
    if (bbox_valid.load(std::memory_order_acquire))
        return;
    // Placed cells first, each under its own mutex alone. Computing them
    // while this cell's mutex is held would hold one mutex per hierarchy
    // level at once (a thousand on the deepest files we keep); this way a
    // thread holds one, and the placed boxes read below are already valid.
    for (const auto& p : instances)
        if (p.cell)
            p.cell->compute_bounding_box();
    for (const auto& p : transformed_instances)
        if (p.cell)
            p.cell->compute_bounding_box();

    util::Lock<util::SimpleMutex> lock(bbox_mutex);
    if (bbox_valid.load(std::memory_order_acquire))
        return;

    Rect a;
    for (const auto& [key, l] : layer_map)
        a = box_union(a, l.box());
    for (const auto& p : instances)
        if (p.cell)
            a = box_union(a, placed_box(p.cell->box(), p.offset));
    for (const auto& p : transformed_instances)
        if (p.cell)
            a = box_union(a, placed_box(p.matrix, p.cell->box(), p.offset));

    bbox = a;
    bbox_valid.store(true, std::memory_order_release);
}

void Cell::swap(Cell& other)
{
    if (this == &other)
        return;
    name.swap(other.name);
    layer_map.swap(other.layer_map);
    instances.swap(other.instances);
    transformed_instances.swap(other.transformed_instances);
    std::swap(bbox, other.bbox);
    const bool valid = bbox_valid.load(std::memory_order_relaxed);
    bbox_valid.store(other.bbox_valid.load(std::memory_order_relaxed), std::memory_order_relaxed);
    other.bbox_valid.store(valid, std::memory_order_relaxed);
    std::swap(cached_layer, other.cached_layer);
    std::swap(cached_layer_key, other.cached_layer_key);
    std::swap(placement_count, other.placement_count);
    // The flattened layer sets stay with their objects like the counts,
    // but follow the contents: both are taken again when next asked.
    flat_layers_valid.store(false, std::memory_order_relaxed);
    other.flat_layers_valid.store(false, std::memory_order_relaxed);
    placement_index_valid.store(false, std::memory_order_relaxed);
    other.placement_index_valid.store(false, std::memory_order_relaxed);
    const bool speed = prefer_speed.load(std::memory_order_relaxed);
    prefer_speed.store(other.prefer_speed.load(std::memory_order_relaxed), std::memory_order_relaxed);
    other.prefer_speed.store(speed, std::memory_order_relaxed);
}

} // namespace TD::Lithoscan
