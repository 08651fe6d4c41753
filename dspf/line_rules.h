#pragma once
// What every DSPF grammar shares: skipped lines, node names, and the action
// that stores a record name in its cell's name pool.
#include <string>

#include "dspf/records.h"
#include "grammar/actions.h"
#include "grammar/composite_rules.h"
#include "grammar/leaf_rules.h"
#include "grammar/makers.h"

namespace TD::Lithoscan {

// Stores the matched bytes in `pool` and sets `*target` to their name.
// `recurs`: the name may equal one stored shortly before (a node or pin
// name), so the pool looks for it first; false for names that never
// recur (those of capacitors and resistors).
struct AssignNameAction {
    DspfName* target = nullptr;
    DspfNamePool* pool = nullptr;
    bool recurs = true;

    AssignNameAction(DspfName* target_, DspfNamePool* pool_, bool recurs_ = true)
        : target(target_), pool(pool_), recurs(recurs_)
    {
    }

    void operator()(const char* first, const char* stop) const
    {
        const auto size = static_cast<std::size_t>(stop - first);
        *target = recurs ? pool->add(first, size) : pool->add_once(first, size);
    }
};

// Passes over comment lines ("*" not followed by "|"), device lines (first
// byte M, m, D, d, X or x, not followed by "|") and lines of spaces with an
// optional CR, with the line feeds between them. Never fails.
//
// Each line is a body, the line feeds are the separators: it takes one
// body, then for as long as a line feed follows, the line feed and another
// body. It stops in front of any other line after taking that line's
// leading spaces: a "*|" keyword line, ".", "C", "R", a TAB, an indented
// comment (the spaces are a body of their own, and no line feed follows).
struct DspfSkipLineRule {
    template <class It>
    util::Match<It> parse(It first, It last) const
    {
        using namespace util;
        const auto line_start =
            AlternativeRule(AlternativeRule(AlternativeRule(CharRule('*'), CharRule('M')),
                                            AlternativeRule(CharRule('m'), CharRule('D'))),
                            AlternativeRule(AlternativeRule(CharRule('d'), CharRule('X')), CharRule('x')));
        const auto comment_or_device =
            make_sequence(line_start, NotRule(CharRule('|')), OptionalRule(UntilNewlineRule{}));
        const auto blank_line = make_sequence(RepeatRule(CharRule(' '), EmptyRule{}, 0, no_maximum),
                                              OptionalRule(CharRule('\r')));
        const RepeatRule lines(AlternativeRule(comment_or_device, blank_line), CharRule('\n'), 0, no_maximum);
        return lines.parse(first, last);
    }
};

// A node name: identifiers joined by the hierarchy divider (a divider after
// the last one is taken too), then optionally the device-finger delimiter
// and digits, then optionally the pin delimiter and an identifier
// ("X1/M2~3:D"). Never fails; at a byte that begins none of these it gives
// the empty name. The target, if any, is set to the whole matched text,
// stored in `pool`.
//
// The three characters are read from the process-wide header when the rule
// is made, and the grammars make one for each node they read, so a header
// line read earlier in the same parse counts for every node after it. A
// character that is still 0 only matches a NUL byte, so in practice its
// part is absent.
struct DspfNodeNameRule {
    DspfName* target = nullptr;
    DspfNamePool* pool = nullptr;
    char divider = dspf_header.divider;
    char delimiter = dspf_header.delimiter;
    char finger_delimiter = dspf_header.finger_delimiter;

    DspfNodeNameRule() = default;
    DspfNodeNameRule(DspfName* target_, DspfNamePool* pool_) : target(target_), pool(pool_) {}

    template <class It>
    util::Match<It> parse(It first, It last) const
    {
        using namespace util;
        const auto name = make_sequence(
            RepeatRule(IdentifierRule{}, CharRule(divider), 0, no_maximum),
            OptionalRule(SequenceRule(CharRule(finger_delimiter), DigitsRule{})),
            OptionalRule(SequenceRule(CharRule(delimiter), IdentifierRule{})));
        if (!target)
            return name.parse(first, last);
        return ActionRule(name, AssignNameAction(target, pool)).parse(first, last);
    }
};

} // namespace TD::Lithoscan
