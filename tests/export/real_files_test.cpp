// Flattening real layouts: each top cell of each shared file is exported
// whole (binary, every level, no clipping, as lsexport does) and read back;
// per layer the structure must hold as many shapes as the source cell
// counts through its placements (less rectangles without area, which no
// walk hands over), within the same box; and a whole-cell export holds
// every text of the cell flattened, per layer.
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/walk_geometry.h"
#include "tests/export/export_fixture.h"
#include "tests/support/shared_files.h"

namespace TD::Lithoscan::test {
namespace {

using ::TD::test::shared_data_dir;

// Flattened exports above this many shapes (one top cell of the shared
// files flattens to 33 million, a 2.4 GB file) are left out unless
// LITHOSCAN_EXPORT_ALL is set.
std::uint64_t max_test_shapes()
{
    const char* all = std::getenv("LITHOSCAN_EXPORT_ALL");
    return all && *all ? UINT64_MAX : 15'000'000;
}

bool manhattan(const Transform& m)
{
    return (m.m[0][1] == 0 && m.m[1][0] == 0) || (m.m[0][0] == 0 && m.m[1][1] == 0);
}

// Per layer key, the shapes of a cell through all its placements, in its
// own frame: their number and their box. Rectangles without area are left
// out: they meet no window, so no walk hands them over. The box is exact
// through placements that keep rectangles axis parallel; through any other
// it is a box that holds the shapes.
struct FlatLayer {
    std::uint64_t shapes = 0;
    Rect box;
};

struct FlatCell {
    std::map<unsigned, FlatLayer> layers;
    bool exact = true;
};

// The shape box of one layer (texts left out) and its shapes with area.
FlatLayer own_shapes(const Layer& layer)
{
    FlatLayer f;
    const LayerContents c = contents(layer);
    for (const Rect& r : c.rects)
        if (!is_empty_box(r)) {
            f.box = box_union(f.box, r);
            ++f.shapes;
        }
    for (const Poly& p : layer.polygons) {
        f.box = box_union(f.box, p.bounding_box());
        ++f.shapes;
    }
    return f;
}

class FlatCells {
public:
    const FlatCell& of(const Cell& c)
    {
        if (auto found = memo_.find(&c); found != memo_.end())
            return found->second;
        FlatCell f;
        for (const auto& [key, layer] : c.layer_map)
            add(f, key, own_shapes(layer), [](const Rect& r) { return r; });
        for (const auto& p : c.instances) {
            if (!p.cell)
                continue;
            const FlatCell& child = of(*p.cell);
            f.exact = f.exact && child.exact;
            for (const auto& [key, l] : child.layers)
                add(f, key, l, [&](const Rect& r) { return moved(r, p.offset); });
        }
        for (const auto& p : c.transformed_instances) {
            if (!p.cell)
                continue;
            const FlatCell& child = of(*p.cell);
            f.exact = f.exact && child.exact && manhattan(p.matrix);
            for (const auto& [key, l] : child.layers)
                add(f, key, l, [&](const Rect& r) { return moved(transformed_bounds(p.matrix, r), p.offset); });
        }
        return memo_[&c] = f;
    }

private:
    template <class Map>
    static void add(FlatCell& f, unsigned key, const FlatLayer& l, Map map)
    {
        if (l.shapes == 0)
            return;
        FlatLayer& into = f.layers[key];
        into.shapes += l.shapes;
        into.box = box_union(into.box, map(l.box));
    }

    std::map<const Cell*, FlatCell> memo_;
};

bool inside(const Rect& a, const Rect& b) { return b.x0 <= a.x0 && b.y0 <= a.y0 && a.x1 <= b.x1 && a.y1 <= b.y1; }

// Loads the shared file of the parameter, or skips.
class FlattenRealFiles : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override
    {
        if (GetParam().empty())
            GTEST_SKIP() << "no shared data";
        loaded = std::make_unique<GdsFile>((shared_data_dir() / GetParam()).string());
        loaded->read();
        if (!loaded->read_ok)
            GTEST_SKIP() << GetParam() << " does not load (a negative sample)";
    }

