// Real layouts written by other tools (../shared/data, described in its
// README). Every binary file must load, or fail as the README says, without
// a crash or a hang; the figures below were taken by decoding each file's
// records independently of this reader.
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>

#include "model/cellview.h"
#include "model/gds_file.h"
#include "tests/support/test_paths.h"

namespace TD::Lithoscan {
namespace {

namespace fs = std::filesystem;

struct Expected {
    bool loads;
    // For example, 283 cells for a file that defines 68 structures means 215 referenced names have
    // no definition.
    std::size_t cells;       // structures plus referenced names never defined
    std::size_t placements;  // SREFs plus AREF elements, expanded
    std::size_t texts;
};

// Every binary file of gds/ and big/.
const std::map<std::string, Expected>& expectations()
{
    // Keyed by the path relative to the shared data folder; files expected to fail carry zeros
    // that are never compared.
    static const std::map<std::string, Expected> table{
        {"gds/NangateOpenCellLibrary.gds", {true, 135, 0, 1343}},
        {"gds/RM_IHPSG13_1P_8192x32_c4.gds", {true, 135, 5294, 1422}},
        {"gds/asap7sc7p5t_28_R.gds", {true, 212, 0, 1791}},
        {"gds/gds21_sample1_text_order.gds", {false, 0, 0, 0}},
        {"gds/gds2para_nand2_mentor.gds", {true, 4, 17, 0}},
        {"gds/gds2para_singlestrip_box_v7.gds", {true, 1, 0, 8}},
        {"gds/gdspy_test.gds", {true, 15, 0, 0}},
        {"gds/gdstk_proof_lib.gds", {true, 6, 0, 14}},
        {"gds/gf180mcu_fd_io_5LM.gds", {true, 961, 13452, 2350}},
        {"gds/gf180mcu_fd_ip_sram__sram512x8m8wm1.gds", {true, 593, 6117, 6134}},
        {"gds/icdop_muxdelay.gds", {true, 16, 105, 62}},
        {"gds/ihp_S453A_test_structures.gds", {true, 235, 2582, 48}},
        {"gds/ihp_inductor_L_2n0.gds", {true, 1, 0, 3}},
        {"gds/klayout_arefs.gds", {true, 2, 384, 0}},
        {"gds/klayout_arefs_skew.gds", {true, 2, 34, 0}},
        {"gds/klayout_basic_instances_props.gds", {true, 12, 20, 2}},
        {"gds/klayout_gzip_named_gds.gds", {false, 0, 0, 0}},
        {"gds/klayout_ledit_v3_padded8k.gds", {true, 14, 14, 21}},
        {"gds/klayout_paths_type2_zero_width.gds", {true, 1, 0, 0}},
        {"gds/klayout_t11_aref_mag.gds", {false, 0, 0, 0}},
        {"gds/klayout_undefined_ref.gds", {true, 2, 2, 0}},
        {"gds/klayout_v5_padded2k.gds", {true, 1, 0, 3}},
        {"gds/libgdsii_bend_flux.gds", {true, 1, 0, 1}},
        {"gds/rubygdsii_h_write.gds", {true, 3, 11, 29}},
        {"gds/sg13g2_stdcell.gds", {true, 84, 0, 455}},
        {"gds/sg13g2_stdcell_abutment.gds", {true, 169, 42420, 455}},
        {"gds/sky130_fd_sc_hd.gds", {true, 437, 7, 6137}},
        {"gds/space_c23_libcell_refs.gds", {true, 8, 13, 19}},
        {"gds/space_oscil_aref.gds", {true, 2, 9, 0}},
        {"big/RAM128.gds", {true, 27, 18306, 365}},
        {"big/caravel_top_blackboxed.gds", {true, 283, 138101, 3979}},
        {"big/sky130_sram_4kbyte_1rw1r_32x1024_8.gds", {true, 163, 57083, 107620}},
    };
    return table;
}

class RealFilesBinary : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without the shared data folder the whole suite is skipped rather than failed.
        if (!TD::test::has_shared_data())
            GTEST_SKIP() << "no shared data folder";
    }

    static std::unique_ptr<GdsFile> load(const std::string& relative)
    {
        auto file = std::make_unique<GdsFile>((TD::test::shared_data_dir() / relative).string());
        // `read` runs straight away, so callers inspect `read_ok` and `log` on the returned file.
        file->read();
        return file;
    }

    static const Cell& cell(const GdsFile& file, const std::string& name)
    {
        // A missing cell records a failure and returns a static empty Cell, so later checks in the
        // same test still run.
        const CellView* view = file.find_cell(name);
        if (!view) {
            ADD_FAILURE() << "no cell " << name;
            static const Cell none("");
            return none;
        }
        return view->cell;
    }
};

std::size_t count_texts(const Cell& c)
{
    std::size_t n = 0;
    // Texts from every layer of the cell, not counting placed cells.
    for (const auto& [key, layer] : c.layer_map)
        n += layer.text_count();
    return n;
}

