/*
 * Reads a boundary element and stores its shape in the view's cell under the key from `layer_key`.
 * A RECT adds a rectangle built from its points 0 and 2, an XY list adds a polygon, and a bare
 * point still matches but adds nothing.
 */
#include "gds_ascii/boundary.h"

#include <utility>

#include "gds_ascii/element_head.h"
#include "gds_ascii/xy.h"
#include "model/cellview.h"

namespace TD::GdsAsc {

Match BoundaryRule::parse(Iterator first, Iterator last) const
{
    int layer = 0, datatype = 0;
    Lithoscan::XyShape xy;
    const Match m = sequence(KeywordRule("BOUNDARY"), make_elflags_rule(ElflagsRule{}), make_plex_rule(PlexRule{}),
                             LayerRule(&layer), DatatypeRule(&datatype), XyRule(&xy))
                        .parse(first, last);
    if (!m.matched || !view)
        return m;
    // Layer 5 with datatype 2 gives (2 << 16) | 5 = 131077.
    const unsigned key = layer_key(layer, datatype);
    if (xy.kind == Lithoscan::XyShape::kind_box) {
        const auto& box = xy.box();
        view->cell.add_rect(Lithoscan::Rect(box[0], box[2], true), key);
    } else if (xy.kind == Lithoscan::XyShape::kind_polygon) {
        // The polygon is moved out, since `xy` is a local that ends with this call.
        view->cell.add_polygon(std::move(xy.polygon()), key);
    }
    return m;
}

} // namespace TD::GdsAsc
