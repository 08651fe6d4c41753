/*
 * Parses an SREF record into locals. After a full match it places the named structure in the cell
 * view at the first coordinate point. The placement matrix from the STRANS group is passed only
 * when that group is present.
 */
#include "gds_ascii/sref.h"

#include "gds_ascii/element_head.h"
#include "gds_ascii/strans.h"
#include "gds_ascii/xy.h"
#include "model/cellview.h"

namespace TD::GdsAsc {

Match SnameRule::parse(Iterator first, Iterator last) const
{
    return blank_word(name).parse(first, last);
}

Match SrefRule::parse(Iterator first, Iterator last) const
{
    std::string name;
    Lithoscan::StransRec strans;
    Lithoscan::XyShape xy;
    const Match m = sequence(KeywordRule("SREF"), make_elflags_rule(ElflagsRule{}), make_plex_rule(PlexRule{}),
                             SnameRule(&name), util::OptionalRule(StransRule(&strans)), XyRule(&xy))
                        .parse(first, last);
    if (!m.matched)
        return m;
    util::Point<int> offset;
    // A record that matched but has no point is turned into a failure at the match's stop, before
    // any instance is added.
    if (!first_point(xy, offset))
        return {false, m.stop};
    // A null view still checks the point, so it fails the same records a real view would.
    if (!view)
        return m;
    if (strans.present)
        view->add_instance(offset, name, placement_matrix(strans));
    else
        view->add_instance(offset, name);
    return m;
}

} // namespace TD::GdsAsc
