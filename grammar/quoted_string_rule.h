#pragma once
// A double-quoted text, its inside assigned to a string.
#include <string>

#include "grammar/actions.h"
#include "grammar/composite_rules.h"
#include "grammar/leaf_rules.h"

namespace TD::util {

// '"', one or more bytes other than '"', '"'. The inside is assigned to
// `*target` (not owned) as soon as it matched, before the closing quote is
// compared, so a missing closing quote fails with the target already
// written. Two quotes in a row do not match: the inside needs a byte.
struct QuotedStringRule {
    std::string* target = nullptr;

    explicit QuotedStringRule(std::string* target_) : target(target_) {}

    template <class It>
    Match<It> parse(It first, It last) const
    {
        const SequenceRule grammar(
            SequenceRule(CharRule('"'), ActionRule(UntilQuoteRule{}, AssignAction(target))),
            CharRule('"'));
        return grammar.parse(first, last);
    }
};

} // namespace TD::util
