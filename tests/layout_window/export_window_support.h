/*
 * Helpers that turn a layout window and the files it writes into plain values that tests can
 * compare. Message-box requests and log-memo text become string vectors, and a layer-stack item is
 * looked up by key. A re-read cell becomes per-layer shapes, with tiled shapes moved to absolute
 * coordinates. A VTK file is reduced to its points, cell types and per-cell layer values, and
 * set_heights edits a project file's layer heights. Each helper reads its input once and keeps no
 * state between calls.
 */
#pragma once
// What the Export and 3D tab tests read off a layout window and a written
// layout: the boxes shown, the log lines, and the shapes of a re-read file.
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "model/gds_file.h"
#include "model/tile.h"
#include "platform/message_box.h"
#include "project/project_params.h"
#include "tests/layout_window/layout_form_probe.h"
#include "tests/layout_window/window_fixture.h"

namespace TD::Lithoscan::test {

inline std::vector<std::string> box_texts(const platform::ScriptedMessageBoxes& boxes)
{
    // Texts are kept in the order the boxes were asked, so a test can check both content and
    // sequence.
    std::vector<std::string> texts;
    for (const auto& r : boxes.asked())
        texts.push_back(r.text);
    return texts;
}

inline std::vector<std::string> memo_lines(const TLayoutForm& w)
{
    std::vector<std::string> lines;
    // getline splits on newlines, so a trailing newline adds no empty last line and an empty memo
    // gives no lines at all.
    std::istringstream in(w.Messages().messageMemo()->toPlainText().toStdString());
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

inline bool has_line(const std::vector<std::string>& lines, const std::string& line)
{
    // Only whole-line equality counts; a line that merely contains `line` does not match.
    for (const auto& l : lines)
        if (l == line)
            return true;
    return false;
}

// The tile of that key.
inline const TD::Lithoscan::LayersTab::StackItem& tile_of(const TLayoutForm& w, unsigned key)
{
    // The first stack item with that key wins; when none has it, a string literal is thrown and
    // the calling test stops there.
    for (const auto& t : w.Layers().layerStack())
        if (t.layer_key == key)
            return t;
    throw "no tile";
}

// One layer of a re-read structure, in absolute coordinates.
struct ReadLayer {
    std::vector<Rect> rects;
    std::vector<Poly> polygons;
    std::vector<std::pair<Point, std::string>> texts;
};

inline std::map<unsigned, ReadLayer> read_layers(const Cell& cell)
{
    std::map<unsigned, ReadLayer> layers;
    for (const auto& [key, layer] : cell.layer_map) {
        // operator[] creates an entry for every key of the cell, so a layer with no shapes still
        // appears, empty.
        ReadLayer& out = layers[key];
        // Untiled rects and polygons are copied unchanged; tile rects are appended after them.
        out.rects = layer.rects;
        out.polygons.assign(layer.polygons.begin(), layer.polygons.end());
        for (const auto& [tile_key, tile] : layer.tiles) {
            // Tile shapes are relative to their tile, e.g. origin (1000, 2000) and rect (5, 5, 10,
            // 10) give (1005, 2005, 1010, 2010); only rects and texts of tiles are read.
            const Point o = tile_origin(tile_key);
            for (const auto& r : tile.rects)
                out.rects.emplace_back(o.x + r.x0, o.y + r.y0, o.x + r.x1, o.y + r.y1);
            for (const auto& t : tile.texts)
                out.texts.push_back({Point(o.x + t.position.x, o.y + t.position.y), t.text.str()});
        }
    }
    return layers;
}

// Sets the heights of a layer of a project file.
inline void set_heights(const std::string& path, unsigned key, double z0, double z1)
{
    // Every layer with that key is changed, not just the first; a key that no layer has changes
    // nothing.
    for (std::size_t i = 0; i < file_layer_count(path); ++i) {
        LayerParams& layer = layer_at(path, i);
        if (layer.key == key) {
            layer.z0 = z0;
            layer.z1 = z1;
        }
    }
}

// What a written VTK model holds, read token by token.
struct VtkSummary {
    std::vector<std::array<long long, 3>> points;
    std::vector<int> types;
    std::vector<unsigned long long> layers;

    // Distinct z values in ascending order, so two layer heights shared by many points give a set
    // of two.
    std::set<long long> heights() const
    {
        std::set<long long> z;
        for (const auto& p : points)
            z.insert(p[2]);
        return z;
    }
    std::string type_list() const
    {
        std::string text;
        for (int t : types)
            text += (text.empty() ? "" : " ") + std::to_string(t);
        return text;
    }
};

inline VtkSummary read_vtk(const std::filesystem::path& path)
{
    std::ifstream in(path);
    VtkSummary s;
    std::string word;
    // Keywords are matched anywhere in the token stream; each section's counts then say how many
    // tokens to consume.
    while (in >> word) {
        if (word == "POINTS") {
            std::size_t n = 0;
            in >> n >> word;
            s.points.resize(n);
            for (auto& p : s.points)
                in >> p[0] >> p[1] >> p[2];
        } else if (word == "CELLS") {
            std::size_t n = 0, size = 0;
            in >> n >> size;
            // The connectivity list is skipped whole: `size` counts every token in it, the
            // per-cell index counts included.
            for (std::size_t i = 0; i < size; ++i)
                in >> word;
        } else if (word == "CELL_TYPES") {
            std::size_t n = 0;
            in >> n;
            s.types.resize(n);
            for (int& t : s.types)
                in >> t;
        } else if (word == "default") {
            // One value is read per cell type already read, so this section must come after
            // CELL_TYPES; before it, nothing is read.
            s.layers.resize(s.types.size());
            for (auto& l : s.layers)
                in >> l;
        }
    }
    return s;
}

} // namespace TD::Lithoscan::test
