/*
 * Checks colour packing: red sits in the low byte, and a set high byte marks a system colour that
 * ColorToRGB maps to a fixed RGB, with unknown slots giving black.
 */
#include <gtest/gtest.h>

#include "platform/color.h"

using namespace TD::platform;

TEST(TColor, RedIsTheLowByte)
{
    // The arguments come out reversed in the hex value: blue 0x56 high, then green 0x34, then red
    // 0x12 low.
    EXPECT_EQ(RGB(0x12, 0x34, 0x56), 0x563412u);
    EXPECT_EQ(clRed, 0x0000FFu);
    EXPECT_EQ(clAqua, 0xFFFF00u); // cyan: green and blue
    EXPECT_EQ(GetRValue(0x563412), 0x12u);
    EXPECT_EQ(GetGValue(0x563412), 0x34u);
    EXPECT_EQ(GetBValue(0x563412), 0x56u);
}

TEST(TColor, SetHighByteIsASystemColour)
{
    EXPECT_FALSE(is_system_color(clWhite));
    EXPECT_TRUE(is_system_color(clWindow));
    EXPECT_EQ(ColorToRGB(clWindow), clWhite);
    EXPECT_EQ(ColorToRGB(clWindowText), clBlack);
    EXPECT_EQ(ColorToRGB(clBtnFace), RGB(212, 208, 200));
    EXPECT_EQ(ColorToRGB(0x00123456), 0x123456u);
    EXPECT_EQ(ColorToRGB(clSystemColor | 200), clBlack); // no such slot
    EXPECT_EQ(ColorToRGB(clSystemColor | 0x105), clBlack); // slot 261, not slot 5
}
