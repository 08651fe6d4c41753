#pragma once
// The Layers tab's rules: which layers get a tile and at which place in
// the row, the tile's caption, hint and control geometry, the state a
// rebuilt tile takes, and the red view frame on its preview.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/cell.h"
#include "util/geometry.h"

namespace TD::Lithoscan {

// One tile of the row to build: its layer and its place (column) in the row.
struct TilePlace {
    unsigned key = 0;
    int place = 0;
    friend bool operator==(const TilePlace&, const TilePlace&) = default;
};

// The tiles of a rebuild: the layer set in ascending key order, the place
// counting every key, also one skipped. With hide_empty, a key for which
// has_shapes is false is skipped and leaves its place blank.
std::vector<TilePlace> plan_layer_tiles(const LayerSet& layers, bool hide_empty,
                                        const std::function<bool(unsigned)>& has_shapes);

// The layer set of the row: cell 1's layers to the depth, united with cell
// 2's when its layers are shown.
LayerSet tile_layer_set(const Cell& cell1, const Cell* cell2, bool cell2_visible, unsigned depth);

// Whether a layer has shapes for hide_empty: in cell 1, or in cell 2 when
// there is one (whether or not its layers are shown).
bool tile_has_shapes(const Cell& cell1, const Cell* cell2, unsigned key, unsigned depth);

// The display name: the name in cell 1's file, with cell 2's name in
// parentheses after it when cell 2's layers are shown and its name is not
// empty and differs.
std::string tile_layer_name(const std::string& name1, const std::string* name2);

// "[" layer "/" datatype "] " name, the numbers as unsigned decimals:
// layer number = key & 0xFFFF, datatype = key >> 16.
std::string tile_caption(unsigned key, const std::string& name);

// The shape counts of a layer for the preview's hint.
struct LayerShapeCounts {
    std::uint64_t rects = 0;
    std::uint64_t polys = 0;
    std::uint64_t texts = 0;
};
// "layer: N\ndata type: D\n" and then the counts ("R rects\nP polys\nT
// texts") or "shapes not counted".
std::string tile_hint(unsigned key, const std::optional<LayerShapeCounts>& counts);
// Cell 1's counts of the layer at the depth (filling the cell's caches).
LayerShapeCounts layer_shape_counts(const Cell& cell, unsigned key, unsigned depth);

// The places of a tile's controls in the scroll box, by its place i.
struct TileGeometry {
    util::Rect<int> caption_panel;  // left, top, right, bottom
    util::Rect<int> preview;
    util::Rect<int> visible_box;
    util::Rect<int> blinking_box;
};
TileGeometry tile_geometry(int place);

// The visible and blinking state of a rebuilt tile: the saved state of its
// layer when it had a tile before, else (new_layers_visible, unticked).
using TileStates = std::map<unsigned, std::pair<bool, bool>>;
std::pair<bool, bool> rebuilt_tile_state(const TileStates& saved, unsigned key, bool new_layers_visible);

// The red frame on a 100 x 100 preview (w x h pixels) that outlines the
// visible rectangle V within the cell box B, in preview pixels: factor
// f = min(h / B height, w / B width) over the sides that have a length
// (a box with no width or height never divides by zero; a box without
// either gives f = 0), each coordinate floor(v f + 0.5); a frame of zero
// width or height grows by one pixel on every side.
util::Rect<int> preview_frame(const util::Rect<int>& cell_box, const util::Rect<int>& visible, int w, int h);

} // namespace TD::Lithoscan
