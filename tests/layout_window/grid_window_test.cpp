// The window's grid: automatic steps at render, the typed step, the
// crosses drawn only above 10 pixels of spacing, and the not-XOR cursor.
#include <gtest/gtest.h>

#include "layout_window/grid_rules.h"
#include "tests/layout_window/layout_form_probe.h"
#include "tests/layout_window/window_fixture.h"

using namespace TD;
using namespace TD::Lithoscan;
using namespace TD::Lithoscan::test;

namespace {

struct GridWindow {
    TestLayout layout{"grid"};
    CellView* top = layout.cell("TOP", {{1, Rect(0, 0, 100, 100)}});
    std::unique_ptr<TLayoutForm> w;
    GridWindow()
    {
        layout.publish();
        w = quiet_window(top);
        w->Layers().layerStack()[0].visible_box->setChecked(false); // a white picture
    }
    void show_at(double scale)
    {
        w->view = CanvasTransform(scale);
        w->UpdateScrollBars();
        w->DrawTimerTimer();
    }
    int grid_pixels()
    {
        const QImage image = picture_of(*w);
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if ((image.pixel(x, y) & 0xFFFFFF) == 0x0000FF) // blue in the image's RGB order
                    ++n;
        return n;
    }
};

} // namespace

TEST(GridWindow, TheAutomaticStepFollowsEveryRenderAlsoWhileHidden)
{
    GridWindow g;
    const std::pair<double, int> table[] = {{3.7, 100}, {0.01, 1}, {5.0, 100}, {50.0, 1000}};
    for (const auto& [scale, step] : table) {
        g.show_at(scale);
        EXPECT_EQ(g.w->Preferences().gridState().grid_step, step) << scale;
        EXPECT_EQ(g.w->Preferences().gridEdit()->text().toStdString(), std::to_string(step)) << scale;
    }
    // Far zoomed out the step stays a 32-bit value.
    g.show_at(1e9);
    EXPECT_EQ(g.w->Preferences().gridState().grid_step, kMaxGridStep);
}

TEST(GridWindow, CrossesAreDrawnOnlyAboveTenPixelsOfSpacing)
{
    GridWindow g;
    g.w->Preferences().showGridCB()->setChecked(true);
    g.w->Preferences().autoGridCB()->setChecked(false);
    EXPECT_TRUE(g.w->Preferences().gridEdit()->isEnabled());
    g.w->Preferences().gridEdit()->setText("1000");
    g.show_at(100.0); // spacing 10
    EXPECT_EQ(g.grid_pixels(), 0);
    g.show_at(1000.0 / 10.5); // spacing 10.5
    EXPECT_GT(g.grid_pixels(), 0);
    g.w->Preferences().showGridCB()->setChecked(false);
    EXPECT_FALSE(g.w->Preferences().autoGridCB()->isEnabled());
    g.w->DrawTimerTimer();
    EXPECT_EQ(g.grid_pixels(), 0);
}

TEST(GridWindow, TheTypedStepSpringsBackFromZeroAndIgnoresNegatives)
{
    GridWindow g;
    g.w->Preferences().showGridCB()->setChecked(true);
    g.w->Preferences().autoGridCB()->setChecked(false);
    g.w->Preferences().gridEdit()->setText("250");
    EXPECT_EQ(g.w->Preferences().gridState().grid_step, 250);
    g.w->Preferences().gridEdit()->setText("");
    EXPECT_EQ(g.w->Preferences().gridEdit()->text().toStdString(), "250");
    g.w->Preferences().gridEdit()->setText("-5");
    EXPECT_EQ(g.w->Preferences().gridEdit()->text().toStdString(), "-5");
    EXPECT_EQ(g.w->Preferences().gridState().grid_step, 250);
}

TEST(GridWindow, TheCursorCrossMovesInNotXorAndACompositionLeavesNoStrayCross)
{
    GridWindow g;
    g.w->Preferences().showGridCB()->setChecked(true);
    g.w->Preferences().autoGridCB()->setChecked(false);
    g.w->Preferences().gridEdit()->setText("20");
    g.show_at(1.0); // spacing 20
    const QImage clean = picture_of(*g.w);
    g.w->view.origin = Point(0, 0);
    g.w->mouse.current = Point(41, 39);
    g.w->Preferences().UpdateGridCursor(probe(*g.w).LayoutBox->Canvas(), g.w->mouse.current);
    EXPECT_EQ(g.w->Preferences().gridState().grid_cursor.point(), Point(40, 40));
    EXPECT_NE(picture_of(*g.w), clean);
    // A composition redraws the picture without the cross.
    g.w->RedrawBtnClick();
    g.w->DrawTimerTimer();
    const QImage composed = picture_of(*g.w);
    // The next move draws the new cross only: nothing is "erased" at the
    // old place, which would paint a cross there.
    g.w->mouse.current = Point(81, 79);
    g.w->Preferences().UpdateGridCursor(probe(*g.w).LayoutBox->Canvas(), g.w->mouse.current);
    // (The centre pixel is on both arms and toggles twice; an arm pixel shows the cross.)
    EXPECT_EQ(picture_of(*g.w).pixel(43, 40), composed.pixel(43, 40));
    EXPECT_NE(picture_of(*g.w).pixel(83, 80), composed.pixel(83, 80));
    // Leaving the box takes the cross off.
    g.w->LayoutBoxMouseLeave();
    EXPECT_EQ(g.w->mouse.current, Point(-10, -10));
    EXPECT_EQ(picture_of(*g.w), composed);
}
