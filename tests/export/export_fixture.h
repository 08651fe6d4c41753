#pragma once
// Exporting small in-memory layouts and reading the result back through our
// own readers, for the export tests.
#include <algorithm>
#include <climits>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "export/gds_export.h"
#include "model/cellview.h"
#include "model/gds_file.h"
#include "tests/support/test_paths.h"

namespace TD::Lithoscan::test {

inline const Rect everywhere(INT_MIN, INT_MIN, INT_MAX, INT_MAX);

// A loaded-file stand-in: version 600, units 0.001 and 1e-9.
class Layout {
public:
    Layout() : file_("fixture.gds")
    {
        file_.version = 600;
        file_.set_units(0.001, 1e-9);
    }

    // The cell of that name, created empty on first use.
    CellView& cell(const std::string& name)
    {
        if (CellView* v = file_.find_cell(name))
            return *v;
        auto view = std::make_unique<CellView>(name, &file_);
        CellView* raw = view.get();
        file_.add_cell(std::move(view));
        return *raw;
    }

    GdsFile& file() { return file_; }

private:
    GdsFile file_;
};

inline ExportTime fixed_time() { return {2011, 8, 15, 9, 5, 3}; }

struct ExportOptions {
    Rect window = everywhere;
    // Empty: every layer the cell has down to `depth`.
    LayerSet layers;
    bool all_layers = true;
    unsigned depth = static_cast<unsigned>(-1);
    bool rects = true;
    bool polygons = true;
    bool texts = true;
    bool binary = true;
    bool clip = false;
    // Everything the cell holds; `window` and `clip` are not used.
    bool whole_cell = false;
};

inline ExportResult run_export(const CellView& view, const std::string& path, const ExportOptions& o = {})
{
    const LayerSet layers = o.all_layers ? view.cell.layers(o.depth) : o.layers;
    const GdsExportOptions options{
        .rects = o.rects, .polygons = o.polygons, .texts = o.texts, .binary = o.binary, .clip_to_rect = o.clip};
    if (o.whole_cell)
        return GdsExport(view, path, "TOP", "LIB", WholeCell{}, layers, o.depth, options, fixed_time).result();
    return GdsExport(view, path, "TOP", "LIB", o.window, layers, o.depth, options, fixed_time).result();
}

inline std::unique_ptr<GdsFile> read_back(const std::string& path)
{
    auto file = std::make_unique<GdsFile>(path);
    file->read();
    return file;
}

// What one layer of an exported structure holds, in absolute coordinates,
// each list sorted so that sets compare regardless of storage order.
struct LayerContents {
    std::vector<Rect> rects;
    std::vector<std::vector<Point>> polygons;
    std::vector<std::pair<Point, std::string>> texts;

    friend bool operator==(const LayerContents&, const LayerContents&) = default;
    friend std::ostream& operator<<(std::ostream& os, const LayerContents& c)
    {
        os << "{rects:";
        for (const Rect& r : c.rects)
            os << ' ' << r;
        os << "; polygons:";
        for (const auto& p : c.polygons) {
            os << " [";
            for (const Point& v : p)
                os << '(' << v.x << ' ' << v.y << ')';
            os << ']';
        }
        os << "; texts:";
        for (const auto& [p, t] : c.texts)
            os << " (" << p.x << ' ' << p.y << ")\"" << t << '"';
        return os << '}';
    }
};

inline bool rect_less(const Rect& a, const Rect& b)
{
    return std::tie(a.x0, a.y0, a.x1, a.y1) < std::tie(b.x0, b.y0, b.x1, b.y1);
}

inline LayerContents contents(const Layer& layer)
{
    LayerContents c;
    for (const auto& [key, tile] : layer.tiles) {
        const Point o = tile_origin(key);
        for (const auto& r : tile.rects)
            c.rects.emplace_back(o.x + r.x0, o.y + r.y0, o.x + r.x1, o.y + r.y1);
        for (const auto& t : tile.texts)
            c.texts.push_back({{o.x + t.position.x, o.y + t.position.y}, t.text.str()});
    }
    c.rects.insert(c.rects.end(), layer.rects.begin(), layer.rects.end());
    // The binary form closes every polygon with its first vertex; the
    // comparison is of the shape, so a closing repeat is dropped.
    for (const auto& p : layer.polygons) {
        auto& v = c.polygons.emplace_back(p.begin(), p.end());
        if (v.size() > 1 && v.back() == v.front())
            v.pop_back();
    }
    std::sort(c.rects.begin(), c.rects.end(), rect_less);
    auto point_less = [](const Point& a, const Point& b) { return std::tie(a.x, a.y) < std::tie(b.x, b.y); };
    std::sort(c.polygons.begin(), c.polygons.end(), [&](const auto& a, const auto& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), point_less);
    });
    std::sort(c.texts.begin(), c.texts.end(), [&](const auto& a, const auto& b) {
        return point_less(a.first, b.first) || (a.first == b.first && a.second < b.second);
    });
    return c;
}

// Every layer of the one structure "TOP" of a read-back file.
inline std::map<unsigned, LayerContents> exported_layers(const GdsFile& file)
{
    std::map<unsigned, LayerContents> out;
    const CellView* top = file.find_cell("TOP");
    if (!top)
        return out;
    for (const auto& [key, layer] : top->cell.layer_map)
        out[key] = contents(layer);
    return out;
}

inline std::map<unsigned, LayerContents> export_and_read(const CellView& view, const std::string& path,
                                                         const ExportOptions& o = {})
{
    const ExportResult r = run_export(view, path, o);
    EXPECT_TRUE(r.ok()) << r.error;
    auto file = read_back(path);
    EXPECT_TRUE(file->read_ok) << file->log.str();
    return exported_layers(*file);
}

inline Transform rotation(double degrees)
{
    const double a = degrees * 3.14159265358979323846 / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    return {c, -s, s, c};
}

inline const Transform quarter_turn(0, -1, 1, 0);

} // namespace TD::Lithoscan::test
