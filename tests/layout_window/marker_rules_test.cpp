/*
 * Tests the marker rules on their own, with no window: grid and free snapping, the farthest
 * visible corner, and snapping to shapes by edge or vertex. It also covers the measurement
 * readouts with their unit factors, angles, full int range and decimal separators, and the unit
 * names, length formatting and coordinate parsing. The last tests check where a marker lands in
 * pixels and the shape of its cross. Each test calls one rule with plain values and compares the
 * exact text or point.
 */
#include <gtest/gtest.h>
#include <limits>
#include <string>

#include "layout_window/marker_rules.h"
#include "tests/layout_window/view_helpers.h"
#include "tests/util/point_print.h"

using namespace TD::Lithoscan;
using TD::util::FormatSettings;

namespace {

// Decimal separator first and thousands separator second, as the results show: "-1,500" with this
// pair, and "1,4142135623731" with the pair swapped.
const FormatSettings dot{".", ","};

// Builds a context at scale 1, depth 0 and a grid step of 1000. Only the layers passed in are
// visible, layer 1 by default.
SnapContext context_for(const Cell* cell, Rect visible, LayerSet layers = {1})
{
    SnapContext c;
    c.cell = cell;
    c.visible = visible;
    c.layers = std::move(layers);
    c.scale = 1.0;
    c.depth = 0;
    c.grid_step = 1000;
    return c;
}

} // namespace

TEST(MarkerSnap, GridModeRoundsHalvesUpward)
{
    SnapContext c = context_for(nullptr, {0, 0, 10, 10});
    // Halves round toward plus infinity: 1499 goes to 1000, -1500 to -1000, 1500 to 2000, 2500 to
    // 3000 and -1501 to -2000.
    EXPECT_EQ(snap_marker(SnapMode::Grid, {1499, -1500}, c), Point(1000, -1000));
    EXPECT_EQ(snap_marker(SnapMode::Grid, {1500, 2500}, c), Point(2000, 3000));
    EXPECT_EQ(snap_to_grid({-1501, 499}, 1000), Point(-2000, 0));
}

TEST(MarkerSnap, FreeModeLeavesTheMarker)
{
    SnapContext c = context_for(nullptr, {0, 0, 10, 10});
    EXPECT_EQ(snap_marker(SnapMode::Free, {1499, -1500}, c), Point(1499, -1500));
}

