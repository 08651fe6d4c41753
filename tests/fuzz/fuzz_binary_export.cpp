// Fuzz target: the export round trip. A fuzzed binary GDSII file (its first
// four bytes made a HEADER record, as for the binary reader's target) that
// loads has each of its top cells exported whole, flattened, to a binary
// and to an ASCII file; both must read back, and per layer they must hold
// the shapes (with area) and texts of the cell flattened here, with the
// same box of shapes. The flattening is done here, shape by shape, by the
// placement rules of the model (offsets add exactly; below a matrix an
// offset is turned and rounded; points round with floor(v + 0.5) and
// saturate at the int range once, when carried out), without the export's
// walks. A shape carried wholly past the int range has no area there and is
// not counted.
//
// A windowed export of the texts alone must hold exactly the flattened
// texts inside the window, right and top edges excluded.
//
// An export may stop on what the binary format cannot hold (an outline of
// more than 8,191 points, a text or name too long for a record): it must
// then say so and leave no file. An ASCII file leaves out the texts it
// cannot hold and must count them.
#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "export/ascii_output.h"
#include "export/gds_export.h"
#include "model/cellview.h"
#include "model/walk_texts.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using namespace TD::Lithoscan;
namespace util = TD::util;

// Inputs that flatten to more elements are passed over: the target is
// after the rules, not the size.
constexpr std::uint64_t max_elements = 20000;
constexpr int max_top_cells = 3;

struct LayerSummary {
    std::uint64_t shapes = 0;
    std::uint64_t texts = 0;
    // Texts an ASCII file can hold.
    std::uint64_t ascii_texts = 0;
    Rect box;
    bool has_box = false;

    void add_shape(const Rect& b)
    {
        if (!(b.x0 < b.x1 && b.y0 < b.y1))
            return;
        ++shapes;
        box = has_box ? Rect(std::min(box.x0, b.x0), std::min(box.y0, b.y0), std::max(box.x1, b.x1),
                             std::max(box.y1, b.y1))
                      : b;
        has_box = true;
    }
    bool operator==(const LayerSummary& o) const
    {
        return shapes == o.shapes && texts == o.texts && has_box == o.has_box && (!has_box || box == o.box);
    }
};

using Summary = std::map<unsigned, LayerSummary>;

// Where a point of the current cell lies in the exported cell (Frame
// carries a point as the walks' outputs do), and the frame of a placed
// cell: offsets add, below a matrix an offset is turned and rounded first,
// and matrices compose on the right.
using text_walk::Frame;

Frame placed(const Frame& f, const util::Point<int>& o)
{
    return {f.turned ? path_plus(f.offset, f.matrix, o) : path_plus(f.offset, o), f.matrix, f.turned};
}

Frame placed(const Frame& f, const util::Point<int>& o, const Transform& t)
{
    return {f.turned ? path_plus(f.offset, f.matrix, o) : path_plus(f.offset, o), f.turned ? f.matrix * t : t, true};
}

Rect box_of_points(const util::Point<int>* v, std::size_t n)
{
    Rect b(v[0].x, v[0].y, v[0].x, v[0].y);
    for (std::size_t i = 1; i < n; ++i)
        b = Rect(std::min(b.x0, v[i].x), std::min(b.y0, v[i].y), std::max(b.x1, v[i].x), std::max(b.y1, v[i].y));
    return b;
}

class Flattener {
public:
    bool too_big = false;
    Summary summary;
    // Every text's layer key and flattened position.
    std::vector<std::pair<unsigned, util::Point<int>>> texts;

