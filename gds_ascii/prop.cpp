/*
 * Parses PROP items and discards them: the attribute goes into a local short, and the value is
 * only skipped.
 */
#include "gds_ascii/prop.h"

namespace TD::GdsAsc {

Match PropValueRule::parse(Iterator first, Iterator last) const
{
    return sequence(util::space_rule, util::WordRule{}).parse(first, last);
}

Match PropRule::parse(Iterator first, Iterator last) const
{
    // A local target, since the attribute is read only for its syntax.
    short attribute = 0;
    return sequence(KeywordRule("PROP"), util::space_rule,
                    util::make_signed<short>(&attribute, &util::blank_set), PropValueRule{})
        .parse(first, last);
}

} // namespace TD::GdsAsc
