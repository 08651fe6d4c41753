#pragma once
// The render pass's plan and the composition's choices: the batches of
// layer tiles handed to one drawing call, the raster operation of each
// compare button (applied by the platform's raster operations), and the
// status-bar texts of the draw timer.
#include <cstdint>
#include <string>
#include <vector>

#include "model/cell.h"
#include "platform/canvas_tools.h"
#include "render/fill_mode.h"
#include "util/float_text.h"
#include "util/geometry.h"

namespace TD::Lithoscan {

// The layer batch size: 2 to 50, 10 at start, one value for every window
// and for printing.
inline constexpr int kMinAcceleration = 2;
inline constexpr int kMaxAcceleration = 50;
inline constexpr int kDefaultAcceleration = 10;

// The message of the acceleration help label.
inline constexpr const char* kAccelerationHelp =
    "This control allows setting graphic card acceleration level.\n"
    "The higher the level of acceleration and the bigger the Layout Window size,\n"
    "the more graphic memory is allocated.\n"
    "Reduce acceleration level if the graphic card driver reports allocation errors.\n";

// One tile as the render pass reads it.
struct TileState {
    unsigned key = 0;
    bool visible = true;
    bool blinking = false;
};

// One call's worth of tiles: [begin, end) of the row and the keys of its
// visible tiles.
struct RenderBatch {
    std::size_t begin = 0;
    std::size_t end = 0;
    LayerSet layers;
};
// Consecutive batches of `acceleration` tiles (at least 1 per batch); a
// batch whose tiles are all hidden has an empty layer set, so it makes no
// drawing call for layers but still one for texts.
std::vector<RenderBatch> render_batches(const std::vector<TileState>& tiles, int acceleration);

// Some tile is both visible and blinking.
bool any_blinking(const std::vector<TileState>& tiles);

// The fill mode of the toolbar: pattern fill, else solid fill, else
// outlines only.
FillMode fill_mode(bool hatched_down, bool solid_down);

// Cell 2's layers of a batch: those of the batch that cell 2's file has.
LayerSet cell2_batch_layers(const LayerSet& file_layers, const LayerSet& batch_layers);

// The export frame flashes when the export rectangle has a width or a
// height above 0.
bool export_frame_shown(const util::Rect<int>& export_rect);

// A Compare tab label: the prefix ("Cell 1: ", "Cell 2: ") and, when there
// is such a cell, its name, "@" and its file path.
std::string compare_cell_label(const std::string& prefix, const std::string* name, const std::string* path);

// The compare buttons, in the order the composition looks at them.
enum class CompareButton { And, XorNot, Or, Sub12, Sub21, ShowCell2, ShowCell1, None };

// How the composition draws the two cells.
struct Composition {
    bool draw_cell1 = true;
    bool draw_cell2 = true;
    // Cell 2's raster operation.
    platform::TCopyMode cell2_op = platform::SRCAND;
};
// ShowCell2 leaves cell 1 out and copies cell 2; ShowCell1 leaves cell 2
// out; no checked button ANDs.
Composition compose_choice(CompareButton checked);
// The raster operation of a compare button, from the table of the Compare
// tab: AND SRCAND, XOR-NOT SRCXORNOT, OR SRCPAINT, SUB 1-2 MERGEPAINT,
// SUB 2-1 SRCORNOTDST, Show Cell2 SRCCOPY, none checked SRCAND (Show Cell1
// draws no cell 2: SRCAND is returned but not used).
platform::TCopyMode compare_raster_op(CompareButton button);

// The status bar's panels, left to right.
enum class StatusPanel { units = 0, position = 1, visible_rect = 2, mouse_mode = 3, zoom = 4, grid = 5 };
inline constexpr int kStatusPanels = 6;

// Status bar panel 5: "grid: " and the step, or "no grid".
std::string grid_status_text(bool show_grid, int grid_step);
// Panel 3: the mouse mode of the first button down among zoom area,
// select, pan; empty when none is down.
std::string mouse_mode_text(bool zoom_rect, bool select, bool pan);
// Panel 4: "zoom: " and the scale with the pattern "#.###".
std::string zoom_status_text(double scale, const util::FormatSettings& settings = util::FormatSettings::user());
// Panel 2: "L:" x0 " B:" y0 " R:" x1 " T:" y1, each a length in the unit
// (factor) with the pattern "0.###,".
std::string visible_rect_text(const util::Rect<int>& r, long double factor,
                              const util::FormatSettings& settings = util::FormatSettings::user());

// The acceleration a track bar position gives, kept within 2..50.
int clamp_acceleration(int position);

} // namespace TD::Lithoscan