TEST(FarthestCorner, LaterCornersWinTies)
{
    const Rect r{0, 0, 100, 50};
    struct Case {
        Point p;
        Point corner;
    };
    // Corners are tried top-left, top-right, bottom-right, bottom-left. For (50, 40), the top pair
    // is 2600 away squared and the bottom pair 4100, and bottom-left wins its tie with
    // bottom-right.
    const Case cases[] = {
        {{90, 5}, {0, 50}},     // clearly top-left
        {{10, 5}, {100, 50}},   // clearly top-right
        {{10, 45}, {100, 0}},   // clearly bottom-right
        {{90, 45}, {0, 0}},     // clearly bottom-left
        // The centre is as far from all four: bottom-left, the last, wins.
        {{50, 25}, {0, 0}},
        // On the vertical middle line: top-left ties top-right, and
        // bottom-right ties bottom-left; the later of each pair wins.
        {{50, 40}, {0, 0}},
        {{50, 10}, {100, 50}},
        // On the horizontal middle line: top-left ties bottom-left.
        {{90, 25}, {0, 0}},
        {{10, 25}, {100, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(farthest_corner(r, c.p), c.corner) << c.p.x << "," << c.p.y;
}

TEST(FarthestCorner, FarCoordinatesDoNotOverflow)
{
    const int big = std::numeric_limits<int>::max();
    const int small = std::numeric_limits<int>::min();
    // The rectangle spans the whole int range, yet the opposite corner is still found, so squared
    // distances do not overflow.
    EXPECT_EQ(farthest_corner({small, small, big, big}, {big, big}), Point(small, small));
    EXPECT_EQ(farthest_corner({small, small, big, big}, {small, big}), Point(big, small));
}

TEST(MarkerSnap, EdgeAndVertexWithoutShapesGoToTheFarthestCorner)
{
    Cell empty("EMPTY");
    SnapContext c = context_for(&empty, {0, 0, 100, 50});
    // With no shapes, the marker goes to the farthest corner of the visible rectangle, as
    // farthest_corner would give.
    EXPECT_EQ(snap_marker(SnapMode::Edge, {90, 5}, c), Point(0, 50));
    EXPECT_EQ(snap_marker(SnapMode::Vertex, {50, 25}, c), Point(0, 0));
}

TEST(MarkerSnap, EdgeAndVertexFindTheVisibleLayersShapes)
{
    Cell cell("TOP");
    cell.add_rect({10, 10, 20, 20}, 1);
    cell.add_rect({30, 30, 34, 34}, 2);
    SnapContext c = context_for(&cell, {0, 0, 100, 100});
    // Edge takes the nearest point on a visible edge, so (15, 25) drops onto the top edge y = 20.
    // Vertex takes the nearest visible corner, which is (10, 20).
    EXPECT_EQ(snap_marker(SnapMode::Edge, {15, 25}, c), Point(15, 20));
    EXPECT_EQ(snap_marker(SnapMode::Vertex, {12, 25}, c), Point(10, 20));
    // Layer 2 is not visible: its nearer square is not taken.
    EXPECT_EQ(snap_marker(SnapMode::Vertex, {33, 33}, c), Point(20, 20));
    SnapContext both = context_for(&cell, {0, 0, 100, 100}, {1, 2});
    EXPECT_EQ(snap_marker(SnapMode::Vertex, {33, 33}, both), Point(34, 34));
}

TEST(MarkerReadout, DistanceInNanometres)
{
    // unit_factor turns a database unit of 1e-9 m into the chosen unit. 1000 units are 1000 nm or
    // 1 µm, and 1500 units are 0.0015 mm. One unit in mm is small enough to show in exponent form.
    const long double nm = unit_factor(LengthUnit::Nm, 1e-9);
    MeasurementTexts t = measurement_texts({0, 0}, {1000, 0}, nm, dot);
    EXPECT_EQ(t.distance, "Distance = 1000");
    EXPECT_EQ(t.dx, "dX = 1000");
    EXPECT_EQ(t.dy, "dY = 0");
    EXPECT_EQ(t.angle, "Angle = 0");
    MeasurementTexts um = measurement_texts({0, 0}, {1000, 0}, unit_factor(LengthUnit::Um, 1e-9), dot);
    EXPECT_EQ(um.distance, "Distance = 1");
    MeasurementTexts mm = measurement_texts({0, 0}, {0, 1500}, unit_factor(LengthUnit::Mm, 1e-9), dot);
    EXPECT_EQ(mm.distance, "Distance = 0.0015");
    MeasurementTexts tiny = measurement_texts({0, 0}, {0, 1}, unit_factor(LengthUnit::Mm, 1e-9), dot);
    EXPECT_EQ(tiny.distance, "Distance = 1E-6");
    // In dbu the factor is 1, so (3, 4) gives the whole distance 5.
    MeasurementTexts dbu = measurement_texts({0, 0}, {3, 4}, unit_factor(LengthUnit::Dbu, 1e-9), dot);
    EXPECT_EQ(dbu.distance, "Distance = 5");
}

TEST(MarkerReadout, AngleIgnoresTheQuadrant)
{
    struct Case {
        Point d;
        const char* angle;
    };
    // Opposite directions give the same angle: (-10, 10) is -45 and (-10, -10) is 45. With dx = 0
    // the angle is 90 or -90 by the sign of dy, and coinciding markers show -90.
    const Case cases[] = {
        {{-10, 10}, "Angle = -45"},
        {{10, 10}, "Angle = 45"},
        {{-10, -10}, "Angle = 45"},
        {{0, 5}, "Angle = 90"},
        {{0, -5}, "Angle = -90"},
        {{0, 0}, "Angle = -90"},
        {{-7, 0}, "Angle = 0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(measurement_texts({100, 100}, Point(100 + c.d.x, 100 + c.d.y), 1, dot).angle, c.angle);
}

TEST(MarkerReadout, CoincidingMarkersShowZerosAndMinusNinety)
{
    MeasurementTexts t = measurement_texts({5, 5}, {5, 5}, 1, dot);
    EXPECT_EQ(t.dx, "dX = 0");
    EXPECT_EQ(t.dy, "dY = 0");
    EXPECT_EQ(t.distance, "Distance = 0");
    EXPECT_EQ(t.angle, "Angle = -90");
}

TEST(MarkerReadout, DifferencesAcrossTheWholeRangeAreExact)
{
    const int big = std::numeric_limits<int>::max();
    const int small = std::numeric_limits<int>::min();
    MeasurementTexts t = measurement_texts({small, 0}, {big, 0}, 1, dot);
    // Max minus min is 4294967295, which an int cannot hold, yet the difference is shown exactly.
    EXPECT_EQ(t.dx, "dX = 4294967295");
    EXPECT_EQ(t.distance, "Distance = 4294967295");
    MeasurementTexts diagonal = measurement_texts({small, small}, {big, big}, 1, dot);
    // The diagonal is 4294967295 times the square root of 2, shown to 15 significant digits.
    // Trailing zeros are dropped, which is why the square root of 2 alone shows as
    // 1.4142135623731.
    EXPECT_EQ(diagonal.distance, "Distance = 6074000998.53789");
    EXPECT_EQ(diagonal.angle, "Angle = 45");
}

TEST(MarkerReadout, UsesTheLocaleSeparator)
{
    const FormatSettings comma{",", "."};
    EXPECT_EQ(measurement_texts({0, 0}, {1, 1}, 1, comma).distance, "Distance = 1,4142135623731");
}

TEST(UnitName, NamesEachUnitWithTheMicroSign)
{
    EXPECT_EQ(unit_name(LengthUnit::Dbu), "dbu");
    EXPECT_EQ(unit_name(LengthUnit::Nm), "nm");
    // The micro sign is written as its UTF-8 bytes.
    EXPECT_EQ(unit_name(LengthUnit::Um), "\xC2\xB5m");
    EXPECT_EQ(unit_name(LengthUnit::Mm), "mm");
}

TEST(FormatLength, ShowsLengthsInTheChosenUnit)
{
    // At factor 1, -1500 gains a thousands comma. At 1e-9 m per unit, 1234 units are 1.234 µm and
    // one unit is 0.001 µm, and 1234567 nm are grouped in threes.
    EXPECT_EQ(format_length(-1500, 1, "0.###,", dot), "-1,500");
    EXPECT_EQ(format_length(1234, unit_factor(LengthUnit::Um, 1e-9), "0.###,", dot), "1.234");
    EXPECT_EQ(format_length(1, unit_factor(LengthUnit::Um, 1e-9), "0.###,", dot), "0.001");
    EXPECT_EQ(format_length(1234567, unit_factor(LengthUnit::Nm, 1e-9), "0.###,", dot), "1,234,567");
}

TEST(MarkerCoordinates, TextThatIsNoIntegerReadsZero)
{
    // Text that is not an integer, the empty text included, reads as 0.
    EXPECT_EQ(read_marker_coordinate("-1500"), -1500);
    EXPECT_EQ(read_marker_coordinate("x"), 0);
    EXPECT_EQ(read_marker_coordinate(""), 0);
}

TEST(MarkerPlacement, OnlyTheRightAndBottomSidesHideAMarker)
{
    CanvasTransform view = test::make_view(1.0, {0, -100});
    const Point size{100, 100};
    // At scale 1 and origin (0, -100), layout (x, y) lands on pixel (x, 100 - y), so (50, 50) is
    // pixel (50, 50). Pixels left of or above the box still draw, as (-20, 150) at pixel (-20,
    // -50) shows, while pixel x = 100 or y = 100 hides the marker.
    EXPECT_TRUE(marker_placement(view, size, {50, 50}).drawn);
    EXPECT_EQ(marker_placement(view, size, {50, 50}).pixel, Point(50, 50));
    EXPECT_TRUE(marker_placement(view, size, {-20, 150}).drawn);
    EXPECT_FALSE(marker_placement(view, size, {100, 50}).drawn);
    EXPECT_FALSE(marker_placement(view, size, {50, 0}).drawn);
}

TEST(MarkerCross, LongArmsPointRightAndUpToTheLabel)
{
    // Around (50, 60) with length 13, the arms reach 13 right and up but only 4 left and 5 down.
    // The label sits at (x + 6, y - 13).
    MarkerCross c = marker_cross({50, 60}, 13);
    EXPECT_EQ(c.label, Point(56, 47));
    EXPECT_EQ(c.h_from, Point(46, 60));
    EXPECT_EQ(c.h_to, Point(63, 60));
    EXPECT_EQ(c.v_from, Point(50, 47));
    EXPECT_EQ(c.v_to, Point(50, 65));
}
