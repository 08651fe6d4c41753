#pragma once
// The settings of one layer of a project file: name, colour, fill style and
// two heights.
//
// key: (datatype << 16) | layer number, the layout model's layer key.
// colour: the widgets' 32-bit colour, red in the low byte, then green, then
// blue, high byte 0. style: fill-pattern index 0 to 95. z0, z1: heights in
// micrometres, 0 and 0 unless set.
#include <cstdint>
#include <string>
#include <vector>

namespace TD::Lithoscan {

class LayerParams {
public:
    std::uint32_t key = 0;
    std::string name;
    std::uint32_t colour = 0;
    std::uint32_t style = 0;
    double z0 = 0.0;
    double z1 = 0.0;

    // The defaults of a new layer: colour and style derived from the key,
    // heights 0, and for an empty name the default name (default_layer_name).
    LayerParams(std::uint32_t key, const std::string& name);
    // The values given, the style reduced modulo 96 and an empty name
    // replaced by the default name.
    LayerParams(std::uint32_t key, const std::string& name, std::uint32_t colour, std::uint32_t style, double z0,
                double z1);

    // All six fields equal, the heights compared as doubles.
    bool operator==(const LayerParams& other) const = default;
};

using LayerList = std::vector<LayerParams>;

// The number of fill patterns a style indexes.
inline constexpr std::uint32_t fill_style_count = 96;

// "layer_" and the layer number, then "/" and the datatype when that is not 0.
std::string default_layer_name(std::uint32_t key);

// The default colour of a key: blue (11 k) mod 160, green (13 k + 1) mod 160,
// red (17 k + 1) mod 160, products wrapping modulo 2^32, so no default
// colour is brighter than 159 per component.
std::uint32_t default_layer_colour(std::uint32_t key);

} // namespace TD::Lithoscan
