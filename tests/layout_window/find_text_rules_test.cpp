/*
 * Unit tests for the text search behind the window's Find buttons. find_text_occurrence returns
 * the n-th exact match, counted from 1, among a cell's own texts inside its half-open box, and
 * find_text_message formats the log line. TextFinder keeps the current index and the enabled state
 * of First, Next and Previous, and reaches results only through its callback. That callback gets
 * an occurrence number and returns whether one was shown; the tests count and record those calls.
 */
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

#include "layout_window/find_text_rules.h"
#include "tests/util/point_print.h"

using namespace TD::Lithoscan;

namespace {

// Lets the fixtures pass a string literal; the text goes through a std::string before
// Cell::add_text.
void add_text(Cell& c, const Point& p, const char* s, unsigned key)
{
    std::string t = s;
    c.add_text(p, t, key);
}

// Three VDD texts on two layers (one tile each), in the order the search
// meets them, and a
// placed cell's VDD that is never found.
struct VddCell {
    Cell top{"TOP"};
    Cell child{"CHILD"};
    // Every text of top lies well inside this box, so only matching and search order decide what
    // is found.
    Rect box{-2000, -2000, 2000, 2000};

    VddCell()
    {
        add_text(top, {1200, 350}, "VDD", 1);
        add_text(top, {10, 10}, "VSS", 1);
        add_text(top, {500, 700}, "VDD", 1);
        add_text(top, {0, 0}, "VDD", 3);
        add_text(top, {20, 20}, "VDD ", 3);
        add_text(top, {30, 30}, "vdd", 3);
        add_text(child, {5, 5}, "VDD", 1);
        // The child's VDD would sit at (105, 105), inside the box, so its absence from the results
        // comes from not descending into instances, not from the box.
        top.add_instance(Instance<Cell*>({100, 100}, &child));
    }
};

} // namespace

TEST(FindTextOccurrence, CountsExactMatchesOfTheCellsOwnTexts)
{
    VddCell f;
    std::optional<FoundText> first = find_text_occurrence(f.top, f.box, "VDD", 1);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->position, Point(1200, 350));
    EXPECT_EQ(first->text, "VDD");
    EXPECT_EQ(find_text_occurrence(f.top, f.box, "VDD", 2)->position, Point(500, 700));
    // The search finishes layer 1 before layer 3, so (0, 0) on layer 3 is third even though it was
    // added after the layer-1 texts.
    EXPECT_EQ(find_text_occurrence(f.top, f.box, "VDD", 3)->position, Point(0, 0));
    // The placed cell's VDD is not searched.
    EXPECT_FALSE(find_text_occurrence(f.top, f.box, "VDD", 4));
    // Matching is case-exact: "vdd" has exactly one hit, on layer 3.
    EXPECT_EQ(find_text_occurrence(f.top, f.box, "vdd", 1)->position, Point(30, 30));
    EXPECT_FALSE(find_text_occurrence(f.top, f.box, "vdd", 2));
    EXPECT_EQ(find_text_occurrence(f.top, f.box, "VDD ", 1)->position, Point(20, 20));
    // An empty text and occurrence 0 both give nothing, because counting starts at 1.
    EXPECT_FALSE(find_text_occurrence(f.top, f.box, "", 1));
    EXPECT_FALSE(find_text_occurrence(f.top, f.box, "VDD", 0));
}

TEST(FindTextOccurrence, AcceptsOnlyPositionsInsideTheHalfOpenCellBox)
{
    Cell cell("TOP");
    add_text(cell, {0, 0}, "A", 1);
    add_text(cell, {100, 50}, "B", 1);
    add_text(cell, {50, 100}, "C", 1);
    add_text(cell, {99, 99}, "D", 1);
    // x0 and y0 are inclusive, x1 and y1 exclusive: (100, 50) fails on x, (50, 100) fails on y,
    // and (99, 99) passes.
    const Rect box{0, 0, 100, 100};
    EXPECT_TRUE(find_text_occurrence(cell, box, "A", 1));
    EXPECT_FALSE(find_text_occurrence(cell, box, "B", 1));
    EXPECT_FALSE(find_text_occurrence(cell, box, "C", 1));
    EXPECT_TRUE(find_text_occurrence(cell, box, "D", 1));
}

TEST(FindTextMessage, NamesTheTextAndItsPosition)
{
    EXPECT_EQ(find_text_message({{1200, -350}, "VDD"}), "Find text VDD : (1200, -350)");
}

TEST(TextFinder, StepsThroughTheOccurrencesAndBack)
{
    VddCell f;
    std::vector<Point> shown;
    int not_found = 0;
    // Returning false marks a failed lookup, and the finder then disables Next.
    TextFinder finder([&](int n) {
        std::optional<FoundText> found = find_text_occurrence(f.top, f.box, "VDD", n);
        if (!found) {
            ++not_found;
            return false;
        }
        shown.push_back(found->position);
        return true;
    });
    finder.edit_changed("VDD");
    EXPECT_TRUE(finder.first_enabled());
    // After an edit only First is enabled; the steps wait for a successful First.
    EXPECT_FALSE(finder.next_enabled());
    EXPECT_FALSE(finder.prev_enabled());

    finder.find_first();
    EXPECT_EQ(finder.index(), 1);
    EXPECT_TRUE(finder.next_enabled());
    finder.find_next();
    EXPECT_TRUE(finder.prev_enabled());
    finder.find_next();
    EXPECT_EQ(finder.index(), 3);
    // The fourth lookup fails: it is counted once, nothing is appended to shown, and the index
    // stays 3.
    finder.find_next();
    EXPECT_EQ(not_found, 1);
    EXPECT_FALSE(finder.next_enabled());
    EXPECT_EQ(finder.index(), 3);
    // Previous looks up occurrence 2 again, re-showing (500, 700), and re-enables Next.
    finder.find_prev();
    EXPECT_TRUE(finder.next_enabled());
    EXPECT_EQ(finder.index(), 2);
    finder.find_next();
    EXPECT_EQ(finder.index(), 3);
    // Five entries: three forward, then the ones shown by Previous and Next; the failed fourth
    // adds none.
    EXPECT_EQ(shown, (std::vector<Point>{{1200, 350}, {500, 700}, {0, 0}, {500, 700}, {0, 0}}));
}

TEST(TextFinder, PreviousOnTheFirstOccurrenceDisablesItself)
{
    int calls = 0;
    TextFinder finder([&](int) {
        ++calls;
        return true;
    });
    finder.find_first();
    finder.find_next();
    // Stepping back from 2 to 1 calls the callback, which is the third call.
    finder.find_prev();
    EXPECT_EQ(finder.index(), 1);
    EXPECT_EQ(calls, 3);
    // On occurrence 1, Previous makes no call and only disables itself.
    finder.find_prev();
    EXPECT_FALSE(finder.prev_enabled());
    EXPECT_EQ(finder.index(), 1);
    EXPECT_EQ(calls, 3);
}

TEST(TextFinder, AFailedFirstDisablesItselfUntilTheTextIsEdited)
{
    TextFinder finder([](int) { return false; });
    finder.find_first();
    EXPECT_FALSE(finder.first_enabled());
    EXPECT_FALSE(finder.next_enabled());
    // An empty text keeps First disabled.
    finder.edit_changed("");
    EXPECT_FALSE(finder.first_enabled());
    // Any non-empty text re-enables First, but the steps stay off until a First succeeds.
    finder.edit_changed("X");
    EXPECT_TRUE(finder.first_enabled());
    EXPECT_FALSE(finder.next_enabled());
    EXPECT_FALSE(finder.prev_enabled());
}
