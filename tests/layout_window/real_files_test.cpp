// Layout windows on real layout files (skipped when the shared data folder
// is absent): opened as the project manager opens them.
#include <gtest/gtest.h>

#include "layout_window/view_rules.h"
#include "tests/layout_window/layout_form_probe.h"
#include "tests/layout_window/window_fixture.h"
#include "tests/support/test_paths.h"

using namespace TD;
using namespace TD::Lithoscan;
using namespace TD::Lithoscan::test;

TEST(RealFiles, ACellOfRam128OpensFittedWithItsDepthRange)
{
    const auto path = TD::test::shared_data_dir() / "big" / "RAM128.gds";
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << "no " << path;
    GdsFile file(path.string());
    file.read();
    ASSERT_TRUE(file.read_ok);
    const CellView* top = largest_top_cell(file);
    ASSERT_NE(top, nullptr);
    add_to_project(file);
    TLayoutForm* w = open_layout_window(nullptr, file, top->cell.name);
    ASSERT_NE(w, nullptr);
    probe(*w).DrawTimer.SetEnabled(false);
    probe(*w).BlinkTimer.SetEnabled(false);
    EXPECT_EQ(w->windowTitle().toStdString(), top->cell.name + "@" + path.string());
    EXPECT_EQ(probe(*w).MaxHierDepth->text().toStdString(), "of " + std::to_string(top->cell.depth()));
    EXPECT_GT(top->cell.depth(), 0u);
    // Fitted to the paint box as the shown window has it.
    const Point shown_box = w->BoxSize();
    EXPECT_EQ(w->view, first_view(shown_box, top->cell.box()));
    EXPECT_FALSE(w->Layers().layerStack().empty());
    // The whole cell is in view: its corners map into the paint box, and
    // it reaches the last pixel column or row along one axis.
    const Rect box = top->cell.box();
    const Point top_left = w->view.to_pixel(Point(box.x0, box.y1));
    const Point bottom_right = w->view.to_pixel(Point(box.x1, box.y0));
    EXPECT_EQ(top_left, Point(0, 0));
    EXPECT_LE(bottom_right.x, shown_box.x - 1);
    EXPECT_LE(bottom_right.y, shown_box.y - 1);
    EXPECT_TRUE(bottom_right.x == shown_box.x - 1 || bottom_right.y == shown_box.y - 1);
    // One tick renders and composes something other than white.
    w->FlatAllBtnClick();
    w->DrawTimerTimer();
    EXPECT_EQ(w->Messages().messageMemo()->toPlainText().toStdString(), "");
    const QImage picture = picture_of(*w);
    int drawn = 0;
    for (int y = 0; y < picture.height(); y += 4)
        for (int x = 0; x < picture.width(); x += 4)
            drawn += (picture.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    EXPECT_GT(drawn, 100);
    delete w;
    remove_file(path.string());
}
