/*
 * Checks that a LayerParams built from a key alone derives its colour, style and name from that
 * key, and that a given name is kept. It also checks that the six-argument constructor stores its
 * values, and that equality needs every field to match. Each parameterised case lists the expected
 * blue, green and red bytes. The test packs them as blue<<16 | green<<8 | red before comparing
 * with the stored colour.
 */
#include <cstdint>
#include <gtest/gtest.h>
#include <string>

#include "project/layer_params.h"

namespace TD::Lithoscan {
namespace {

struct DefaultCase {
    const char* name;
    std::uint32_t key;
    std::uint32_t blue, green, red;
    std::uint32_t style;
    const char* layer_name;
};

class LayerDefaults : public ::testing::TestWithParam<DefaultCase> {};

TEST_P(LayerDefaults, ColourStyleAndNameFollowFromTheKey)
{
    const DefaultCase& c = GetParam();
    // An empty name asks for a generated one. Keys below 65536 give "layer_N". Larger keys split
    // into the low 16 bits and the high 16 bits, so 65536 gives "layer_0/1" and 0xFFFFFFFF gives
    // "layer_65535/65535".
    const LayerParams layer(c.key, "");
    EXPECT_EQ(layer.key, c.key);
    EXPECT_EQ(layer.colour, (c.blue << 16) | (c.green << 8) | c.red);
    EXPECT_EQ(layer.style, c.style);
    EXPECT_EQ(layer.name, c.layer_name);
    EXPECT_EQ(layer.z0, 0.0);
    EXPECT_EQ(layer.z1, 0.0);
}

// The expected styles fit the key reduced modulo 96: 65535 gives 63, 65536 gives 64 and 0xFFFFFFFF
// gives 63.
INSTANTIATE_TEST_SUITE_P(
    Keys, LayerDefaults,
    ::testing::Values(DefaultCase{"Zero", 0, 0, 1, 1, 0, "layer_0"},
                      DefaultCase{"One", 1, 11, 14, 18, 1, "layer_1"},
                      DefaultCase{"Five", 5, 55, 66, 86, 5, "layer_5"},
                      DefaultCase{"Layer65535", 65535, 85, 116, 16, 63, "layer_65535"},
                      DefaultCase{"Datatype1", 65536, 96, 129, 33, 64, "layer_0/1"},
                      // The products wrap modulo 2^32; 64-bit arithmetic would give other colours.
                      DefaultCase{"LargestKeyWraps", 0xFFFFFFFFu, 85, 84, 80, 63, "layer_65535/65535"}),
    [](const ::testing::TestParamInfo<DefaultCase>& case_info) { return std::string(case_info.param.name); });

TEST(LayerParams, GivenNameIsKept)
{
    EXPECT_EQ(LayerParams(5, "metal1").name, "metal1");
}

// A style of 200 becomes 8, the same remainder modulo 96 as in the key defaults, and an empty name
// is still generated from the key.
TEST(LayerParams, FullConstructorReducesStyleAndFillsAnEmptyName)
{
    const LayerParams layer(65536, "", 0x123456, 200, 1.5, -2.25);
    EXPECT_EQ(layer.name, "layer_0/1");
    EXPECT_EQ(layer.colour, 0x123456u);
    EXPECT_EQ(layer.style, 8u);
    EXPECT_EQ(layer.z0, 1.5);
    EXPECT_EQ(layer.z1, -2.25);
}

TEST(LayerParams, EqualOnlyWhenAllSixFieldsAre)
{
    const LayerParams base(7, "poly", 10, 20, 0.5, 1.0);
    EXPECT_EQ(base, LayerParams(7, "poly", 10, 20, 0.5, 1.0));
    EXPECT_NE(base, LayerParams(8, "poly", 10, 20, 0.5, 1.0));
    EXPECT_NE(base, LayerParams(7, "Poly", 10, 20, 0.5, 1.0));
    EXPECT_NE(base, LayerParams(7, "poly", 11, 20, 0.5, 1.0));
    EXPECT_NE(base, LayerParams(7, "poly", 10, 21, 0.5, 1.0));
    EXPECT_NE(base, LayerParams(7, "poly", 10, 20, 0.6, 1.0));
    EXPECT_NE(base, LayerParams(7, "poly", 10, 20, 0.5, 1.1));
}

} // namespace
} // namespace TD::Lithoscan
