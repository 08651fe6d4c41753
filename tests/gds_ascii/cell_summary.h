#pragma once
// Readable summaries of what the ASCII reader stored, for table tests, and
// a loader that reads ASCII text through GdsFile::read as the program does.
//
// A summary lists, separated by "; ", every layer in key order (rectangles
// by tile, then crossing rectangles, polygons, texts), then the plain and
// the transformed placements in stored order:
//     5 rect (0 0, 10 20); 5 polygon 0 0, 10 0, 10 10; 5 text (1 2) "abc";
//     place A (3 4); place B (0 0) [0 -1; 1 0]
#include <cstddef>
#include <memory>
#include <sstream>
#include <string>

#include "model/cell.h"
#include "model/gds_file.h"
#include "tests/support/test_paths.h"

namespace TD::test {

// Matrix elements as written, -0 shown as 0.
inline double shown(double v)
{
    return v == 0.0 ? 0.0 : v;
}

inline std::string summary(const Lithoscan::Cell& cell)
{
    std::ostringstream out;
    const char* separator = "";
    auto next = [&]() -> std::ostream& {
        out << separator;
        separator = "; ";
        return out;
    };
    for (const auto& [key, layer] : cell.layer_map) {
        for (const auto& [tile_key, tile] : layer.tiles) {
            const Lithoscan::Point origin = Lithoscan::tile_origin(tile_key);
            for (const auto& r : tile.rects)
                next() << key << " rect "
                       << Lithoscan::Rect(origin.x + r.x0, origin.y + r.y0, origin.x + r.x1, origin.y + r.y1);
        }
        for (const auto& r : layer.rects)
            next() << key << " rect " << r;
        for (const auto& p : layer.polygons)
            next() << key << " polygon " << p;
        for (const auto& [tile_key, tile] : layer.tiles) {
            const Lithoscan::Point origin = Lithoscan::tile_origin(tile_key);
            for (const auto& t : tile.texts)
                next() << key << " text (" << origin.x + t.position.x << ' ' << origin.y + t.position.y << ") \""
                       << t.text << '"';
        }
    }
    for (const auto& i : cell.instances)
        next() << "place " << i.cell->name << " (" << i.offset.x << ' ' << i.offset.y << ')';
    for (const auto& i : cell.transformed_instances)
        next() << "place " << i.cell->name << " (" << i.offset.x << ' ' << i.offset.y << ") [" << shown(i.matrix.m[0][0])
               << ' ' << shown(i.matrix.m[0][1]) << "; " << shown(i.matrix.m[1][0]) << ' ' << shown(i.matrix.m[1][1])
               << ']';
    return out.str();
}

// The shortest whole header: VERSION 600, library L, units 0.001 and 1e-09.
inline const std::string kAsciiHead =
    "VERSION 600\nLIBRARY [2011/8/3 9:05:07, 2011/8/3 9:05:07] L\nUNITS 0.001 1e-09\n";

// The library level's failure report at file offset `position`, showing
// `shown`.
inline std::string library_report(std::size_t position, const std::string& shown)
{
    return "parsing error, starting at position " + std::to_string(position) +
           " from the beginning of the file.\nBuffer:\n" + shown;
}

// The file read from `text` by GdsFile::read; the temporary file is gone
// when it returns.
inline std::unique_ptr<Lithoscan::GdsFile> load_ascii(const std::string& text)
{
    TempDir dir;
    auto file = std::make_unique<Lithoscan::GdsFile>(dir.write("layout.gds", text).string());
    file->read();
    return file;
}

} // namespace TD::test
