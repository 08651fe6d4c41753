#include "model/element_records.h"

#include <new>
#include <utility>

namespace TD::Lithoscan {

void XyShape::destroy_polygon()
{
    static_cast<util::Polygon<int>*>(value)->~Polygon();
}

void XyShape::set_point(const util::Point<int>& p)
{
    release();
    value = ::new (static_cast<void*>(storage_)) util::Point<int>(p);
    kind = kind_point;
}

void XyShape::set_box(const util::Polygon<int, 4>& b)
{
    release();
    value = ::new (static_cast<void*>(storage_)) util::Polygon<int, 4>(b);
    kind = kind_box;
}

void XyShape::set_polygon(const util::Polygon<int>& p)
{
    release();
    // The kind is set only after the copy succeeded: a throwing copy leaves
    // the shape empty and its destruction releases nothing.
    value = ::new (static_cast<void*>(storage_)) util::Polygon<int>(p);
    kind = kind_polygon;
}

void XyShape::set_polygon(util::Polygon<int>&& p)
{
    release();
    value = ::new (static_cast<void*>(storage_)) util::Polygon<int>(std::move(p));
    kind = kind_polygon;
}

util::Polygon<int>& XyShape::fill_polygon(std::size_t n)
{
    release();
    kept_.resize(n);
    value = &kept_;
    kind = kind_polygon;
    return kept_;
}

const util::Matrix2& reflection_matrix()
{
    // A function-local static: built on first use, once, even when two
    // files start loading together; read-only afterwards.
    static const int table[4] = {1, 0, 0, -1};
    static const util::Matrix2 reflection(table, 4);
    return reflection;
}

bool first_point(const XyShape& xy, util::Point<int>& point)
{
    switch (xy.kind) {
    case XyShape::kind_point:
        point = xy.point();
        return true;
    case XyShape::kind_box:
        point = xy.box()[0];
        return true;
    case XyShape::kind_polygon:
        if (xy.polygon().empty())
            return false;
        point = xy.polygon().front();
        return true;
    default:
        return false;
    }
}

} // namespace TD::Lithoscan
