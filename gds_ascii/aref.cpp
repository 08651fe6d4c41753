/*
 * Parses an array reference and hands it to the cell view for expansion. `ArefRule::parse`
 * collects the name, an optional STRANS group, the counts through `ColrowRule` and the coordinates
 * into locals, and calls `add_array` only after the point count and the counts have passed their
 * checks. A refused array returns a failed match at `first`.
 */
#include "gds_ascii/aref.h"

#include "gds_ascii/element_head.h"
#include "gds_ascii/sref.h"
#include "gds_ascii/strans.h"
#include "gds_ascii/xy.h"
#include "model/cellview.h"
#include "model/gds_file.h"
#include "model/placement_matrix.h"

namespace TD::GdsAsc {

Match ColrowRule::parse(Iterator first, Iterator last) const
{
    // Blanks are allowed on both sides of the colon; each count is parsed signed and stored
    // unsigned.
    return sequence(attribute_head("COLROW"), util::make_signed<unsigned>(&colrow->columns, &util::blank_set),
                    util::space_rule, util::CharRule(':'), util::space_rule,
                    util::make_signed<unsigned>(&colrow->rows, &util::blank_set))
        .parse(first, last);
}

Match ArefRule::parse(Iterator first, Iterator last) const
{
    std::string name;
    Lithoscan::StransRec strans;
    Lithoscan::ColRow colrow;
    Lithoscan::XyShape xy;
    const Match m = sequence(KeywordRule("AREF"), make_elflags_rule(ElflagsRule{}), make_plex_rule(PlexRule{}),
                             SnameRule(&name), util::OptionalRule(StransRule(&strans)), ColrowRule(&colrow),
                             XyRule(&xy))
                        .parse(first, last);
    if (!m.matched)
        return m;
    // A RECT or bare point fails here without a log line.
    if (xy.kind != Lithoscan::XyShape::kind_polygon)
        return {false, first};
    const auto& points = xy.polygon();
    if (points.size() != 3) {
        if (view && view->file)
            view->file->log << "\n***invalid AREF, it has " << static_cast<unsigned long long>(points.size())
                            << " points, expected 3\n";
        return {false, first};
    }
    // Counts outside the valid range fail without a log line from this rule.
    if (!Lithoscan::array_counts_valid(colrow.columns, colrow.rows))
        return {false, first};
    // With no view a valid array still matches, after the same checks, but nothing is stored.
    if (!view)
        return m;
    // The matrix is built only when STRANS is present; otherwise `add_array` receives null.
    const Lithoscan::Transform matrix = strans.present ? placement_matrix(strans) : Lithoscan::Transform();
    if (!view->add_array(name, points[0], points[1], points[2], colrow.columns, colrow.rows,
                         strans.present ? &matrix : nullptr))
        return {false, first};
    return m;
}

} // namespace TD::GdsAsc
