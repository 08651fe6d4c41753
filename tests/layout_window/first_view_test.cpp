// The first view of a shown layout window: fitted to the paint box as it
// is on screen, not as it was laid out while the window was built, also
// when the window is resized while its first picture is drawn, and kept
// once a picture was drawn or the view was moved.
#include <QApplication>
#include <QScrollBar>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

#include "layout_window/view_rules.h"
#include "tests/layout_window/layout_form_probe.h"
#include "tests/layout_window/window_fixture.h"

using namespace TD;
using namespace TD::Lithoscan;
using namespace TD::Lithoscan::test;

namespace {

// Two cells, one wide and one tall, so that each axis is the filled one
// once; the compare window shows the tall one beside the wide one.
struct Cells {
    TestLayout layout{"first_view"};
    CellView* wide = layout.cell("WIDE", {{1, Rect(-3000, 1000, 27000, 7000)}, {2, Rect(0, 2000, 500, 2500)}});
    CellView* tall = layout.cell("TALL", {{1, Rect(100, -5000, 4100, 35000)}});
    Cells() { layout.publish(); }
};

// Opens the window as the project manager does and lets the platform show
// it at `size`.
TLayoutForm* open_at(CellView* cell1, CellView* cell2, QSize size)
{
    TLayoutForm* w = open_layout_window(nullptr, cell1, cell2);
    if (!w)
        return nullptr;
    // The test draws the pictures itself (DrawTimerTimer), so that no tick
    // comes between the window's sizes.
    probe(*w).DrawTimer.SetEnabled(false);
    probe(*w).BlinkTimer.SetEnabled(false);
    w->resize(size);
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    return w;
}

// The whole cell box is in view, its top-left corner on the first pixel,
// and its far edges on the last pixel column or row at most, reaching it
// along one axis.
void expect_whole_and_filling(const TLayoutForm& w)
{
    const Rect box = w.CellBox();
    const Point size = w.BoxSize();
    const Point top_left = w.view.to_pixel(Point(box.x0, box.y1));
    const Point bottom_right = w.view.to_pixel(Point(box.x1, box.y0));
    EXPECT_EQ(top_left, Point(0, 0));
    EXPECT_LE(bottom_right.x, size.x - 1);
    EXPECT_LE(bottom_right.y, size.y - 1);
    EXPECT_TRUE(bottom_right.x == size.x - 1 || bottom_right.y == size.y - 1)
        << "cell ends at " << bottom_right.x << ", " << bottom_right.y << " in a box of " << size.x << " x "
        << size.y;
}

// Draws nothing; records the view of every layer picture asked for, and
// runs `during_first` inside the first one (as if the user acted while a
// large cell draws).
class SlowDrawing : public DrawingService {
public:
    std::function<void()> during_first;
    std::vector<std::pair<CanvasTransform, Rect>> drawn;

