/*
 * Decides the Layers tab row: which layer keys get tiles and at which column, and the union of
 * cell 1's layers with cell 2's when those are shown. It builds captions and hints from a key's
 * low 16 bits (layer) and high 16 bits (datatype), places each tile's controls in pixels, and
 * restores a rebuilt tile's state. It also maps the view onto a preview as a frame. Most functions
 * only compute from their arguments; layer_shape_counts fills the cell's count caches.
 */
#include "layout_window/layer_tile_rules.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "util/int_text.h"
#include "util/rounding.h"

namespace TD::Lithoscan {

std::vector<TilePlace> plan_layer_tiles(const LayerSet& layers, bool hide_empty,
                                        const std::function<bool(unsigned)>& has_shapes)
{
    std::vector<TilePlace> tiles;
    int place = 0;
    for (unsigned key : layers) {
        if (!hide_empty || has_shapes(key))
            tiles.push_back({key, place});
        // The place advances for every key, skipped or not, so hidden layers leave gaps: for keys
        // A, B and C with B empty, the tiles sit at places 0 and 2.
        ++place;
    }
    return tiles;
}

LayerSet tile_layer_set(const Cell& cell1, const Cell* cell2, bool cell2_visible, unsigned depth)
{
    LayerSet set = cell1.layers(depth);
    // Cell 2's layers join only when shown; a key in both cells appears once in the set.
    if (cell2 != nullptr && cell2_visible) {
        LayerSet more = cell2->layers(depth);
        set.insert(more.begin(), more.end());
    }
    return set;
}

bool tile_has_shapes(const Cell& cell1, const Cell* cell2, unsigned key, unsigned depth)
{
    return cell1.has_layer_shapes(key, depth) || (cell2 != nullptr && cell2->has_layer_shapes(key, depth));
}

std::string tile_layer_name(const std::string& name1, const std::string* name2)
{
    // For example, "metal" with "M1" gives "metal(M1)", while an empty or equal second name gives
    // "metal".
    if (name2 != nullptr && !name2->empty() && *name2 != name1)
        return name1 + "(" + *name2 + ")";
    return name1;
}

std::string tile_caption(unsigned key, const std::string& name)
{
    // For example, key 0x00020011 gives "[17/2] " followed by the name.
    return "[" + util::unsigned_to_text(key & 0xFFFFu) + "/" + util::unsigned_to_text(key >> 16) + "] " + name;
}

std::string tile_hint(unsigned key, const std::optional<LayerShapeCounts>& counts)
{
    std::string hint = "layer: " + util::unsigned_to_text(key & 0xFFFFu) +
                       "\ndata type: " + util::unsigned_to_text(key >> 16) + "\n";
    if (counts)
        hint += std::to_string(counts->rects) + " rects\n" + std::to_string(counts->polys) + " polys\n" +
                std::to_string(counts->texts) + " texts";
    else
        hint += "shapes not counted";
    return hint;
}

LayerShapeCounts layer_shape_counts(const Cell& cell, unsigned key, unsigned depth)
{
    // Counting first lets the three getters read filled values.
    cell.count_layer_shapes(key, depth);
    return {cell.layer_rect_count(key, depth), cell.layer_polygon_count(key, depth),
            cell.layer_text_count(key, depth)};
}

TileGeometry tile_geometry(int place)
{
    // Places past a few million would leave the int range of the scroll box.
    int left = util::saturate_to_int(150LL * place);
    TileGeometry g;
    // For example, place 2 gives left = 300, the caption at x 308 to 458, and the preview at x 334
    // to 434, y 26 to 126.
    g.caption_panel = {left + 8, 2, left + 8 + 150, 2 + 18};
    g.preview = {left + 34, 26, left + 34 + 100, 26 + 100};
    g.visible_box = {left + 34, 136, left + 34 + 64, 136 + 17};
    g.blinking_box = {left + 34, 152, left + 34 + 64, 152 + 17};
    return g;
}

std::pair<bool, bool> rebuilt_tile_state(const TileStates& saved, unsigned key, bool new_layers_visible)
{
    auto it = saved.find(key);
    if (it != saved.end())
        return it->second;
    // A layer new to the row is visible according to the option and never blinking.
    return {new_layers_visible, false};
}

util::Rect<int> preview_frame(const util::Rect<int>& cell_box, const util::Rect<int>& visible, int w, int h)
{
    // 64-bit differences keep boxes that span the int range from overflowing.
    double bw = static_cast<double>(std::int64_t{cell_box.x1} - cell_box.x0);
    double bh = static_cast<double>(std::int64_t{cell_box.y1} - cell_box.y0);
    double f = std::numeric_limits<double>::infinity();
    if (bh != 0)
        f = std::min(f, h / bh);
    if (bw != 0)
        f = std::min(f, w / bw);
    // With f = 0 the frame collapses to a point, which then grows by one pixel.
    if (std::isinf(f))
        f = 0;
    double ax = static_cast<double>(std::int64_t{visible.x0} - cell_box.x0);
    // y is measured down from the box's top, since preview pixels grow downward.
    double ay = static_cast<double>(std::int64_t{cell_box.y1} - visible.y1);
    double bx = ax + (static_cast<double>(visible.x1) - visible.x0);
    double by = ay + (static_cast<double>(visible.y1) - visible.y0);
    // Example: box 0 to 1000 on both axes and a 100 x 100 preview give f = 0.1. Visible x 200 to
    // 400, y 600 to 800 gives ax = 200, ay = 200, bx = 400, by = 400, and the frame (20, 20, 40,
    // 40).
    util::Rect<int> r{util::round_half_up(std::min(ax, bx) * f), util::round_half_up(std::min(ay, by) * f),
                      util::round_half_up(std::max(ax, bx) * f), util::round_half_up(std::max(ay, by) * f)};
    // A flat frame would draw nothing, so it grows to stay visible.
    if (r.x0 == r.x1 || r.y0 == r.y1) {
        r.x0 = util::saturate_to_int(std::int64_t{r.x0} - 1);
        r.y0 = util::saturate_to_int(std::int64_t{r.y0} - 1);
        r.x1 = util::saturate_to_int(std::int64_t{r.x1} + 1);
        r.y1 = util::saturate_to_int(std::int64_t{r.y1} + 1);
    }
    return r;
}

} // namespace TD::Lithoscan
