#pragma once
// Composite rules: they hold their operands by value, so a grammar is one
// self-contained tree of small values, and call the operands' parse
// functions directly (nothing is virtual), so a grammar compiles into one
// body of code in the function that builds and runs it.
//
// A failing composite reports the failure of the operand that failed, so a
// failed grammar's stop is the position of the innermost failing step.
// Composites never throw; exceptions of targets and of the file pass
// through unchanged.
#include <cstdint>

#include "grammar/match.h"

namespace TD::util {

// `left` then `right` from left's stop. The result is right's, or left's
// when left failed.
template <class L, class R>
struct SequenceRule {
    L left;
    R right;

    SequenceRule(const L& left_, const R& right_) : left(left_), right(right_) {}

    template <class It>
    Match<It> parse(It first, It last) const
    {
        Match<It> l = left.parse(first, last);
        if (!l.matched)
            return l;
        return right.parse(l.stop, last);
    }
};

// `left` from first; when it fails, `right` from first. `branch` records
// which operand the last parse ended on: 1 when left matched, else 2 (also
// when both failed). Because every parse writes `branch`, a grammar holding
// one is never parsed on two threads at once.
template <class L, class R>
struct AlternativeRule {
    L left;
    R right;
    mutable int branch = 0;

    AlternativeRule(const L& left_, const R& right_) : left(left_), right(right_) {}

    template <class It>
    Match<It> parse(It first, It last) const
    {
        Match<It> l = left.parse(first, last);
        branch = l.matched ? 1 : 2;
        if (l.matched)
            return l;
        return right.parse(first, last);
    }
};

// The operand if it matches, else nothing. Never fails. Values the operand
// stored before it failed stay stored.
template <class R>
struct OptionalRule {
    R operand;

    explicit OptionalRule(const R& operand_) : operand(operand_) {}

    template <class It>
    Match<It> parse(It first, It last) const
    {
        Match<It> r = operand.parse(first, last);
        if (r.matched)
            return r;
        return {true, first};
    }
};

// Zero-width negative look-ahead: matches exactly when the operand does
// not, with stop = first either way.
template <class R>
struct NotRule {
    R operand;

    explicit NotRule(const R& operand_) : operand(operand_) {}

    template <class It>
    Match<It> parse(It first, It last) const
    {
        return {!operand.parse(first, last).matched, first};
    }
};

// A repeat count with all bits set: no upper bound.
inline constexpr std::uint32_t no_maximum = 0xffffffffu;

// Bodies parted by separators, at least `min` and at most `max` bodies
// (`max` with all bits set: unbounded). Only bodies that matched count. A
// separator that matched before a failing body stays consumed. On failure
// the stop is that of the last body attempt, or first when there was none.
template <class R, class S>
struct RepeatRule {
    static constexpr std::uint32_t unbounded = no_maximum;

    R body;
    S separator;
    std::uint32_t min = 0;
    std::uint32_t max = unbounded;

    RepeatRule(const R& body_, const S& separator_, std::uint32_t min_, std::uint32_t max_)
        : body(body_), separator(separator_), min(min_), max(max_)
    {
    }

    template <class It>
    Match<It> parse(It first, It last) const
    {
        It pos = first;
        Match<It> last_body{false, first};
        std::uint32_t count = 0;
        while (count < max) {
            if (pos == last)
                break;
            const It pass_start = pos;
            if (count > 0) {
                Match<It> s = separator.parse(pos, last);
                if (!s.matched)
                    break;
                pos = s.stop;
            }
            last_body = body.parse(pos, last);
            if (!last_body.matched)
                break;
            pos = last_body.stop;
            ++count;
            // A separator and body that both matched empty would match the
            // same way again on every later pass (rules depend only on the
            // bytes), up to `max`: count those passes without running them,
            // instead of looping some 4e9 times.
            if (count > 1 && pos == pass_start) {
                if (!(pos == last))
                    count = max;
                break;
            }
        }
        if (count >= min)
            return {true, pos};
        return {false, last_body.stop};
    }
};

// The rule; when it matched, the action is called with [first, stop).
// The result is the rule's.
template <class R, class A>
struct ActionRule {
    R rule;
    A action;

    ActionRule(const R& rule_, const A& action_) : rule(rule_), action(action_) {}

    template <class It>
    Match<It> parse(It first, It last) const
    {
        Match<It> r = rule.parse(first, last);
        if (r.matched)
            action(first, r.stop);
        return r;
    }
};

} // namespace TD::util
