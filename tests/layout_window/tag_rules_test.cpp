/*
 * Checks the tag rules as plain functions with no window: default names and choice-list texts, the
 * label each display mode gives, the half-open view test that decides which tags get drawn, and
 * the distance texts between two tags.
 */
#include <climits>
#include <gtest/gtest.h>

#include "layout_window/tag_rules.h"

using namespace TD::Lithoscan;
using TD::util::FormatSettings;
using Point = TD::util::Point<int>;
using Rect = TD::util::Rect<int>;

TEST(TagRules, DefaultNamesAndChoiceTexts)
{
    EXPECT_EQ(default_tag_name(0), "tag_0");
    EXPECT_EQ(default_tag_name(12), "tag_12");
    EXPECT_EQ(tag_choice_text(3, "VDD"), "3: VDD");
}

TEST(TagRules, LabelsByDisplayMode)
{
    EXPECT_EQ(tag_label(TagDisplay::Names, 4, "pad", {-100, 2500}), "pad");
    EXPECT_EQ(tag_label(TagDisplay::Numbers, 4, "pad", {-100, 2500}), "4");
    EXPECT_EQ(tag_label(TagDisplay::Coordinates, 4, "pad", {-100, 2500}), "-100, 2500");
}

TEST(TagRules, TheViewIsHalfOpen)
{
    const Rect view{0, 0, 100, 50};
    EXPECT_TRUE(tag_in_view(view, {0, 0}));
    EXPECT_TRUE(tag_in_view(view, {99, 49}));
    EXPECT_FALSE(tag_in_view(view, {10, 50}));  // top edge
    EXPECT_FALSE(tag_in_view(view, {100, 10})); // right edge
    EXPECT_FALSE(tag_in_view(view, {-1, 10}));
}

TEST(TagRules, DistancesAcrossTheWholeRangeDoNotWrap)
{
    const FormatSettings dot{".", ","};
    // From INT_MIN to INT_MAX the difference is 2^32 - 1, which no int can hold; dX and the
    // diagonal still show it without wrapping.
    const TagDistanceTexts t = tag_distance_texts({INT_MIN, 0}, {INT_MAX, 0}, dot);
    EXPECT_EQ(t.dx, "dX: 4294967295");
    EXPECT_EQ(t.dy, "dY: 0");
    EXPECT_EQ(t.diagonal, "Diagonal: 4294967295");
    EXPECT_EQ(t.angle, "Angle: 0");
    // The angle is atan(4/3) in degrees.
    EXPECT_EQ(tag_distance_texts({0, 0}, {3, 4}, dot).angle, "Angle: 53.130102354156");
    EXPECT_EQ(tag_distance_texts({0, 0}, {3, 4}, FormatSettings{",", "."}).diagonal, "Diagonal: 5");
}
