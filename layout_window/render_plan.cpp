/*
 * Pure helpers for the layout window's draw pass. They split the tile row into batches carrying
 * the keys of their visible layers, pick the fill and the way the two compare cells are composed,
 * and build the status-bar strings. No function keeps state between calls, so each result depends
 * only on its arguments and the format settings passed in.
 */
#include "layout_window/render_plan.h"

#include <algorithm>
#include <iterator>

#include "layout_window/marker_rules.h"
#include "util/int_text.h"

namespace TD::Lithoscan {

std::vector<RenderBatch> render_batches(const std::vector<TileState>& tiles, int acceleration)
{
    std::vector<RenderBatch> batches;
    // An acceleration of 0 or below counts as 1 so the loop always advances; e.g. 23 tiles at
    // acceleration 10 give batches [0,10), [10,20) and [20,23).
    const std::size_t size = static_cast<std::size_t>(std::max(acceleration, 1));
    for (std::size_t start = 0; start < tiles.size();) {
        RenderBatch batch;
        batch.begin = start;
        // The last batch is clipped to the end of the row.
        batch.end = std::min(tiles.size(), start + size);
        for (std::size_t i = batch.begin; i < batch.end; ++i)
            if (tiles[i].visible)
                batch.layers.insert(tiles[i].key);
        // The next start is read from batch.end before the batch is moved into the vector.
        start = batch.end;
        batches.push_back(std::move(batch));
    }
    return batches;
}

bool any_blinking(const std::vector<TileState>& tiles)
{
    return std::any_of(tiles.begin(), tiles.end(), [](const TileState& t) { return t.visible && t.blinking; });
}

FillMode fill_mode(bool hatched_down, bool solid_down)
{
    // Hatched wins when both buttons are down.
    return hatched_down ? FillMode::pattern : solid_down ? FillMode::solid : FillMode::outlines;
}

LayerSet cell2_batch_layers(const LayerSet& file_layers, const LayerSet& batch_layers)
{
    LayerSet both;
    // std::set_intersection needs both sets to iterate in the same sorted order.
    std::set_intersection(file_layers.begin(), file_layers.end(), batch_layers.begin(), batch_layers.end(),
                          std::inserter(both, both.end()));
    return both;
}

bool export_frame_shown(const util::Rect<int>& export_rect)
{
    // The differences are formed in 64 bits, so x0 = INT_MIN with x1 = INT_MAX cannot overflow. A
    // rectangle with zero width but some height still counts as shown.
    return std::int64_t{export_rect.x1} - export_rect.x0 > 0 || std::int64_t{export_rect.y1} - export_rect.y0 > 0;
}

std::string compare_cell_label(const std::string& prefix, const std::string* name, const std::string* path)
{
    if (name == nullptr)
        return prefix;
    // A name without a path still gets the "@": prefix "Cell 1: ", name "top" and a null path give
    // "Cell 1: top@".
    return prefix + *name + "@" + (path != nullptr ? *path : std::string());
}

platform::TCopyMode compare_raster_op(CompareButton button)
{
    switch (button) {
    case CompareButton::XorNot:
        return platform::SRCXORNOT;
    case CompareButton::Or:
        return platform::SRCPAINT;
    case CompareButton::Sub12:
        return platform::MERGEPAINT;
    case CompareButton::Sub21:
        return platform::SRCORNOTDST;
    case CompareButton::ShowCell2:
        return platform::SRCCOPY;
    case CompareButton::And:
    case CompareButton::ShowCell1:
    case CompareButton::None:
        break;
    }
    // And, ShowCell1 and None all fall through to SRCAND.
    return platform::SRCAND;
}

Composition compose_choice(CompareButton checked)
{
    Composition c;
    // Every button other than the two Show buttons draws both cells.
    c.draw_cell1 = checked != CompareButton::ShowCell2;
    c.draw_cell2 = checked != CompareButton::ShowCell1;
    c.cell2_op = compare_raster_op(checked);
    return c;
}

std::string grid_status_text(bool show_grid, int grid_step)
{
    return show_grid ? "grid: " + util::int_to_text(grid_step) : "no grid";
}

std::string mouse_mode_text(bool zoom_rect, bool select, bool pan)
{
    if (zoom_rect)
        return "mouse: zoom area";
    if (select)
        return "mouse: select shapes";
    if (pan)
        return "mouse: select center position";
    // The checks run in priority order, so zoom area beats select and select beats pan.
    return "";
}

std::string zoom_status_text(double scale, const util::FormatSettings& settings)
{
    return "zoom: " + util::format_float("#.###", scale, settings);
}

std::string visible_rect_text(const util::Rect<int>& r, long double factor, const util::FormatSettings& settings)
{
    // All four coordinates are converted with the same factor and pattern.
    auto f = [&](int v) { return format_length(v, factor, "0.###,", settings); };
    return "L:" + f(r.x0) + " B:" + f(r.y0) + " R:" + f(r.x1) + " T:" + f(r.y1);
}

int clamp_acceleration(int position)
{
    // E.g. a position of 1 gives 2, and 60 gives 50.
    return std::clamp(position, kMinAcceleration, kMaxAcceleration);
}

} // namespace TD::Lithoscan
