#pragma once
// Loading hand-made stream files in tests: each test writes its layout with
// the record writer, loads it through GdsFile::read, and looks at cells,
// shapes and the log. When a test fails, the layout it made is kept in the
// test output folder so that it can be opened and looked at.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "bench/record_writer.h"
#include "model/cellview.h"
#include "model/gds_file.h"
#include "tests/support/test_paths.h"

namespace TD::test {

namespace gds = TD::Lithoscan::gds;

// Every rectangle of a layer in absolute coordinates: those kept in tiles
// (tile-relative) and those crossing tile borders.
inline std::vector<Lithoscan::Rect> absolute_rects(const Lithoscan::Layer& layer)
{
    std::vector<Lithoscan::Rect> out;
    for (const auto& [key, tile] : layer.tiles) {
        const Lithoscan::Point origin = Lithoscan::tile_origin(key);
        for (const auto& r : tile.rects)
            out.emplace_back(origin.x + r.x0, origin.y + r.y0, origin.x + r.x1, origin.y + r.y1);
    }
    out.insert(out.end(), layer.rects.begin(), layer.rects.end());
    return out;
}

struct PlacedText {
    Lithoscan::Point position;
    std::string text;
    friend bool operator==(const PlacedText&, const PlacedText&) = default;
};

inline std::vector<PlacedText> absolute_texts(const Lithoscan::Layer& layer)
{
    std::vector<PlacedText> out;
    for (const auto& [key, tile] : layer.tiles) {
        const Lithoscan::Point origin = Lithoscan::tile_origin(key);
        for (const auto& t : tile.texts)
            out.push_back({{origin.x + t.position.x, origin.y + t.position.y}, t.text.str()});
    }
    return out;
}

class GdsLoadTest : public ::testing::Test {
protected:
    // Writes `bytes` as a layout file and reads it.
    std::unique_ptr<Lithoscan::GdsFile> load(const std::string& bytes)
    {
        last_bytes_ = bytes;
        auto path = dir_.write("layout.gds", bytes);
        auto file = std::make_unique<Lithoscan::GdsFile>(path.string());
        file->read();
        return file;
    }
    std::unique_ptr<Lithoscan::GdsFile> load(const gds::Writer& w) { return load(w.bytes()); }

    // A library named LIB around `body` (structures), with ENDLIB.
    static gds::Writer library_with(const gds::Writer& body)
    {
        gds::Writer w;
        w.begin_library().raw(body.bytes()).endlib();
        return w;
    }

    // The cell of that name, failing the test when it is missing.
    static const Lithoscan::Cell& cell(const Lithoscan::GdsFile& file, const std::string& name)
    {
        const Lithoscan::CellView* view = file.find_cell(name);
        if (!view) {
            ADD_FAILURE() << "no cell " << name;
            static const Lithoscan::Cell none("");
            return none;
        }
        return view->cell;
    }

    void TearDown() override
    {
        if (!HasFailure() || last_bytes_.empty())
            return;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name() + ".gds";
        std::replace(name.begin(), name.end(), '/', '_');
        auto out = std::filesystem::path(::testing::TempDir()) / name;
        std::ofstream(out, std::ios::binary) << last_bytes_;
        std::cerr << "layout of the failed test: " << out << "\n";
    }

    TempDir dir_;
    std::string last_bytes_;
};

} // namespace TD::test
