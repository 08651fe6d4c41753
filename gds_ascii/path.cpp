/*
 * Reads a PATH record and turns its centre line into stored geometry. PathRule::parse fills local
 * values through the grammar and, only after a full match, hands them to store_path. store_path
 * picks end extensions by path type, builds the centre line with centre_line, and stores an
 * outline polygon, or a rectangle for a one-point line.
 */
#include "gds_ascii/path.h"

#include <cstdint>

#include "gds_ascii/element_head.h"
#include "gds_ascii/xy.h"
#include "model/cellview.h"
#include "model/path_outline.h"
#include "util/rounding.h"

namespace TD::GdsAsc {

namespace {

// The centre line of the coordinates, in database units, consecutive
// repeats removed; built in the form path_outline takes.
util::Polygon<double> centre_line(const Lithoscan::XyShape& xy)
{
    util::Polygon<double> line;
    // Points are compared after conversion to double; only a point equal to the one just before it
    // is skipped, so A B A keeps all three.
    auto add = [&line](const util::Point<int>& p) {
        const util::Point<double> q(p);
        if (line.empty() || !(line.back() == q))
            line.push_back(q);
    };
    switch (xy.kind) {
    case Lithoscan::XyShape::kind_point:
        add(xy.point());
        break;
    case Lithoscan::XyShape::kind_box:
        // A box's corners are added in stored order, which gives an open line, not a closed ring.
        for (const auto& p : xy.box().v)
            add(p);
        break;
    case Lithoscan::XyShape::kind_polygon:
        line.reserve(xy.polygon().size());
        for (const auto& p : xy.polygon())
            add(p);
        break;
    default:
        break;
    }
    return line;
}

// a + b in 64 bits, brought back to the int range.
int add_saturated(int a, std::int64_t b)
{
    // The sum is taken in 64 bits, so INT_MAX plus 10 does not overflow before it is saturated.
    return util::saturate_to_int(a + b);
}

void store_path(Lithoscan::CellView& view, unsigned key, int type, int width, int begin_extension,
                int end_extension, const Lithoscan::XyShape& xy)
{
    std::int64_t begin = 0, end = 0;
    // Integer division truncates: width 5 gives half 2, and width -5 gives -2.
    const std::int64_t half = width / 2;
    switch (type) {
    case 0:
        break;
    case 1:
    case 2:
        begin = end = half;
        break;
    case 4:
        begin = begin_extension;
        end = end_extension;
        break;
    default:
        // Unknown path types leave before any warning or store.
        return;
    }
    const util::Polygon<double> line = centre_line(xy);
    if (line.empty())
        return;
    if (line.size() == 1) {
        view.add_warning(1);
        // A flush-ended one-point path has no extent in x, so only the warning is kept.
        if (type == 0)
            return;
        util::Point<int> p;
        first_point(xy, p); // every point of the line is this one
        // Example: point (10,20), type 2, width 6: half 3, giving the rectangle (7,17)-(13,23).
        view.cell.add_rect(Lithoscan::Rect(add_saturated(p.x, -begin), add_saturated(p.y, -half),
                                           add_saturated(p.x, end), add_saturated(p.y, half), true),
                           key);
        return;
    }
    const util::Polygon<double> outline =
        Lithoscan::path_outline(line, width, static_cast<double>(begin), static_cast<double>(end));
    view.cell.add_polygon(util::Polygon<int>(outline), key);
}

} // namespace

Match PathRule::parse(Iterator first, Iterator last) const
{
    int layer = 0, datatype = 0, type = 0, width = 0, begin_extension = 0, end_extension = 0;
    Lithoscan::XyShape xy;
    const Match m =
        sequence(KeywordRule("PATH"), make_elflags_rule(ElflagsRule{}), make_plex_rule(PlexRule{}), LayerRule(&layer),
                 DatatypeRule(&datatype), util::OptionalRule(PathtypeRule(&type)), util::OptionalRule(WidthRule(&width)),
                 util::OptionalRule(BgnextnRule(&begin_extension)), util::OptionalRule(EndextnRule(&end_extension)),
                 XyRule(&xy))
            .parse(first, last);
    // A failed match stores nothing, even when some fields were already filled.
    if (m.matched && view)
        store_path(*view, layer_key(layer, datatype), type, width, begin_extension, end_extension, xy);
    return m;
}

} // namespace TD::GdsAsc
