#pragma once
// Hit lists as one line each, "R1 26,236,34,244; R4 154,363,162,371": the
// element's name as written in the file and its box.
#include <string>
#include <vector>

#include "rc_extraction/rc_overlay.h"

namespace TD::test {

template <class Rec>
std::string boxes_of(const std::vector<Rec>& records)
{
    std::string out;
    for (const Rec& r : records) {
        if (!out.empty())
            out += "; ";
        if constexpr (std::is_same_v<Rec, Lithoscan::ResRec>)
            out.append("R").append(r.res->name);
        else
            out.append("C").append(r.cap->name);
        out += ' ' + std::to_string(r.box.x0) + ',' + std::to_string(r.box.y0) + ',' + std::to_string(r.box.x1) +
               ',' + std::to_string(r.box.y1);
    }
    return out;
}

} // namespace TD::test
