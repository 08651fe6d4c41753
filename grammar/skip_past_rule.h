#pragma once
// Skip past the next occurrence of a keyword.
#include "grammar/leaf_rules.h"
#include "grammar/match.h"

namespace TD::util {

// Tries the literal at first, then one byte further on, and so on: matches
// with the stop right after the first occurrence at or after first. Fails,
// with the stop at last, when the literal does not occur (a keyword cut off
// by the end of the input does not count). Used to pass over the rest of a
// line, up to and including its line feed.
struct SkipPastRule {
    LiteralRule literal;

    explicit SkipPastRule(const LiteralRule& literal_) : literal(literal_) {}

    template <class It>
    Match<It> parse(It first, It last) const
    {
        for (It pos = first;; ++pos) {
            if (pos == last)
                return {false, last};
            Match<It> m = literal.parse(pos, last);
            if (m.matched)
                return m;
        }
    }
};

} // namespace TD::util
