/*
 * Turns the numbers typed or stored for the export into what the grid needs, and one layer's
 * collected shapes into cells. Heights pass through `units_per_micrometre` and then `vtk_height`,
 * each returning nothing instead of a wrong value, so the caller can show `vtk_unit_message` or
 * `vtk_height_message` instead. `add_layer_shapes` writes into a caller's `Vtk` with z levels
 * already converted; its cells take whatever `layer` the grid holds at the call, since nothing
 * here sets it. The remaining functions only compose log and box texts.
 */
#include "export/vtk_export_rules.h"

#include <cctype>
#include <cmath>
#include <limits>

#include "util/clip.h"

namespace TD::Lithoscan {

std::optional<double> units_per_micrometre(double metres_per_unit)
{
    // Zero, negative, NaN and infinite units are refused before dividing.
    if (!std::isfinite(metres_per_unit) || metres_per_unit <= 0.0)
        return std::nullopt;
    // A unit of 1e-9 metres gives 1e-6 / 1e-9 = 1000 units per micrometre.
    const double c = 1e-6 / metres_per_unit;
    // A positive but tiny unit, such as 1e-320, can still make the quotient infinite.
    if (!std::isfinite(c))
        return std::nullopt;
    return c;
}

std::optional<std::int32_t> vtk_height(double micrometres, double units_per_um)
{
    // Rounds half up: 0.25 um at 1000 units gives floor(250.5) = 250, and -0.0015 um gives
    // floor(-1.0) = -1. The range is checked before the cast because converting an out-of-range
    // double to int32 is undefined.
    const double z = std::floor(micrometres * units_per_um + 0.5);
    if (!std::isfinite(z) || z < static_cast<double>(std::numeric_limits<std::int32_t>::min()) ||
        z > static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::nullopt;
    return static_cast<std::int32_t>(z);
}

std::string vtk_height_message(const std::string& caption)
{
    return "ERROR: Vtk Export: the heights of layer " + caption + " are out of range.";
}

std::uint32_t vtk_shape_limit(const std::string& text)
{
    constexpr std::uint32_t fallback = 10000;
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    // Only one sign is taken: in "+-5" the '-' reaches the digit loop and gives the fallback.
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    // Empty text, blanks only or a lone sign give the fallback.
    if (i == text.size())
        return fallback;
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        // Any non-digit gives the fallback, trailing blanks included: "12 " gives 10000.
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return fallback;
        value = value * 10 + (text[i] - '0');
        // Stops past 2^31, so the 64-bit value never overflows however many digits follow; 2^31
        // itself is kept so that "-2147483648" fits after negation.
        if (value > std::int64_t{1} << 31)
            return fallback;
    }
    if (negative)
        value = -value;
    // A positive 2147483648 is refused here.
    if (value > std::numeric_limits<std::int32_t>::max())
        return fallback;
    // Negative values wrap through int32: -1 gives 4294967295 and -2147483648 gives 2147483648.
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(value));
}

std::uint32_t vtk_scalar(VtkColorScheme scheme, std::uint32_t previous, std::uint32_t tile_position,
                         std::uint32_t style, std::uint32_t key)
{
    switch (scheme) {
    case VtkColorScheme::sequential:
        return tile_position;
    case VtkColorScheme::layer_style:
        return style;
    case VtkColorScheme::layer_index:
        return key;
    // With no scheme the previous scalar carries over unchanged.
    case VtkColorScheme::none:
        break;
    }
    return previous;
}

namespace {

bool has_area(const util::Polygon<int>& p)
{
    if (p.empty())
        return false;
    // Area is judged by the bounding box alone: a cut that collapsed to a line or a point has a
    // zero width or height and is dropped.
    const util::Rect<int> b = p.bounding_box();
    return b.x0 != b.x1 && b.y0 != b.y1;
}

} // namespace

std::uint32_t add_layer_shapes(Vtk& grid, const std::vector<util::Rect<int>>& rects,
                               const std::vector<util::Polygon<int, 4>>& boxes,
                               const std::vector<util::Polygon<int>>& polygons, std::int32_t z0, std::int32_t z1,
                               const util::Rect<int>* clip)
{
    std::uint32_t failed = 0;
    // Counts triangulation failures of plain polygons and of clipped cuts alike.
    const auto prism = [&](const util::Polygon<int>& p) {
        if (!grid.addPolygon(p, z0, z1))
            ++failed;
    };
    for (const auto& r : rects) {
        if (!clip) {
            grid.addBox(r, z0, z1);
        } else if (util::meet(r, *clip)) {
            grid.addBox(util::Rect<int>(std::max(r.x0, clip->x0), std::max(r.y0, clip->y0), std::min(r.x1, clip->x1),
                                        std::min(r.y1, clip->y1)),
                        z0, z1);
        }
    }
    for (const auto& b : boxes) {
        if (!clip) {
            // An unclipped box keeps its four corners as a hexahedron; a clipped cut can have any
            // number of corners, so it becomes a prism.
            grid.addHexahedron(b, z0, z1);
        } else if (util::overlaps(b, *clip)) {
            const util::Polygon<int> cut = util::clip_box(b, *clip);
            if (has_area(cut))
                prism(cut);
        }
    }
    for (const auto& p : polygons) {
        if (!clip) {
            prism(p);
        } else if (util::overlaps(p, *clip)) {
            const util::Polygon<int> cut = util::clip_polygon(p, *clip);
            if (has_area(cut))
                prism(cut);
        }
    }
    return failed;
}

std::string vtk_start_line(bool window, const std::string& file_text)
{
    return std::string("Exporting ") + (window ? "window" : "selection") + " to vtk file: " + file_text;
}

std::string vtk_exported_line(std::uint64_t shapes, const std::string& caption)
{
    // One shape is "1 shape", any other count "shapes".
    return "Exported to vtk file " + std::to_string(shapes) + (shapes == 1 ? " shape" : " shapes") +
           " on layer: " + caption;
}

std::string vtk_limit_line(std::uint32_t limit, const std::string& caption)
{
    return "Warning: vtk export exceeds limit of " + std::to_string(limit) + " polygons on layer: " + caption;
}

std::string vtk_unknown_error_line(const std::string& caption)
{
    return "vtk export: Unknown error when processing layer: " + caption;
}

std::string vtk_final_message(bool written, bool has_tiles, bool all_well, bool quiet)
{
    // The order decides: no message for an unwritten file, the empty-layers warning even when
    // quiet, and a quiet export speaks only when something went wrong.
    if (!written)
        return {};
    if (!has_tiles)
        return "Vtk Export: Warning, all layers are empty!";
    if (quiet)
        return all_well ? "" : "Check Warning Messages.";
    return all_well ? "Vtk Export: operation finished." : "Vtk Export: operation finished. Check Warnings.";
}

} // namespace TD::Lithoscan
