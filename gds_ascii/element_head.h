#pragma once
// The parts every element begins with: after its keyword the optional
// EF = n and PLEX = n attributes (16-bit values, read and dropped, EF
// before PLEX), then positional numbers (layer, datatype) that must follow
// exactly one space byte.
#include "gds_ascii/keyword.h"
#include "model/element_records.h"

namespace TD::GdsAsc {

// blanks "EF" blanks "=" blanks, a signed 16-bit number, dropped. No fields.
struct ElflagsRule {
    template <class It>
    util::Match<It> parse(It first, It last) const
    {
        return DroppedShortRule("EF").parse(first, last);
    }
};

// The same with "PLEX".
struct PlexRule {
    template <class It>
    util::Match<It> parse(It first, It last) const
    {
        return DroppedShortRule("PLEX").parse(first, last);
    }
};

inline util::OptionalRule<ElflagsRule> make_elflags_rule(const ElflagsRule& rule)
{
    return util::OptionalRule<ElflagsRule>(rule);
}

inline util::OptionalRule<PlexRule> make_plex_rule(const PlexRule& rule)
{
    return util::OptionalRule<PlexRule>(rule);
}

// A positional number into `*target` (not owned): exactly one space byte
// (a TAB or line break there does not match), blanks, a signed 32-bit
// number. The layer of every element kind.
struct LayerRule {
    int* target;

    explicit LayerRule(int* target_) : target(target_) {}

    template <class It>
    util::Match<It> parse(It first, It last) const
    {
        return util::make_positional_number(util::make_blank_char_space(util::CharRule(' '), util::space_rule),
                                            signed_int(target))
            .parse(first, last);
    }
};

// The datatype of BOUNDARY and PATH: the same positional form as the layer.
struct DatatypeRule : LayerRule {
    using LayerRule::LayerRule;
};

using Lithoscan::layer_key;

} // namespace TD::GdsAsc
