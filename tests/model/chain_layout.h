#pragma once
// A three-level hierarchy that several walk tests share: TOP (own
// rectangle (0,0)-(500,500) on key 1) places MID at (1000, 0); MID (own
// rectangle (0,0)-(400,400) on key 2) places LEAF at (0, 1000); LEAF has
// (0,0)-(300,300) on key 1 and (0,0)-(200,200) on key 3.
#include "model/cell.h"

namespace TD::Lithoscan::test {

struct Chain {
    Cell top{"TOP"}, mid{"MID"}, leaf{"LEAF"};
    Chain()
    {
        top.add_rect({0, 0, 500, 500}, 1);
        mid.add_rect({0, 0, 400, 400}, 2);
        leaf.add_rect({0, 0, 300, 300}, 1);
        leaf.add_rect({0, 0, 200, 200}, 3);
        mid.add_instance(Instance<Cell*>({0, 1000}, &leaf));
        top.add_instance(Instance<Cell*>({1000, 0}, &mid));
    }
};

} // namespace TD::Lithoscan::test
