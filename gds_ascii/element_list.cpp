#include "gds_ascii/element_list.h"

#include "gds_ascii/aref.h"
#include "gds_ascii/boundary.h"
#include "gds_ascii/element_head.h"
#include "gds_ascii/path.h"
#include "gds_ascii/prop.h"
#include "gds_ascii/sref.h"
#include "gds_ascii/text.h"
#include "gds_ascii/xy.h"

namespace TD::GdsAsc {

namespace {

// keyword [EF] [PLEX] layer type coordinates, every value dropped.
template <class TypeRule>
Match parse_dropped_element(const char* keyword, Iterator first, Iterator last)
{
    int layer = 0;
    return sequence(KeywordRule(keyword), make_elflags_rule(ElflagsRule{}), make_plex_rule(PlexRule{}),
                    LayerRule(&layer), TypeRule{}, XyRule(nullptr))
        .parse(first, last);
}

} // namespace

Match NodetypeRule::parse(Iterator first, Iterator last) const
{
    return DroppedShortRule("NT").parse(first, last);
}

Match BoxtypeRule::parse(Iterator first, Iterator last) const
{
    return DroppedShortRule("BT").parse(first, last);
}

Match NodeRule::parse(Iterator first, Iterator last) const
{
    return parse_dropped_element<NodetypeRule>("NODE", first, last);
}

Match BoxRule::parse(Iterator first, Iterator last) const
{
    return parse_dropped_element<BoxtypeRule>("BOX", first, last);
}

Match ElementEndRule::parse(Iterator first, Iterator last) const
{
    return parse_keyword(";", first, last);
}

Match ElementRule::parse(Iterator first, Iterator last) const
{
    // No look-ahead on the keyword: each kind begins by matching its own,
    // and the NODE and BOX grammars are built only when the five stored
    // kinds have failed.
    Match kind = BoundaryRule(view).parse(first, last);
    if (!kind.matched)
        kind = PathRule(view).parse(first, last);
    if (!kind.matched)
        kind = SrefRule(view).parse(first, last);
    if (!kind.matched)
        kind = ArefRule(view).parse(first, last);
    if (!kind.matched)
        kind = TextRule(view).parse(first, last);
    if (!kind.matched)
        kind = NodeRule{}.parse(first, last);
    if (!kind.matched)
        kind = BoxRule{}.parse(first, last);
    if (!kind.matched)
        return {false, first};
    const Match properties = make_prop_list().parse(kind.stop, last);
    return ElementEndRule{}.parse(properties.stop, last);
}

} // namespace TD::GdsAsc