TEST_F(RealFilesBinary, EveryFileLoadsOrFailsAsDocumented)
{
    std::size_t seen = 0;
    for (const char* folder : {"gds", "big"})
        for (const auto& entry : fs::directory_iterator(TD::test::shared_data_dir() / folder)) {
            // Only `.gds` files are checked; files with other extensions in these folders are
            // ignored.
            if (entry.path().extension() != ".gds")
                continue;
            const std::string name = std::string(folder) + "/" + entry.path().filename().string();
            SCOPED_TRACE(name);
            const auto found = expectations().find(name);
            // A file on disk that has no row in the table stops this test.
            ASSERT_NE(found, expectations().end()) << "a file without figures";
            const Expected& e = found->second;
            ++seen;

            auto file = load(name);
            const std::string log = file->log.str();
            EXPECT_EQ(file->read_ok, e.loads) << log;
            // For files expected to fail, only the failure itself is checked.
            if (!e.loads)
                continue;
            // A good load logs one name line per structure and nothing else.
            EXPECT_EQ(log.find("failed"), std::string::npos) << log;
            EXPECT_EQ(log.find("Error"), std::string::npos) << log;
            EXPECT_EQ(log.find("Warning"), std::string::npos) << log;
            EXPECT_EQ(file->cells.size(), e.cells);
            std::size_t placements = 0, texts = 0;
            for (const auto& [cell_name, view] : file->cells) {
                // Placements are counted as stored after expansion, plain and transformed
                // together.
                placements += view->cell.instances.size() + view->cell.transformed_instances.size();
                texts += count_texts(view->cell);
                // The bounding box and depth are computed for every cell only to make sure they
                // finish without a crash or hang; their values are not checked here.
                view->cell.compute_bounding_box();
                view->cell.depth();
            }
            EXPECT_EQ(placements, e.placements);
            EXPECT_EQ(texts, e.texts);
        }
    // Every table row had to be matched by a file, so a missing data file shows up here.
    EXPECT_EQ(seen, expectations().size());
}

// TEXT with STRING before XY, and MAG without STRANS, fit none of this
// reader's record orders: the structure holding them is reported.
TEST_F(RealFilesBinary, RecordOrdersOutsideTheGrammarFailWithTheStructureReport)
{
    for (const char* name : {"gds/gds21_sample1_text_order.gds", "gds/klayout_t11_aref_mag.gds"}) {
        SCOPED_TRACE(name);
        auto file = load(name);
        const std::string log = file->log.str();
        EXPECT_FALSE(file->read_ok);
        // All three report lines must be present: the structure failure position, the buffer dump
        // header and the parse error position.
        EXPECT_NE(log.find("struct record failed at position: "), std::string::npos) << log;
        EXPECT_NE(log.find("Buffer at failed position: \n"), std::string::npos) << log;
        EXPECT_NE(log.find("parsing error, starting at position "), std::string::npos) << log;
    }
}

TEST_F(RealFilesBinary, GzipStreamNamedGdsIsNotReadAsBinary)
{
    // The ASCII reader gets it and fails at its first byte; the binary
    // reader would have written this line and nothing more.
    auto file = load("gds/klayout_gzip_named_gds.gds");
    EXPECT_FALSE(file->read_ok);
    EXPECT_TRUE(file->cells.empty());
    const std::string log = file->log.str();
    // `rfind` at position 0 checks that the log starts with this text.
    EXPECT_EQ(log.rfind("parsing error, starting at position 0 from", 0), 0u) << log;
    // The log must go on past the single line written by the binary reader, which shows that the
    // other reader handled the file.
    EXPECT_NE(log, "parsing error, starting at position 0 from the beginning of the file.\n");
}

TEST_F(RealFilesBinary, UndefinedReferenceBecomesAnEmptyPlaceholder)
{
    auto file = load("gds/klayout_undefined_ref.gds");
    ASSERT_TRUE(file->read_ok);
    const Cell& top = cell(*file, "TOP");
    EXPECT_EQ(top.instances.size(), 1u);
    // One of the two references to A carries a transform.
    EXPECT_EQ(top.transformed_instances.size(), 1u);
    const Cell& a = cell(*file, "A");
    EXPECT_TRUE(a.layer_map.empty());
    EXPECT_EQ(a.placement_count, 2);
    // The log holds only the one structure name line, with no warning about the undefined name.
    EXPECT_EQ(file->log.str(), "TOP\n");
}