    std::unique_ptr<GdsFile> loaded;
};

TEST_P(FlattenRealFiles, ReadsBackWithTheSourceCountsAndBoxesPerLayer)
{
    const GdsFile& source = *loaded;
    ::TD::test::TempDir dir;
    FlatCells flat;
    int exported = 0;
    for (const auto& [name, view] : source.cells) {
        const Cell& cell = view->cell;
        if (cell.placement_count != 0 || is_empty_box(cell.box()))
            continue;
        const unsigned all = static_cast<unsigned>(-1);
        std::uint64_t total = 0;
        for (unsigned key : cell.layers(all))
            total += cell.layer_rect_count(key, all) + cell.layer_polygon_count(key, all);
        if (total > max_test_shapes())
            continue;
        SCOPED_TRACE(name);
        const FlatCell& want = flat.of(cell);
        std::map<unsigned, std::uint64_t> want_counts;
        std::uint64_t with_area = 0;
        for (const auto& [key, l] : want.layers) {
            want_counts[key] = l.shapes;
            with_area += l.shapes;
        }

        // The cell's box grown by one unit, so that every shape lies
        // strictly inside the window.
        ExportOptions o;
        const Rect b = cell.box();
        o.window = {sub_saturated(b.x0, 1), sub_saturated(b.y0, 1), add_saturated(b.x1, 1), add_saturated(b.y1, 1)};
        o.texts = false;
        const std::string out = dir.file("flat.gds").string();
        const ExportResult r = run_export(*view, out, o);
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_EQ(r.rect_elements + r.polygon_elements, with_area);
        // The cell's own count differs only by rectangles without area.
        EXPECT_LE(with_area, total);
        auto back = read_back(out);
        ASSERT_TRUE(back->read_ok) << back->log.str();
        const CellView* top = back->find_cell("TOP");
        ASSERT_NE(top, nullptr);

        std::map<unsigned, std::uint64_t> got_counts;
        for (const auto& [key, layer] : top->cell.layer_map) {
            const FlatLayer got = own_shapes(layer);
            got_counts[key] = got.shapes;
            const auto w = want.layers.find(key);
            if (w == want.layers.end())
                continue;
            if (want.exact)
                EXPECT_EQ(got.box, w->second.box) << "layer " << key;
            else
                EXPECT_TRUE(inside(got.box, w->second.box)) << "layer " << key;
        }
        EXPECT_EQ(got_counts, want_counts);
        ++exported;
    }
    RecordProperty("exported_cells", exported);
}

// Per layer key, how many texts a cell holds through all its placements,
// counted without any walk.
class FlatTexts {
public:
    const std::map<unsigned, std::uint64_t>& of(const Cell& c)
    {
        if (auto found = memo_.find(&c); found != memo_.end())
            return found->second;
        std::map<unsigned, std::uint64_t> counts;
        for (const auto& [key, layer] : c.layer_map)
            if (const std::size_t n = layer.text_count(); n > 0)
                counts[key] += n;
        auto add = [&](const Cell* placed) {
            if (placed)
                for (const auto& [key, n] : of(*placed))
                    counts[key] += n;
        };
        for (const auto& p : c.instances)
            add(p.cell);
        for (const auto& p : c.transformed_instances)
            if (invertible(p.matrix))
                add(p.cell);
        return memo_[&c] = counts;
    }

private:
    std::map<const Cell*, std::map<unsigned, std::uint64_t>> memo_;
};

// Texts of every layer of the one exported structure.
std::map<unsigned, std::uint64_t> text_counts(const GdsFile& back)
{
    std::map<unsigned, std::uint64_t> counts;
    if (const CellView* top = back.find_cell("TOP"))
        for (const auto& [key, layer] : top->cell.layer_map)
            if (const std::size_t n = layer.text_count(); n > 0)
                counts[key] = n;
    return counts;
}

// A whole-cell export holds every text of the flattened cell, per layer:
// texts of cells that hold only texts, labels outside the shapes and on the
// edges of the cell's box included. An ASCII export holds them less those
// it says it left out.
TEST_P(FlattenRealFiles, AWholeCellExportHoldsEveryTextPerLayer)
{
    const GdsFile& source = *loaded;
    ::TD::test::TempDir dir;
    FlatTexts flat;
    std::uint64_t texts = 0;
    for (const auto& [name, view] : source.cells) {
        const Cell& cell = view->cell;
        if (cell.placement_count != 0)
            continue;
        const std::map<unsigned, std::uint64_t>& want = flat.of(cell);
        std::uint64_t total = 0;
        for (const auto& [key, n] : want)
            total += n;
        if (total > max_test_shapes())
            continue;
        SCOPED_TRACE(name);
        ExportOptions o;
        o.whole_cell = true;
        o.rects = o.polygons = false;
        for (bool binary : {true, false}) {
            SCOPED_TRACE(binary ? "binary" : "ASCII");
            o.binary = binary;
            const std::string out = dir.file(binary ? "texts.gds" : "texts.asc").string();
            const ExportResult r = run_export(*view, out, o);
            ASSERT_TRUE(r.ok()) << r.error;
            EXPECT_EQ(r.text_elements + r.skipped_texts, total);
            EXPECT_EQ(r.left_out(), r.skipped_texts > 0);
            auto back = read_back(out);
            ASSERT_TRUE(back->read_ok) << back->log.str();
            if (r.skipped_texts == 0) {
                EXPECT_EQ(text_counts(*back), want);
            }
        }
        texts += total;
    }
    RecordProperty("texts", static_cast<int>(texts));
}

std::vector<std::string> shared_layouts()
{
    std::vector<std::string> names;
    for (const char* folder : {"big", "gds"})
        for (const std::string& n : ::TD::test::small_shared_files(folder, UINTMAX_MAX))
            if (!n.empty())
                names.push_back(std::string(folder) + "/" + n);
    if (names.empty())
        names.emplace_back();
    return names;
}

std::string layout_name(const ::testing::TestParamInfo<std::string>& info)
{
    std::string s = info.param.empty() ? "NoSharedData" : info.param;
    for (char& c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return s;
}

INSTANTIATE_TEST_SUITE_P(SharedFiles, FlattenRealFiles, ::testing::ValuesIn(shared_layouts()), layout_name);

} // namespace
} // namespace TD::Lithoscan::test
