/*
 * Reads the STRANS group into one StransRec. StransRule first parses the flags word and records in
 * `present` whether it matched, then tries M and A as optional attributes after it. The
 * magnification and angle rules share one helper that parses into a local copy and writes it back
 * only on a match, so a failed attribute leaves the record's earlier value.
 */
#include "gds_ascii/strans.h"

#include "model/placement_matrix.h"

namespace TD::GdsAsc {

namespace {

// NAME = real into `*target`, through a temporary so that a partial
// attribute writes nothing.
Match parse_real_attribute(const char* name, double* target, Iterator first, Iterator last)
{
    // Seeded from the target so the temporary starts defined; the target itself changes only after
    // a full match.
    double value = *target;
    const Match m = sequence(attribute_head(name), util::RealRule(&value)).parse(first, last);
    if (m.matched)
        *target = value;
    return m;
}

} // namespace

Match StransFlagsRule::parse(Iterator first, Iterator last) const
{
    short flags = 0;
    const Match m = attribute_short("STRANS", &flags).parse(first, last);
    // The signed word is reinterpreted as unsigned, so a written -32768 arrives as 0x8000, the
    // reflect bit.
    if (m.matched)
        record->set_flags(static_cast<unsigned short>(flags));
    return m;
}

Match MagRule::parse(Iterator first, Iterator last) const
{
    return parse_real_attribute("M", &record->magnification, first, last);
}

Match AngleRule::parse(Iterator first, Iterator last) const
{
    return parse_real_attribute("A", &record->angle, first, last);
}

Match StransRule::parse(Iterator first, Iterator last) const
{
    const Match flags = StransFlagsRule(record).parse(first, last);
    // Assigned on both paths, so a failed STRANS leaves `present` false even if it was true
    // before.
    record->present = flags.matched;
    if (!flags.matched)
        return flags;
    // Starts just after the flags; M must come before A, so an A followed by an M leaves the M
    // unread for the caller.
    return sequence(util::OptionalRule(MagRule(record)), util::OptionalRule(AngleRule(record)))
        .parse(flags.stop, last);
}

} // namespace TD::GdsAsc