    // `shapes`: the shape walk reaches this cell (it enters a placed cell
    // only when the cell's box, placed, has an area); the text walk
    // reaches every placed cell.
    void cell(const Cell& c, const Frame& f, bool shapes = true)
    {
        if (too_big)
            return;
        for (const auto& [key, layer] : c.layer_map) {
            LayerSummary& s = summary[key];
            for (const auto& [tile_key, tile] : layer.tiles) {
                const Point o = tile_origin(tile_key);
                if (shapes)
                    for (const auto& r : tile.rects)
                        rect(s, Rect(o.x + r.x0, o.y + r.y0, o.x + r.x1, o.y + r.y1), f);
                for (const auto& t : tile.texts) {
                    texts.emplace_back(key, f.carry(Point(o.x + t.position.x, o.y + t.position.y)));
                    ++s.texts;
                    if (ascii_text_readable(t.text.c_str()))
                        ++s.ascii_texts;
                    count();
                }
            }
            if (!shapes)
                continue;
            for (const Rect& r : layer.rects)
                rect(s, r, f);
            for (const Poly& p : layer.polygons) {
                Poly q(p);
                for (auto& v : q)
                    v = f.carry(v);
                // A polygon whose area lies wholly past the int range
                // (only a spike of it may reach in) collapses there: its
                // box may keep an area, the polygon has none, and the
                // export leaves it out.
                if (!collapsed_at_range_end(q.data(), q.size()))
                    s.add_shape(box_of_points(q.data(), q.size()));
                count();
            }
        }
        for (const auto& p : c.instances)
            if (p.cell)
                cell(*p.cell, placed(f, p.offset), shapes && has_area(placed_box(p.cell->box(), p.offset)));
        for (const auto& p : c.transformed_instances)
            if (p.cell && invertible(p.matrix))
                cell(*p.cell, placed(f, p.offset, p.matrix),
                     shapes && has_area(placed_box(p.matrix, p.cell->box(), p.offset)));
    }

private:
    static bool has_area(const Rect& b) { return b.x0 < b.x1 && b.y0 < b.y1; }

    void rect(LayerSummary& s, const Rect& r, const Frame& f)
    {
        // Rectangles without area meet no window and are never handed on.
        if (!has_area(r))
            return;
        util::Point<int> v[4] = {{r.x0, r.y0}, {r.x1, r.y0}, {r.x1, r.y1}, {r.x0, r.y1}};
        for (auto& p : v)
            p = f.carry(p);
        s.add_shape(box_of_points(v, 4));
        count();
    }
    void count()
    {
        if (++elements_ > max_elements)
            too_big = true;
    }

    std::uint64_t elements_ = 0;
};

Summary read_summary(const std::string& path, bool& ok)
{
    GdsFile file(path);
    try {
        file.read();
    } catch (...) {
        ok = false;
        return {};
    }
    ok = file.read_ok;
    Summary s;
    const CellView* top = file.find_cell("TOP");
    if (!top)
        return s;
    for (const auto& [key, layer] : top->cell.layer_map) {
        LayerSummary& l = s[key];
        for (const auto& [tile_key, tile] : layer.tiles) {
            const Point o = tile_origin(tile_key);
            for (const auto& r : tile.rects)
                l.add_shape(Rect(o.x + r.x0, o.y + r.y0, o.x + r.x1, o.y + r.y1));
            l.texts += tile.texts.size();
        }
        for (const Rect& r : layer.rects)
            l.add_shape(r);
        for (const Poly& p : layer.polygons)
            l.add_shape(box_of_points(p.data(), p.size()));
    }
    return s;
}

// Layers that hold nothing are the same as missing ones.
Summary without_empty(Summary s, bool ascii)
{
    for (auto it = s.begin(); it != s.end();) {
        if (ascii)
            it->second.texts = it->second.ascii_texts;
        it->second.ascii_texts = 0;
        it = it->second.shapes == 0 && it->second.texts == 0 ? s.erase(it) : std::next(it);
    }
    return s;
}

[[noreturn]] void fail(const std::string& what, const std::string& cell, const Summary& want, const Summary& got)
{
    std::fprintf(stderr, "export round trip of cell \"%s\": %s\n", cell.c_str(), what.c_str());
    for (const auto* side : {&want, &got}) {
        std::fprintf(stderr, side == &want ? "flattened:\n" : "read back:\n");
        for (const auto& [key, l] : *side)
            std::fprintf(stderr, "  layer %u: %llu shapes, %llu texts, box (%d %d, %d %d)\n", key,
                         static_cast<unsigned long long>(l.shapes), static_cast<unsigned long long>(l.texts),
                         l.box.x0, l.box.y0, l.box.x1, l.box.y1);
    }
    std::abort();
}

int clamped(std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX)); }

