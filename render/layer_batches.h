#pragma once
// The layer pictures of several batches of layers, drawn side by side.
//
// One draw_layers call keeps only a few processors busy: its walk shares
// out what the hierarchy lets it (a memory's bit cells under one bank
// under the top), and each call refines its pictures for the whole of its
// own time budget. Drawn one after another, the layout window's batches of
// a large memory at full view each waited out that budget: four batches
// took a second to show. Side by side they take about one budget. Each
// batch is still drawn as draw_layers draws it, in passes within its own
// 200 ms.
#include <cstddef>
#include <exception>
#include <map>
#include <vector>

#include "render/cell_view_drawing.h"

namespace TD::Lithoscan {

// drawn_layers with the failure as it was thrown, for any thread once the
// cell's settings have been looked up (cell_params_of): a failure ends the
// passes and comes back in `failure`, with what the call had drawn.
std::map<unsigned, util::Bitmap> draw_layers_unreported(const CellView& cell, const CanvasTransform& view,
                                                        const Rect& window, const LayerSet& layers, unsigned depth,
                                                        FillMode fill_mode, bool auto_mode, std::exception_ptr& failure);

// How many batches are drawn at once on `processors`: one for every two,
// at least one, and no more than the layer picture pool has room for when
// each batch's planes take `batch_bytes` (a large window's batches, side
// by side, would otherwise hold far more memory than one at a time).
unsigned concurrent_batches(unsigned processors, std::size_t batch_bytes);

// The pictures of each batch as drawn_layers gives them, in the order of
// `batches` (an empty set gives an empty map and draws nothing): up to
// `at_once` at once, each on a thread of its own (the layout window passes
// concurrent_batches(processor_count())); with 1, one after another on
// this thread. Called on the GUI thread; each batch's failure comes back
// as drawn_layers gives it, in batch order.
Drawn<std::vector<LayerPictures>> draw_layer_batches(const CellView& cell, const CanvasTransform& view,
                                                     const Rect& window, const std::vector<LayerSet>& batches,
                                                     unsigned depth, FillMode fill_mode, bool auto_mode,
                                                     unsigned at_once);

} // namespace TD::Lithoscan