TEST_F(RealFilesBinary, BlackboxedChipTopKeepsItsMissingBlocksAsEmptyPlaceholders)
{
    auto file = load("big/caravel_top_blackboxed.gds");
    ASSERT_TRUE(file->read_ok);
    for (const char* name : {"mgmt_core_wrapper", "simple_por", "sky130_ef_io__com_bus_slice_1um",
                             "sky130_ef_io__com_bus_slice_5um", "sky130_ef_io__com_bus_slice_10um",
                             "sky130_ef_io__com_bus_slice_20um"}) {
        const Cell& c = cell(*file, name);
        EXPECT_TRUE(c.layer_map.empty()) << name;
        // These names are referenced but never defined: no shapes and no placements of their own,
        // but placed at least once.
        EXPECT_TRUE(c.instances.empty() && c.transformed_instances.empty()) << name;
        EXPECT_GT(c.placement_count, 0) << name;
    }
    // 68 structures are defined: one name line each.
    const std::string log = file->log.str();
    // The other 215 cells are placeholders, which write no log line.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 68);
}

// Shapes and texts per layer key: (datatype << 16) | layer for shapes, the
// layer alone for texts.
using PerLayer = std::map<unsigned, std::pair<std::size_t, std::size_t>>;

PerLayer per_layer(const Cell& c)
{
    PerLayer counts;
    for (const auto& [key, layer] : c.layer_map)
        counts[key] = {layer.rect_count() + layer.polygon_count(), layer.text_count()};
    return counts;
}

// For example, key(64, 20) = 20 * 65536 + 64 = 1,310,784.
constexpr unsigned key(unsigned layer, unsigned datatype) { return datatype << 16 | layer; }

TEST_F(RealFilesBinary, OwnShapeCountsOfKnownCells)
{
    struct Case {
        const char* file;
        const char* cell;
        std::uint64_t rects, polygons;
        std::size_t texts, plain, transformed;
        PerLayer layers; // empty: not compared
    } cases[] = {
        // 42 rectangles; 2 polygons and 2 paths. Every layer but one has a
        // nonzero datatype, so a layer and datatype swapped shows here.
        {"gds/sky130_fd_sc_hd.gds",
         "sky130_fd_sc_hd__inv_1",
         42,
         4,
         8,
         0,
         0,
         {{key(64, 16), {2, 0}}, {key(64, 20), {1, 0}}, {key(65, 20), {2, 0}},  {key(66, 20), {1, 0}},
          {key(66, 44), {11, 0}}, {key(67, 16), {3, 0}}, {key(67, 20), {6, 0}},  {key(67, 44), {6, 0}},
          {key(68, 16), {4, 0}}, {key(68, 20), {2, 0}}, {key(78, 44), {1, 0}},  {key(81, 4), {1, 0}},
          {key(93, 44), {1, 0}}, {key(94, 20), {1, 0}}, {key(95, 20), {1, 0}},  {key(122, 16), {2, 0}},
          {key(236, 0), {1, 0}}, {64, {0, 2}},          {67, {0, 3}},           {68, {0, 2}},
          {83, {0, 1}}}},
        {"gds/sky130_fd_sc_hd.gds", "sky130_fd_sc_hd__dfxtp_1", 113, 31, 10, 0, 0, {}},
        // 18,306 SREFs, half of them mirrored.
        {"big/RAM128.gds", "RAM128", 279326, 4, 82, 9244, 9062, {}},
        // One boundary and eight texts; the 28 BOX elements leave nothing.
        {"gds/gds2para_singlestrip_box_v7.gds", "singleStrip", 1, 0, 8, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.cell);
        auto file = load(c.file);
        ASSERT_TRUE(file->read_ok);
        const Cell& x = cell(*file, c.cell);
        EXPECT_EQ(x.rect_count(), c.rects);
        EXPECT_EQ(x.polygon_count(), c.polygons);
        EXPECT_EQ(count_texts(x), c.texts);
        EXPECT_EQ(x.instances.size(), c.plain);
        EXPECT_EQ(x.transformed_instances.size(), c.transformed);
        // An empty layer map in a case means the per-layer breakdown is not checked.
        if (!c.layers.empty()) {
            EXPECT_EQ(per_layer(x), c.layers);
        }
    }
}

TEST_F(RealFilesBinary, HierarchyDepths)
{
    struct Case {
        const char* file;
        unsigned levels;  // the top cell included
    } cases[] = {
        {"gds/icdop_muxdelay.gds", 4},
        {"big/sky130_sram_4kbyte_1rw1r_32x1024_8.gds", 9},
        {"gds/gf180mcu_fd_io_5LM.gds", 6},
        {"gds/NangateOpenCellLibrary.gds", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        auto file = load(c.file);
        // The deepest cell over the whole file; the cell table holds only the file's own cells and
        // placeholders.
        unsigned deepest = 0;
        for (const auto& [name, view] : file->cells)
            deepest = std::max(deepest, view->cell.depth());
        // `depth` does not count the cell itself, hence the + 1; a depth of 0 everywhere means one
        // level, as for a plain cell library.
        EXPECT_EQ(deepest + 1, c.levels);
    }
}

} // namespace
} // namespace TD::Lithoscan
