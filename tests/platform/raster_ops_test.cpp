#include <gtest/gtest.h>
#include <string>

#include "platform/raster_ops.h"

using namespace TD::platform;

namespace {

struct RopCase {
    std::string name;
    TCopyMode rop;
    PixelWord source;
    PixelWord destination;
    PixelWord result; // alpha byte included, always 0xFF
};

// Source 0x..F0F0CC and destination 0x..FF00AA give every bit pairing in
// each channel; the green and blue bytes carry the classic truth-table
// words, so each result byte can be read off the operation's definition.
constexpr PixelWord S = 0xFF00F0CC;
constexpr PixelWord D = 0xFFFF00AA;

class RasterOperation : public ::testing::TestWithParam<RopCase> {};

TEST_P(RasterOperation, CombinesPixelWordsBitByBit)
{
    const RopCase& c = GetParam();
    PixelWord destination = c.destination;
    rop_row(c.rop, &c.source, &destination, 1);
    EXPECT_EQ(destination, c.result) << std::hex << destination;
    // The truth table gives the same bits as the dedicated loops (alpha
    // aside, which the row keeps at 0xFF).
    EXPECT_EQ(apply_rop3(c.rop, c.source, c.destination) | 0xFF000000, c.result);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, RasterOperation,
    ::testing::Values(
        RopCase{"SRCCOPY", SRCCOPY, S, D, 0xFF00F0CC},
        RopCase{"SRCAND", SRCAND, S, D, 0xFF000088},
        RopCase{"SRCPAINT", SRCPAINT, S, D, 0xFFFFF0EE},
        RopCase{"SRCINVERT", SRCINVERT, S, D, 0xFFFFF066},
        RopCase{"MERGEPAINT_NotSourceOrDestination", MERGEPAINT, S, D, 0xFFFF0FBB},
        RopCase{"Code0xDD0228_SourceOrNotDestination", 0x00DD0228, S, D, 0xFF00FFDD},
        RopCase{"Code0x990066_NotSourceXorDestination", 0x00990066, S, D, 0xFF000F99},
        RopCase{"WHITENESS", WHITENESS, S, D, 0xFFFFFFFF},
        RopCase{"BLACKNESS", BLACKNESS, S, D, 0xFF000000},
        RopCase{"NOTSRCCOPY", NOTSRCCOPY, S, D, 0xFFFF0F33},
        RopCase{"DSTINVERT", DSTINVERT, S, D, 0xFF00FF55},
        RopCase{"SRCERASE", SRCERASE, S, D, 0xFF00F044},
        RopCase{"SAND_OnRealColours", SRCAND, 0xFF12F0A5, 0xFFFF0F5A, 0xFF120000},
        RopCase{"SRCINVERT_TwiceRestores", SRCINVERT, 0xFF123456, 0xFF123456, 0xFF000000}),
    [](const ::testing::TestParamInfo<RopCase>& case_info) { return case_info.param.name; });

TEST(RasterOperation, MergePaintTwoFormsAreMirrorImages)
{
    // (NOT S) OR D with S and D swapped is S OR (NOT D).
    for (PixelWord s : {0xFF000000u, 0xFFFFFFFFu, 0xFF0F0F0Fu, 0xFF123456u})
        for (PixelWord d : {0xFF000000u, 0xFFFFFFFFu, 0xFFF0F0F0u, 0xFF654321u}) {
            EXPECT_EQ(apply_rop3(MERGEPAINT, s, d), apply_rop3(0x00DD0228, d, s));
            EXPECT_EQ(apply_rop3(MERGEPAINT, s, d), ~s | d);
        }
}

TEST(RasterOperation, PatternOperationsUseThePatternWord)
{
    EXPECT_EQ(apply_rop3(PATCOPY, 1, 2, 0x00ABCDEF), 0x00ABCDEFu);
    EXPECT_EQ(apply_rop3(PATINVERT, 0, 0x0000FFFF, 0x00FF00FF), 0x00FFFF00u);
    EXPECT_EQ(apply_rop3(MERGECOPY, 0x0F0F, 0, 0x00FF), 0x000Fu);
}

struct PenModeCase {
    std::string name;
    TPenMode mode;
    PixelWord result;
};

class PenMode : public ::testing::TestWithParam<PenModeCase> {};

TEST_P(PenMode, CombinesPenWithDestination)
{
    EXPECT_EQ(apply_pen_mode(GetParam().mode, 0xFF00F0CC, 0xFFFF00AA), GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(Modes, PenMode,
                         ::testing::Values(PenModeCase{"Copy", pmCopy, 0xFF00F0CC},
                                           PenModeCase{"Xor", pmXor, 0x00FFF066},
                                           PenModeCase{"NotXor", pmNotXor, 0xFF000F99},
                                           PenModeCase{"Not", pmNot, 0x0000FF55},
                                           PenModeCase{"Merge", pmMerge, 0xFFFFF0EE},
                                           PenModeCase{"Mask", pmMask, 0xFF000088}),
                         [](const ::testing::TestParamInfo<PenModeCase>& case_info) { return case_info.param.name; });

} // namespace
