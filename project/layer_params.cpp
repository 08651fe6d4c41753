#include "project/layer_params.h"

namespace TD::Lithoscan {

std::string default_layer_name(std::uint32_t key)
{
    std::string name = "layer_" + std::to_string(key & 0xffffu);
    if (const std::uint32_t datatype = key >> 16; datatype != 0)
        name += "/" + std::to_string(datatype);
    return name;
}

std::uint32_t default_layer_colour(std::uint32_t key)
{
    // Unsigned 32-bit arithmetic: the products wrap for the large keys, and
    // the colours of those keys depend on exactly that wrap.
    const std::uint32_t blue = (11u * key) % 160u;
    const std::uint32_t green = (13u * key + 1u) % 160u;
    const std::uint32_t red = (17u * key + 1u) % 160u;
    return (blue << 16) | (green << 8) | red;
}

LayerParams::LayerParams(std::uint32_t key_, const std::string& name_)
    : LayerParams(key_, name_, default_layer_colour(key_), key_, 0.0, 0.0)
{
}

LayerParams::LayerParams(std::uint32_t key_, const std::string& name_, std::uint32_t colour_, std::uint32_t style_,
                         double z0_, double z1_)
    : key(key_), name(name_.empty() ? default_layer_name(key_) : name_), colour(colour_),
      style(style_ % fill_style_count), z0(z0_), z1(z1_)
{
}

} // namespace TD::Lithoscan