    Drawn<LayerPictures> draw_layers(const CellView&, const CanvasTransform& view, const Rect& window,
                                                 const LayerSet&, unsigned, FillMode, bool) override
    {
        drawn.emplace_back(view, window);
        if (drawn.size() == 1 && during_first)
            during_first();
        return {};
    }
    Drawn<LayerPictures> draw_texts(const CellView&, const CanvasTransform&, const Rect&,
                                                const LayerSet&, unsigned, bool) override
    {
        return {};
    }
    Drawn<util::Bitmap> draw_outlines(const CellView&, const CanvasTransform&, const Rect& window, unsigned, bool) override
    {
        return {util::Bitmap(window.x1 - window.x0, window.y1 - window.y0), {}};
    }
};

void close_window(TLayoutForm* w)
{
    w->close();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

TEST(FirstView, FitsThePaintBoxAsShownInEveryWindowSize)
{
    Cells cells;
    struct Case {
        const char* what;
        CellView* cell1;
        CellView* cell2;
        QSize size;
    };
    const Case cases[] = {
        {"wide cell, large window", cells.wide, nullptr, {1000, 900}},
        {"wide cell, small window", cells.wide, nullptr, {840, 640}},
        {"tall cell, large window", cells.tall, nullptr, {1000, 900}},
        {"tall cell, small window", cells.tall, nullptr, {840, 640}},
        {"compare window", cells.wide, cells.tall, {1200, 700}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TLayoutForm* w = open_at(c.cell1, c.cell2, c.size);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->isVisible());
        const Point size = w->BoxSize();
        // The window's real paint box, not the one it was built with.
        EXPECT_NE(size, Point(877, 470));
        EXPECT_EQ(w->view, first_view(size, w->CellBox()));
        expect_whole_and_filling(*w);
        // Not recorded, and the scroll bars follow the fitted view.
        EXPECT_TRUE(w->history.views.empty());
        const ScrollBarsParams bars = scroll_bar_params(w->view, w->CellBox(), size);
        // A page longer than the bar's range is not applied; along the
        // filled axis the page is half the cell, so one bar always takes it.
        EXPECT_TRUE(bars.horz.page <= bars.horz.max || bars.vert.page <= bars.vert.max);
        if (bars.horz.page <= bars.horz.max) {
            EXPECT_EQ(probe(*w).HorzBar->pageStep(), bars.horz.page);
        }
        if (bars.vert.page <= bars.vert.max) {
            EXPECT_EQ(probe(*w).VertBar->pageStep(), bars.vert.page);
        }
        EXPECT_EQ(probe(*w).HorzBar->value(), std::clamp(bars.horz.position, bars.horz.min, bars.horz.max));
        EXPECT_EQ(probe(*w).VertBar->value(), std::clamp(bars.vert.position, bars.vert.min, bars.vert.max));
        w->DrawTimerTimer();
        EXPECT_FALSE(probe(*w).BackwardBtn->isEnabled());
        EXPECT_FALSE(probe(*w).ForwardBtn->isEnabled());
        close_window(w);
    }
}

TEST(FirstView, StaysOnceAPictureWasDrawnOnTheShownWindow)
{
    Cells cells;
    TLayoutForm* w = open_at(cells.wide, nullptr, {1000, 900});
    ASSERT_NE(w, nullptr);
    w->DrawTimerTimer();
    const CanvasTransform drawn = w->view;
    w->resize(900, 700);
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    ASSERT_NE(w->BoxSize(), Point(1000, 900));
    // A later resize only lays the picture out anew.
    EXPECT_EQ(w->view, drawn);
    close_window(w);
}

// Maximising while the first picture is drawn: the platform delivers the
// new size only once the drawing returns, and the first view follows it.
TEST(FirstView, AResizeWhileTheFirstPictureIsDrawnFitsTheNewSize)
{
    Cells cells;
    for (QSize larger : {QSize(1600, 1000), QSize(900, 1200)}) {
        SCOPED_TRACE(larger.width());
        TLayoutForm* w = open_at(cells.wide, nullptr, {840, 640});
        ASSERT_NE(w, nullptr);
        const Point shown = w->BoxSize();
        SlowDrawing slow;
        slow.during_first = [w, larger] { w->resize(larger); };
        w->drawing = &slow;
        w->DrawTimerTimer();
        w->DrawTimerTimer();
        ASSERT_NE(w->BoxSize(), shown);
        EXPECT_EQ(w->view, first_view(w->BoxSize(), w->CellBox()));
        expect_whole_and_filling(*w);
        // The picture on screen is the one of that view, at that size.
        ASSERT_FALSE(slow.drawn.empty());
        EXPECT_EQ(slow.drawn.back().first, w->view);
        EXPECT_EQ(slow.drawn.back().second, Rect(0, 0, w->BoxSize().x, w->BoxSize().y));
        EXPECT_TRUE(w->history.views.empty());
        // Drawn once more, the view is fixed: the next resize keeps it.
        const CanvasTransform fitted = w->view;
        w->resize(800, 600);
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        EXPECT_EQ(w->view, fitted);
        w->drawing = &cell_drawing();
        close_window(w);
    }
}

TEST(FirstView, AViewChangedBeforeTheWindowShowsIsKept)
{
    Cells cells;
    auto zoomed = [](TLayoutForm& w) { w.ZoomInBtnClick(); };
    auto scrolled = [](TLayoutForm& w) { w.HorzBarScroll(ScrollCode::PageDown, probe(w).HorzBar->value()); };
    for (const auto& change : {std::function<void(TLayoutForm&)>(zoomed), std::function<void(TLayoutForm&)>(scrolled)}) {
        auto* w = new TLayoutForm(nullptr, cells.wide, nullptr);
        probe(*w).DrawTimer.SetEnabled(false);
        probe(*w).BlinkTimer.SetEnabled(false);
        change(*w);
        const CanvasTransform moved = w->view;
        ASSERT_NE(moved, first_view(w->BoxSize(), w->CellBox()));
        w->resize(1000, 900);
        w->show();
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        EXPECT_EQ(w->view, moved);
        close_window(w);
    }
}

TEST(FirstView, APaintBoxSqueezedToNothingKeepsAFiniteView)
{
    Cells cells;
    TLayoutForm* w = open_at(cells.wide, nullptr, {1000, 900});
    ASSERT_NE(w, nullptr);
    const CanvasTransform fitted = w->view;
    // The view area given no height (as a crowded dock may): nothing to fit
    // to, the view stays; the next real size is fitted again.
    probe(*w).Panel4->setFixedHeight(0);
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    EXPECT_TRUE(std::isfinite(w->view.scale));
    EXPECT_EQ(w->view, fitted);
    probe(*w).Panel4->setMinimumHeight(0);
    probe(*w).Panel4->setMaximumHeight(QWIDGETSIZE_MAX);
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    EXPECT_GT(w->BoxSize().y, 0);
    EXPECT_EQ(w->view, first_view(w->BoxSize(), w->CellBox()));
    close_window(w);
}
