#include "model/tile.h"

namespace TD::Lithoscan {

const TextRec<unsigned short>* Tile::find_text(const std::string& name, int& n) const
{
    for (const auto& t : texts) {
        if (n == 0)
            return nullptr;
        if (t.text == name) {
            // A negative count goes on down; wrapping past the int range is
            // done unsigned so it stays defined.
            n = static_cast<int>(static_cast<unsigned>(n) - 1u);
            if (n == 0)
                return &t;
        }
    }
    return nullptr;
}

} // namespace TD::Lithoscan
