// Find text in a window: First / Next / Previous through the VDD texts of
// cell 1 in search order and back, each logged and centred, and "Text not
// found" past the last.
#include <QPushButton>
#include <gtest/gtest.h>

#include "tests/layout_window/layout_form_probe.h"
#include "tests/layout_window/tab_window.h"

using namespace TD;
using namespace TD::Lithoscan;
using namespace TD::Lithoscan::test;

namespace {

void add_text(Cell& cell, const Point& p, const char* text, unsigned key)
{
    std::string s = text;
    cell.add_text(p, s, key);
}

// Three VDD texts, met in the order layer 1 (1200, 350), layer 1
// (500, 700), layer 3 (4000, 9000); near misses that are never found; and
// one on the cell box's top edge.
struct FindWindow : TabWindow {
    FindWindow() : TabWindow("find_vdd", {{1, Rect(0, 0, 10000, 10000)}, {3, Rect(0, 0, 10, 10)}})
    {
        Cell& c = top->cell;
        add_text(c, {1200, 350}, "VDD", 1);
        add_text(c, {10, 10}, "VSS", 1);
        add_text(c, {500, 700}, "VDD", 1);
        add_text(c, {4000, 9000}, "VDD", 3);
        add_text(c, {20, 20}, "VDD ", 3);
        add_text(c, {30, 30}, "vdd", 3);
        add_text(c, {40, 10000}, "EDGE", 3);
    }

    Point centre() const
    {
        const Rect r = w->VisibleRect();
        return Point(static_cast<int>((static_cast<long long>(r.x0) + r.x1) / 2),
                     static_cast<int>((static_cast<long long>(r.y0) + r.y1) / 2));
    }

    void expect_at(const Point& p, const std::string& line)
    {
        EXPECT_EQ(messages().back(), line);
        EXPECT_EQ(text_of(w->Navigation().xNavEdit()), std::to_string(p.x));
        EXPECT_EQ(text_of(w->Navigation().yNavEdit()), std::to_string(p.y));
        EXPECT_NEAR(centre().x, p.x, w->view.scale + 1);
        EXPECT_NEAR(centre().y, p.y, w->view.scale + 1);
    }

    std::size_t not_found_boxes() const
    {
        std::size_t n = 0;
        for (const auto& request : boxes.asked())
            n += request.text == "Text not found";
        return n;
    }
};

} // namespace

TEST(FindWindow, StepsThroughTheOccurrencesInOrderAndBack)
{
    FindWindow f;
    TLayoutForm& w = *f.w;
    EXPECT_TRUE(w.Navigation().findBtn()->isEnabled());
    EXPECT_FALSE(w.Navigation().findNextBtn()->isEnabled());
    EXPECT_FALSE(w.Navigation().findPrevBtn()->isEnabled());
    w.Navigation().findEdit()->setText("VDD");

    w.Navigation().FindBtnClick();
    f.expect_at({1200, 350}, "Find text VDD : (1200, 350)");
    EXPECT_TRUE(w.Navigation().findNextBtn()->isEnabled());
    w.Navigation().FindNextBtnClick();
    f.expect_at({500, 700}, "Find text VDD : (500, 700)");
    EXPECT_TRUE(w.Navigation().findPrevBtn()->isEnabled());
    w.Navigation().FindNextBtnClick();
    f.expect_at({4000, 9000}, "Find text VDD : (4000, 9000)");
    EXPECT_EQ(f.not_found_boxes(), 0u);

    // Past the last: the box, Next disabled, the third stays current.
    const CanvasTransform at_third = w.view;
    w.Navigation().FindNextBtnClick();
    EXPECT_EQ(f.not_found_boxes(), 1u);
    EXPECT_FALSE(w.Navigation().findNextBtn()->isEnabled());
    EXPECT_EQ(w.Navigation().Finder().index(), 3);
    EXPECT_EQ(w.view, at_third);
    EXPECT_EQ(f.messages().size(), 3u);

    w.Navigation().FindPrevBtnClick();
    f.expect_at({500, 700}, "Find text VDD : (500, 700)");
    EXPECT_TRUE(w.Navigation().findNextBtn()->isEnabled());
    w.Navigation().FindNextBtnClick();
    f.expect_at({4000, 9000}, "Find text VDD : (4000, 9000)");

    // Each find can be undone with the view history.
    w.BackwardBtnClick();
    EXPECT_NEAR(f.centre().x, 500, w.view.scale + 1);
}

TEST(FindWindow, PreviousOnTheFirstDisablesItselfAndShowsNothing)
{
    FindWindow f;
    TLayoutForm& w = *f.w;
    w.Navigation().findEdit()->setText("VDD");
    w.Navigation().FindBtnClick();
    w.Navigation().findPrevBtn()->setEnabled(true);
    w.Navigation().FindPrevBtnClick();
    EXPECT_FALSE(w.Navigation().findPrevBtn()->isEnabled());
    EXPECT_EQ(f.messages().size(), 1u);
    EXPECT_EQ(f.not_found_boxes(), 0u);
}

TEST(FindWindow, OnlyExactTextsInsideTheCellBoxAreFound)
{
    FindWindow f;
    TLayoutForm& w = *f.w;
    for (const char* text : {"Vdd", "VD", "EDGE", "NONE"}) {
        w.Navigation().findEdit()->setText(text);
        EXPECT_TRUE(w.Navigation().findBtn()->isEnabled());
        w.Navigation().FindBtnClick();
        EXPECT_FALSE(w.Navigation().findBtn()->isEnabled()) << text;
        EXPECT_FALSE(w.Navigation().findNextBtn()->isEnabled());
    }
    EXPECT_EQ(f.not_found_boxes(), 4u);
    EXPECT_TRUE(f.messages().empty());

    // An empty edit finds nothing and says nothing.
    w.Navigation().findEdit()->setText("");
    EXPECT_FALSE(w.Navigation().findBtn()->isEnabled());
    w.Navigation().FindBtnClick();
    EXPECT_EQ(f.not_found_boxes(), 4u);

    // Editing the text enables Find First again and disables the steps.
    w.Navigation().findEdit()->setText("VDD");
    w.Navigation().FindBtnClick();
    EXPECT_TRUE(w.Navigation().findNextBtn()->isEnabled());
    w.Navigation().findEdit()->setText("VDD2");
    EXPECT_TRUE(w.Navigation().findBtn()->isEnabled());
    EXPECT_FALSE(w.Navigation().findNextBtn()->isEnabled());
    EXPECT_FALSE(w.Navigation().findPrevBtn()->isEnabled());
}