// Windows cut across the texts: the middle half of their box, and one
// whose right and top edges pass through the first text (which the
// half-open rule leaves out). A windowed export holds, per layer, the
// texts whose flattened position lies in the window.
void windowed_texts(const CellView& view, const std::string& folder,
                    const std::vector<std::pair<unsigned, util::Point<int>>>& texts)
{
    if (texts.empty())
        return;
    std::int64_t x0 = INT64_MAX, y0 = INT64_MAX, x1 = INT64_MIN, y1 = INT64_MIN;
    for (const auto& [key, p] : texts) {
        x0 = std::min<std::int64_t>(x0, p.x);
        y0 = std::min<std::int64_t>(y0, p.y);
        x1 = std::max<std::int64_t>(x1, p.x);
        y1 = std::max<std::int64_t>(y1, p.y);
    }
    const util::Point<int> first = texts.front().second;
    const Rect windows[2] = {
        Rect(clamped(x0 + (x1 - x0) / 4), clamped(y0 + (y1 - y0) / 4), clamped(x0 + 3 * (x1 - x0) / 4 + 1),
             clamped(y0 + 3 * (y1 - y0) / 4 + 1)),
        Rect(clamped(x0), clamped(y0), first.x, first.y)};
    const unsigned all = static_cast<unsigned>(-1);
    const LayerSet layers = view.cell.layers(all);
    const std::string path = folder + "/window.gds";
    for (const Rect& window : windows) {
        Summary want;
        for (const auto& [key, p] : texts)
            if (util::contains(window, p))
                ++want[key].texts;
        const ExportResult r =
            GdsExport(view, path, "TOP", "LIB", window, layers, all,
                      GdsExportOptions{.rects = false, .polygons = false})
                .result();
        if (!r.ok()) {
            if (r.error.find("does not fit") == std::string::npos)
                fail("windowed export failed: " + r.error, view.cell.name, {}, {});
            continue;
        }
        bool read_ok = false;
        const Summary got = without_empty(read_summary(path, read_ok), false);
        std::remove(path.c_str());
        if (!read_ok || got != want)
            fail("windowed export (" + std::to_string(window.x0) + " " + std::to_string(window.y0) + ", " +
                     std::to_string(window.x1) + " " + std::to_string(window.y1) + ") differs",
                 view.cell.name, want, got);
    }
}

void round_trip(const CellView& view, const std::string& folder)
{
    Flattener flat;
    flat.cell(view.cell, Frame{});
    if (flat.too_big)
        return;
    const unsigned all = static_cast<unsigned>(-1);
    const LayerSet layers = view.cell.layers(all);
    for (bool binary : {true, false}) {
        const std::string path = folder + (binary ? "/out.gds" : "/out.asc");
        const ExportResult r =
            GdsExport(view, path, "TOP", "LIB", WholeCell{}, layers, all, GdsExportOptions{.binary = binary})
                .result();
        std::FILE* left = std::fopen(path.c_str(), "rb");
        if (left)
            std::fclose(left);
        if (!r.ok()) {
            // Only what the binary format cannot hold may stop an export,
            // and then no file stays behind.
            if (!binary || r.error.find("does not fit") == std::string::npos || left)
                fail("export failed: " + r.error + (left ? " (a file was left)" : ""), view.cell.name, {}, {});
            continue;
        }
        bool read_ok = false;
        const Summary got = without_empty(read_summary(path, read_ok), false);
        std::remove(path.c_str());
        const Summary want = without_empty(flat.summary, !binary);
        if (!read_ok)
            fail(std::string(binary ? "binary" : "ASCII") + " file does not read back", view.cell.name, want, got);
        if (got != want)
            fail(std::string(binary ? "binary" : "ASCII") + " file differs", view.cell.name, want, got);
    }
    windowed_texts(view, folder, flat.texts);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const TD::fuzz::ScratchFile scratch("input.gds");
    static const std::string folder = scratch.path().substr(0, scratch.path().rfind('/'));
    const std::size_t skipped = size < 4 ? size : 4;
    scratch.write(TD::fuzz::stream_start, data + skipped, size - skipped);

    GdsFile file(scratch.path());
    file.array_placement_limit = TD::fuzz::fuzz_array_placements;
    try {
        file.read();
    } catch (...) {
        return 0;
    }
    if (!file.read_ok)
        return 0;
    int tops = 0;
    for (const auto& [name, view] : file.cells) {
        if (view->cell.placement_count != 0)
            continue;
        if (++tops > max_top_cells)
            break;
        round_trip(*view, folder);
    }
    return 0;
}
