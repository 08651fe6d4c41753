// The markers of the Measurements tab in a window: placing them from the
// pop-up menu at the pressed point, snapping by mode, the readouts in the
// chosen unit, going to a marker, and their drawing.
#include <QRadioButton>
#include <gtest/gtest.h>

#include "layout_window/view_rules.h"
#include "tests/layout_window/layout_form_probe.h"
#include "tests/layout_window/tab_window.h"
#include "tests/util/point_print.h"

using namespace TD;
using namespace TD::Lithoscan;
using namespace TD::Lithoscan::test;

namespace {

void place_marker(TLayoutForm& w, int n, const Point& p)
{
    QLineEdit* x = n == 1 ? w.Measurements().marker1XEdit() : w.Measurements().marker2XEdit();
    QLineEdit* y = n == 1 ? w.Measurements().marker1YEdit() : w.Measurements().marker2YEdit();
    x->setText(QString::number(p.x));
    y->setText(QString::number(p.y));
}

// A view of scale 2 whose visible rectangle is (0, 0)-(2 W, 2 H): even
// sides, so that its centre lies on a layout point.
void even_view(TLayoutForm& w)
{
    w.view = CanvasTransform(2.0);
    w.view.origin = Point(0, -2 * w.BoxSize().y);
}

} // namespace

TEST(MarkersWindow, SetMarkerTakesThePressedPointAndSnapsToTheGrid)
{
    TabWindow t("markers_grid");
    TLayoutForm& w = *t.w;
    w.LayoutBoxMouseDown(platform::mbRight, {}, 100, 50);
    w.Measurements().SetMarker11Click();
    EXPECT_EQ(w.Measurements().MarkerPosition(1), pixel_to_layout(w.view, Point(100, 50)));

    // Grid mode snaps the marker from where it stands, halves upward.
    place_marker(w, 1, {1499, -1500});
    w.compose_needed = false;
    w.Measurements().grid1RB()->setChecked(true);
    EXPECT_EQ(w.Measurements().MarkerPosition(1), Point(1000, -1000));
    EXPECT_EQ(text_of(w.Measurements().marker1XEdit()), "1000");
    EXPECT_EQ(text_of(w.Measurements().marker1YEdit()), "-1000");
    EXPECT_TRUE(w.compose_needed);
    place_marker(w, 1, {1500, 2500});
    w.Measurements().Edge1RBClick();
    EXPECT_EQ(w.Measurements().MarkerPosition(1), Point(2000, 3000));

    // Marker 2 keeps its own mode: Free leaves the pressed point.
    w.LayoutBoxMouseDown(platform::mbRight, {}, 7, 9);
    w.Measurements().SetMarker21Click();
    EXPECT_EQ(w.Measurements().MarkerPosition(2), pixel_to_layout(w.view, Point(7, 9)));
}

TEST(MarkersWindow, EdgeModeWithoutShapesGoesToTheFarthestCornerLastOfATie)
{
    TabWindow t("markers_edge");
    TLayoutForm& w = *t.w;
    // No visible layer: nothing to snap to.
    w.Layers().layerStack().at(0).visible_box->setChecked(false);
    even_view(w);
    const Rect r = w.VisibleRect();
    ASSERT_EQ(r, Rect(0, 0, 2 * w.BoxSize().x, 2 * w.BoxSize().y));
    const int cx = r.x1 / 2;
    const int cy = r.y1 / 2;
    struct Case {
        Point marker;
        Point corner;
    };
    const Case cases[] = {
        {{10, 10}, {r.x1, r.y1}},     // bottom-left quarter: top-right
        {{r.x1 - 10, 10}, {r.x0, r.y1}}, // bottom-right quarter: top-left
        {{cx, cy}, {r.x0, r.y0}},     // all four tie: bottom-left, the last
        {{cx, 10}, {r.x1, r.y1}},     // the top corners tie: top-right
        {{cx, r.y1 - 10}, {r.x0, r.y0}}, // the bottom corners tie: bottom-left
    };
    for (const Case& c : cases) {
        place_marker(w, 2, c.marker);
        w.Measurements().free2RB()->setChecked(true);
        w.Measurements().edge2RB()->setChecked(true);
        EXPECT_EQ(w.Measurements().MarkerPosition(2), c.corner) << c.marker.x << ", " << c.marker.y;
    }
}

