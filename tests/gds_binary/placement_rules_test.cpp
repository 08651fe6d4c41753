/*
 * Tests how the binary reader turns SREF and AREF elements into cell placements. A placement
 * without a transform goes to `instances`. One whose STRANS is not the identity goes to
 * `transformed_instances` with a 2x2 matrix. Each placement raises the placed cell's
 * `placement_count`. Every test encodes a small library with `gds::Writer`, loads it through the
 * fixture and checks the read status, the log and the resulting cells. The tests cover the matrix
 * built from STRANS, MAG and ANGLE, AREF expansion order and rounding, count and point checks, the
 * file-wide placement budget, forward references and the allowed order of optional records.
 */
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

#include "gds_binary/placement_rules.h"
#include "tests/gds_binary/load_fixture.h"

namespace TD::Lithoscan {
namespace {

namespace gds = TD::Lithoscan::gds;
using Placements = TD::test::GdsLoadTest;

// "LEAF" (one rectangle) first, then "S" holding `elements`.
gds::Writer with_leaf(const gds::Writer& elements)
{
    // LEAF is written before S, so S's references name a cell that already exists when they are
    // read.
    gds::Writer w;
    w.begin_library().begin_structure("LEAF").rectangle(1, 0, 0, 0, 10, 10).endstr();
    // `raw` splices the already-encoded bytes of `elements` in as S's body, so a test can put
    // deliberately malformed records there as well as helper-built ones.
    w.begin_structure("S").raw(elements.bytes()).endstr().endlib();
    return w;
}

// Collects the offsets of plain placements only; transformed placements are not included, so
// callers use it where no STRANS is written.
std::vector<Point> offsets(const Cell& c)
{
    std::vector<Point> out;
    for (const auto& i : c.instances)
        out.push_back(i.offset);
    return out;
}

TEST_F(Placements, SrefWithoutStransIsAPlainPlacement)
{
    auto file = load(with_leaf(gds::Writer().sref("LEAF", {100, 200})));
    ASSERT_TRUE(file->read_ok) << file->log.str();
    const Cell& s = cell(*file, "S");
    ASSERT_EQ(s.instances.size(), 1u);
    EXPECT_EQ(s.instances[0].offset, Point(100, 200));
    // Compared by address: the placement must point at the very Cell stored for LEAF, not at a
    // copy.
    EXPECT_EQ(s.instances[0].cell, &cell(*file, "LEAF"));
    EXPECT_TRUE(s.transformed_instances.empty());
    EXPECT_EQ(cell(*file, "LEAF").placement_count, 1);
}

TEST_F(Placements, StransGroupGivesThePlacementMatrix)
{
    // Expected entries for a 45-degree turn: cosine on the diagonal, minus sine above it and plus
    // sine below it.
    const double c45 = std::cos(45 * 0.017453292519943295), s45 = std::sin(45 * 0.017453292519943295);
    struct Case {
        const char* what;
        gds::Strans strans;
        Transform m;
    } cases[] = {
        {"reflection only", {0x8000, {}, {}}, {1, 0, 0, -1}},
        {"angle 90", {0, {}, 90.0}, {0, -1, 1, 0}},
        {"angle 90.00005", {0, {}, 90.00005}, {0, -1, 1, 0}},
        {"angle -270", {0, {}, -270.0}, {0, -1, 1, 0}},
        {"angle 180", {0, {}, 180.0}, {-1, 0, 0, -1}},
        {"angle 270, magnification 2", {0, 2.0, 270.0}, {0, 2, -2, 0}},
        {"angle 270, magnification 2, mirrored", {0x8000, 2.0, 270.0}, {0, -2, -2, 0}},
        {"angle 45", {0, 1.0, 45.0}, {c45, -s45, s45, c45}},
        {"magnification 0.5", {0, 0.5, {}}, {0.5, 0, 0, 0.5}},
        {"absolute bits are ignored", {0x0006, {}, 90.0}, {0, -1, 1, 0}},
    };
    for (const Case& c : cases) {
        // The offset (5,6) must come through unchanged by the matrix; only `matrix` carries the
        // transform.
        auto file = load(with_leaf(gds::Writer().sref("LEAF", {5, 6}, c.strans)));
        ASSERT_TRUE(file->read_ok) << c.what << "\n" << file->log.str();
        const Cell& s = cell(*file, "S");
        ASSERT_EQ(s.transformed_instances.size(), 1u) << c.what;
        EXPECT_EQ(s.transformed_instances[0].offset, Point(5, 6)) << c.what;
        EXPECT_EQ(s.transformed_instances[0].matrix, c.m) << c.what;
    }
}

TEST_F(Placements, IdentityStransIsStoredAsAPlainPlacement)
{
    // All three forms count as the identity, including an angle of 0.00001, so each is stored as a
    // plain placement with no matrix.
    for (const gds::Strans& strans : {gds::Strans{0, {}, {}}, gds::Strans{0, 1.0, 0.0}, gds::Strans{0, 1.0, 0.00001}}) {
        auto file = load(with_leaf(gds::Writer().sref("LEAF", {1, 1}, strans)));
        const Cell& s = cell(*file, "S");
        EXPECT_EQ(s.instances.size(), 1u);
        EXPECT_TRUE(s.transformed_instances.empty());
    }
}

// By contrast, 360 degrees is not folded to zero: the sine of a full turn computed in double is
// tiny but nonzero, so the placement stays transformed with m01 near, but not equal to, 0.
TEST_F(Placements, Angle360IsNotExactlyTheIdentity)
{
    auto file = load(with_leaf(gds::Writer().sref("LEAF", {0, 0}, gds::Strans{0, {}, 360.0})));
    const Cell& s = cell(*file, "S");
    ASSERT_EQ(s.transformed_instances.size(), 1u);
    const Transform& m = s.transformed_instances[0].matrix;
    EXPECT_NEAR(m.m[0][0], 1.0, 1e-12);
    EXPECT_NEAR(m.m[0][1], 0.0, 1e-12);
    EXPECT_NE(m.m[0][1], 0.0);
}

TEST_F(Placements, SrefTakesTheFirstOfSeveralPointsAndRefusesNone)
{
    gds::Writer several;
    // Only the first XY point, (7,8), becomes the offset; the other two are read and dropped.
    several.record(gds::SREF).text(gds::SNAME, "LEAF").xy({{7, 8}, {9, 9}, {1, 1}}).endel();
    auto file = load(with_leaf(several));
    ASSERT_TRUE(file->read_ok);
    EXPECT_EQ(offsets(cell(*file, "S")), std::vector<Point>{Point(7, 8)});

    gds::Writer none;
    // An SREF with an empty XY record fails the whole read, and S is not left in the cell table.
    none.record(gds::SREF).text(gds::SNAME, "LEAF").xy({}).endel();
    auto refused = load(with_leaf(none));
    EXPECT_FALSE(refused->read_ok);
    EXPECT_EQ(refused->find_cell("S"), nullptr);
}

// Columns are the outer loop and rows the inner one. The column step is (p1 - p0) / columns and
// the row step is (p2 - p0) / rows. In the 3 x 2 case the steps are 30/3 = 10 and 20/2 = 10,
// giving (0,0),(0,10),(10,0),... Thirds of 10 are 3.33 and 6.67, which round to 3 and 7. Half of
// -5 is -2.5, which goes to -2. The last case spans 4,000,000,000, past the 32-bit range; the
// second column is -2e9 + 4e9/2 = 0.
TEST_F(Placements, ArefIsExpandedColumnByColumn)
{
    struct Case {
        const char* what;
        int columns, rows;
        gds::Xy p0, p1, p2;
        std::vector<Point> expected;
    } cases[] = {
        {"3 x 2", 3, 2, {0, 0}, {30, 0}, {0, 20}, {{0, 0}, {0, 10}, {10, 0}, {10, 10}, {20, 0}, {20, 10}}},
        {"thirds round to nearest", 3, 1, {0, 0}, {10, 0}, {0, 0}, {{0, 0}, {3, 0}, {7, 0}}},
        {"halves round up", 2, 1, {0, 0}, {-5, 0}, {0, 0}, {{0, 0}, {-2, 0}}},
        {"diagonal column step", 2, 1, {0, 0}, {20, 20}, {0, 0}, {{0, 0}, {10, 10}}},
        {"one by one", 1, 1, {5, 5}, {9, 9}, {7, 7}, {{5, 5}}},
        {"spans past the int range",
         2,
         1,
         {-2000000000, 0},
         {2000000000, 0},
         {-2000000000, 0},
         {{-2000000000, 0}, {0, 0}}},
    };
    for (const Case& c : cases) {
        auto file = load(with_leaf(gds::Writer().aref("LEAF", c.columns, c.rows, c.p0, c.p1, c.p2)));
        ASSERT_TRUE(file->read_ok) << c.what << "\n" << file->log.str();
        EXPECT_EQ(offsets(cell(*file, "S")), c.expected) << c.what;
        // LEAF's `placement_count` grows once per expanded placement, not once per AREF element.
        EXPECT_EQ(cell(*file, "LEAF").placement_count, static_cast<int>(c.expected.size())) << c.what;
    }
}

TEST_F(Placements, ArefWithStransGivesEveryInstanceTheMatrix)
{
    // Every expanded placement shares one matrix: the 90-degree turn {0,-1,1,0} times the mirror
    // diag(1,-1) gives {0,1,1,0}. The column step is 100/2 = 50.
    auto file = load(with_leaf(gds::Writer().aref("LEAF", 2, 1, {0, 0}, {100, 0}, {0, 0}, gds::Strans{0x8000, {}, 90.0})));
    const Cell& s = cell(*file, "S");
    ASSERT_EQ(s.transformed_instances.size(), 2u);
    EXPECT_EQ(s.transformed_instances[0].offset, Point(0, 0));
    EXPECT_EQ(s.transformed_instances[1].offset, Point(50, 0));
    for (const auto& i : s.transformed_instances)
        EXPECT_EQ(i.matrix, Transform(0, 1, 1, 0));
}

TEST_F(Placements, ArefWithoutThreePointsIsLoggedAndFails)
{
    struct Case {
        std::vector<gds::Xy> xy;
        int count;
    } cases[] = {
        {{{0, 0}, {10, 0}}, 2},
        {{{0, 0}}, 1},
        {{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, 5},
        {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 4},
    };
    for (const Case& c : cases) {
        gds::Writer e;
        // COLROW is encoded by hand as a valid 2 x 2, so the point count in XY is the only thing
        // wrong.
        e.record(gds::AREF).text(gds::SNAME, "LEAF").record(gds::COLROW, gds::int16({2, 2})).xy(c.xy).endel();
        auto file = load(with_leaf(e));
        EXPECT_FALSE(file->read_ok);
        // The log must name the structure S, give the actual point count and report where the
        // structure record failed.
        EXPECT_NE(file->log.str().find("S\n\n***invalid AREF, it has " + std::to_string(c.count) +
                                       " points, expected 3\nstruct record failed at position: 34 from beginning\n"),
                  std::string::npos)
            << file->log.str();
    }
}

// Column and row counts must each lie in 1..32767. Zero and negative values fail the read and S is
// discarded. 32767 in either position loads, giving 32767 instances.
TEST_F(Placements, ArefCountsOutsideTheStreamRangeMakeItMalformed)
{
    struct Case {
        int columns, rows;
        bool loads;
    } cases[] = {
        {0, 4, false}, {4, 0, false}, {-1, 2, false}, {2, -32768, false}, {32767, 1, true}, {1, 32767, true},
    };
    for (const Case& c : cases) {
        auto file = load(with_leaf(gds::Writer().aref("LEAF", c.columns, c.rows, {0, 0}, {10, 0}, {0, 10})));
        EXPECT_EQ(file->read_ok, c.loads) << c.columns << " x " << c.rows;
        if (c.loads)
            EXPECT_EQ(cell(*file, "S").instances.size(), 32767u);
        else
            EXPECT_EQ(file->find_cell("S"), nullptr);
    }
}

// One legal AREF of 32,767 x 32,767 in a few hundred bytes: the file's
// placement budget fails the element before anything is expanded.
TEST_F(Placements, ArefPastThePlacementBudgetFailsWithTheLogLine)
{
    // 32767 x 32767 = 1,073,676,289 placements, past the 100,000,000 limit in the log line.
    auto file = load(with_leaf(gds::Writer().aref("LEAF", 32767, 32767, {0, 0}, {32767, 0}, {0, 32767})));
    EXPECT_FALSE(file->read_ok);
    EXPECT_NE(file->log.str().find(
                  "Error: array of 32767 x 32767 placements exceeds the limit of 100000000 placements\n"),
              std::string::npos)
        << file->log.str();
    EXPECT_EQ(file->find_cell("S"), nullptr);
    // The counter is still 0, so the limit is checked before any placement is made.
    EXPECT_EQ(file->array_placements, 0u);
}

TEST_F(Placements, MillionPlacementArraysStillLoad)
{
    gds::Writer arrays;
    // Three arrays of 1000 x 1000 each, set 5000 apart in y so they don't overlap.
    for (int k = 0; k < 3; ++k)
        arrays.aref("LEAF", 1000, 1000, {0, k * 5000}, {2000, k * 5000}, {0, k * 5000 + 2000});
    auto file = load(with_leaf(arrays));
    ASSERT_TRUE(file->read_ok) << file->log.str();
    EXPECT_EQ(cell(*file, "S").instances.size(), 3000000u);
    // `array_placements` sums over all arrays in the file: 3 x 1,000,000 = 3,000,000, well under
    // the budget.
    EXPECT_EQ(file->array_placements, 3000000u);
}

TEST_F(Placements, ForwardReferencesMakeOnePlaceholderFilledInPlace)
{
    gds::Writer w;
    // TOP references LATER twice before any structure named LATER exists.
    w.begin_library().begin_structure("TOP").sref("LATER", {0, 0}).sref("LATER", {5, 0}).endstr();
    // The copy is closed and loaded on its own, so `w` stays open and can be extended below. In
    // that load LATER is never defined and remains an empty placeholder that still counts both
    // references.
    auto placeholder_file = load(gds::Writer(w).endlib());
    ASSERT_TRUE(placeholder_file->read_ok);
    const Cell& empty = cell(*placeholder_file, "LATER");
    EXPECT_TRUE(empty.layer_map.empty());
    EXPECT_EQ(empty.placement_count, 2);

    // The same stream now defines LATER after TOP.
    w.begin_structure("LATER").rectangle(3, 0, 0, 0, 4, 4).endstr().endlib();
    auto file = load(w);
    ASSERT_TRUE(file->read_ok);
    const Cell& later = cell(*file, "LATER");
    const Cell& top = cell(*file, "TOP");
    ASSERT_EQ(top.instances.size(), 2u);
    // Both placements point at the single LATER cell, which was filled with the rectangle and its
    // name in place rather than replaced.
    EXPECT_EQ(top.instances[0].cell, &later);
    EXPECT_EQ(top.instances[1].cell, &later);
    EXPECT_EQ(later.placement_count, 2);
    EXPECT_EQ(later.rect_count(), 1u);
    EXPECT_EQ(later.name, "LATER");
}

TEST_F(Placements, OptionalRecordsAreAcceptedInOrderOnly)
{
    gds::Writer ok;
    // The accepted order is ELFLAGS, PLEX, SNAME, STRANS, MAG, ANGLE, XY, then properties.
    ok.record(gds::SREF).i16(gds::ELFLAGS, 0).i32(gds::PLEX, 1).text(gds::SNAME, "LEAF").i16(gds::STRANS, 0);
    ok.real(gds::MAG, 2.0).real(gds::ANGLE, 90.0).xy({{1, 1}}).property(1, "inst").endel();
    EXPECT_TRUE(load(with_leaf(ok))->read_ok);

    gds::Writer mag_without_strans;
    // MAG is only allowed after STRANS, so this element fails the read.
    mag_without_strans.record(gds::SREF).text(gds::SNAME, "LEAF").real(gds::MAG, 2.0).xy({{1, 1}}).endel();
    EXPECT_FALSE(load(with_leaf(mag_without_strans))->read_ok);

    gds::Writer angle_before_mag;
    // ANGLE written before MAG is out of order and also fails.
    angle_before_mag.record(gds::SREF).text(gds::SNAME, "LEAF").i16(gds::STRANS, 0).real(gds::ANGLE, 90.0);
    angle_before_mag.real(gds::MAG, 2.0).xy({{1, 1}}).endel();
    EXPECT_FALSE(load(with_leaf(angle_before_mag))->read_ok);
}

} // namespace
} // namespace TD::Lithoscan
