#pragma once
// Chains of the rule library's composites for the binary grammar, named by
// type so that a rule can keep its record sequence as a member and build it
// once: Sequence<A, B, C> is SequenceRule<SequenceRule<A, B>, C> (run left to
// right, the first failure gives the result), Optional<R> is OptionalRule<R>.
#include <utility>

#include "gds_binary/record_rules.h"
#include "grammar/composite_rules.h"

namespace TD::Lithoscan::binary_grammar {

template <class... R>
struct SequenceOf;

template <class A>
struct SequenceOf<A> {
    using type = A;
};

template <class A, class B, class... R>
struct SequenceOf<A, B, R...> {
    using type = typename SequenceOf<util::SequenceRule<A, B>, R...>::type;
};

template <class... R>
using Sequence = typename SequenceOf<R...>::type;

template <class R>
using Optional = util::OptionalRule<R>;

template <class L, class R>
using Alternative = util::AlternativeRule<L, R>;

template <class A>
A sequence(const A& a)
{
    return a;
}

template <class A, class B, class... R>
Sequence<A, B, R...> sequence(const A& a, const B& b, const R&... rest)
{
    return sequence(util::SequenceRule<A, B>(a, b), rest...);
}

template <class R>
Optional<R> optional(const R& r)
{
    return Optional<R>(r);
}

template <class L, class R>
Alternative<L, R> alternative(const L& l, const R& r)
{
    return Alternative<L, R>(l, r);
}

// The records every element kind opens with: its own empty record
// (BOUNDARY, PATH, SREF, ...), then [ELFLAGS] [PLEX], both dropped. A
// sequence that starts with it has the same type as one that lists the
// three records itself.
using ElementHead = Sequence<EmptyRecordRule, Optional<FixedRecordRule<2>>, Optional<FixedRecordRule<4>>>;

inline ElementHead element_head(RecordCode code)
{
    return sequence(EmptyRecordRule(code), optional(FixedRecordRule<2>(RecordCode::elflags)),
                    optional(FixedRecordRule<4>(RecordCode::plex)));
}

} // namespace TD::Lithoscan::binary_grammar