TEST(MarkersWindow, VertexModeSnapsAtOnceAndFreeLeavesTheMarkerThere)
{
    TabWindow t("markers_vertex", {{1, Rect(1000, 1000, 3000, 2000)}});
    TLayoutForm& w = *t.w;
    place_marker(w, 2, {1100, 1150});
    w.Measurements().vertice2RB()->setChecked(true);
    EXPECT_EQ(w.Measurements().MarkerPosition(2), Point(1000, 1000));
    w.Measurements().free2RB()->setChecked(true);
    EXPECT_EQ(w.Measurements().MarkerPosition(2), Point(1000, 1000));
    place_marker(w, 1, {1500, 1900});
    w.Measurements().edge1RB()->setChecked(true);
    EXPECT_EQ(w.Measurements().MarkerPosition(1), Point(1500, 2000));
}

TEST(MarkersWindow, ReadoutsFollowTheUnitAndTheStatusBar)
{
    TabWindow t("markers_units");
    TLayoutForm& w = *t.w; // a database unit of 1e-9 m
    place_marker(w, 1, {0, 0});
    place_marker(w, 2, {1000, 0});
    w.Measurements().UpdateMeasurements();
    EXPECT_EQ(text_of(w.Measurements().mdistLabel()), "Distance = 1000");
    EXPECT_EQ(text_of(w.Measurements().mangleLabel()), "Angle = 0");
    w.Measurements().nmRB()->setChecked(true);
    EXPECT_EQ(text_of(w.Measurements().mdxLabel()), "dX = 1000");
    EXPECT_EQ(text_of(w.Measurements().mdistLabel()), "Distance = 1000");
    EXPECT_EQ(w.StatusText(StatusPanel::units), "nm");
    w.Measurements().umRB()->setChecked(true);
    EXPECT_EQ(text_of(w.Measurements().mdistLabel()), "Distance = 1");
    EXPECT_EQ(w.StatusText(StatusPanel::units), "\u00B5m");
    EXPECT_EQ(w.Measurements().umRB()->text().toStdString(), "\u00B5m");
    w.Measurements().mmRB()->setChecked(true);
    EXPECT_EQ(text_of(w.Measurements().mdistLabel()), "Distance = 0.001");

    w.Measurements().dbuRB()->setChecked(true);
    place_marker(w, 2, {-10, 10});
    w.Measurements().UpdateMeasurements();
    EXPECT_EQ(text_of(w.Measurements().mangleLabel()), "Angle = -45");
    EXPECT_EQ(text_of(w.Measurements().mdxLabel()), "dX = -10");
    EXPECT_EQ(text_of(w.Measurements().mdyLabel()), "dY = 10");

    place_marker(w, 2, {0, 0});
    w.Measurements().UpdateMeasurements();
    EXPECT_EQ(text_of(w.Measurements().mdistLabel()), "Distance = 0");
    EXPECT_EQ(text_of(w.Measurements().mangleLabel()), "Angle = -90");
}

TEST(MarkersWindow, GoToCentresTheViewOnlyNearTheCell)
{
    TabWindow t("markers_goto");
    TLayoutForm& w = *t.w; // cell box (0, 0)-(10000, 10000): k = 2500
    const CanvasTransform fitted = w.view;
    place_marker(w, 1, {2000, 3000});
    w.Measurements().Marker1SBClick();
    const Rect r = w.VisibleRect();
    EXPECT_NEAR((static_cast<double>(r.x0) + r.x1) / 2, 2000, w.view.scale);
    EXPECT_NEAR((static_cast<double>(r.y0) + r.y1) / 2, 3000, w.view.scale);
    EXPECT_TRUE(w.render_needed);
    w.BackwardBtnClick();
    EXPECT_EQ(w.view, fitted);

    // The widened extent is half-open: -2500 is in, 12500 is out.
    place_marker(w, 2, {12500, 5000});
    w.Measurements().Marker2SBClick();
    EXPECT_EQ(w.view, fitted);
    EXPECT_TRUE(w.CentreView(Point(-2500, -2500)));
}

TEST(MarkersWindow, TheCompositionDrawsBothMarkersInRed)
{
    TabWindow t("markers_drawn");
    TLayoutForm& w = *t.w;
    w.LayoutBoxMouseDown(platform::mbRight, {}, 200, 100);
    w.Measurements().SetMarker11Click();
    w.LayoutBoxMouseDown(platform::mbRight, {}, 400, 300);
    w.Measurements().SetMarker21Click();
    w.DrawTimerTimer();
    for (const Point& p : {w.view.to_pixel(w.Measurements().MarkerPosition(1)), w.view.to_pixel(w.Measurements().MarkerPosition(2))}) {
        EXPECT_EQ(shown(w, p.x - 3, p.y), platform::clRed);
        EXPECT_EQ(shown(w, p.x, p.y + 4), platform::clRed);
    }
}
