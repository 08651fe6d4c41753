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

// The byte classes the DSPF lines are read with, as the grammar's leaf
// rules have them: identifier bytes (IdentifierRule) and blanks (SpaceRule).
inline constexpr util::grammar_detail::ByteTable identifier_table =
    util::grammar_detail::make_byte_table("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_0123456789");

inline bool is_identifier_byte(unsigned char b)
{
    return identifier_table[b] != 0;
}

inline bool is_blank_byte(unsigned char b)
{
    return util::grammar_detail::blank_table[b] != 0;
}

// Where a run of identifier bytes from `pos` ends (`pos` when there is none).
template <class It>
It identifier_end(It pos, const It& last)
{
    return util::grammar_detail::skip_while(pos, last, [](unsigned char b) { return is_identifier_byte(b); });
}

// Where the blanks from `pos` end, as SpaceRule reads them.
template <class It>
It blanks_end(It pos, const It& last)
{
    return util::grammar_detail::skip_while(pos, last, [](unsigned char b) { return is_blank_byte(b); });
}

// Where identifiers parted by `separator` end, from `pos`, as a repeat of
// IdentifierRule with the separator between (no minimum) reads them: a
// separator after the last identifier is taken too; `pos` when no
// identifier begins there.
template <class It>
It identifiers_end(It pos, const It& last, char separator)
{
    It end = identifier_end(pos, last);
    if (end == pos)
        return pos;
    while (!(end == last) && util::grammar_detail::byte_at(end) == static_cast<unsigned char>(separator)) {
        ++end;
        const It next = identifier_end(end, last);
        if (next == end)
            break;
        end = next;
    }
    return end;
}

// Passes over comment lines ("*" not followed by "|"), device lines (first
// byte M, m, D, d, X or x, not followed by "|") and lines of spaces with an
// optional CR, with the line feeds between them. Never fails.
//
// Each line is a body, the line feeds are the separators: it takes one
// body, then for as long as a line feed follows, the line feed and another
// body. It stops in front of any other line after taking that line's
// leading spaces: a "*|" keyword line, ".", "C", "R", a TAB, an indented
// comment (the spaces are a body of their own, and no line feed follows).
// (The repeat of alternatives this describes, walked by hand: it runs
// before every line the grammars try.)
struct DspfSkipLineRule {
    template <class It>
    util::Match<It> parse(It first, It last) const
    {
        It pos = first;
        if (pos == last)
            return {true, pos};
        pos = past_body(pos, last);
        while (!(pos == last) && util::grammar_detail::byte_at(pos) == '\n') {
            ++pos;
            pos = past_body(pos, last);
        }
        return {true, pos};
    }

    // The first bytes of comment and device lines.
    static bool is_line_start(unsigned char b)
    {
        return b == '*' || b == 'M' || b == 'm' || b == 'D' || b == 'd' || b == 'X' || b == 'x';
    }

private:

    // One body: a comment or device line up to its line feed, else the
    // spaces and optional CR of a blank line (possibly nothing).
    template <class It>
    static It past_body(It pos, const It& last)
    {
        if (!(pos == last) && is_line_start(util::grammar_detail::byte_at(pos))) {
            It next = pos;
            ++next;
            if (next == last || util::grammar_detail::byte_at(next) != '|')
                return util::grammar_detail::skip_while(next, last, [](unsigned char b) { return b != '\n'; });
        }
        pos = util::grammar_detail::skip_while(pos, last, [](unsigned char b) { return b == ' '; });
        if (!(pos == last) && util::grammar_detail::byte_at(pos) == '\r')
            ++pos;
        return pos;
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

    // Where the name that begins at `pos` ends (`pos` for the empty name).
    template <class It>
    It end_of(It pos, const It& last) const
    {
        using util::grammar_detail::byte_at;
        pos = identifiers_end(pos, last, divider);
        // Each optional part is taken only whole.
        if (!(pos == last) && byte_at(pos) == static_cast<unsigned char>(finger_delimiter)) {
            It digits = pos;
            ++digits;
            const It end = util::grammar_detail::skip_while(digits, last, [](unsigned char b) {
                return b >= '0' && b <= '9';
            });
            if (!(end == digits))
                pos = end;
        }
        if (!(pos == last) && byte_at(pos) == static_cast<unsigned char>(delimiter)) {
            It name = pos;
            ++name;
            const It end = identifier_end(name, last);
            if (!(end == name))
                pos = end;
        }
        return pos;
    }

    template <class It>
    util::Match<It> parse(It first, It last) const
    {
        const It stop = end_of(first, last);
        if (target)
            AssignNameAction(target, pool)(first, stop);
        return {true, stop};
    }
};

} // namespace TD::Lithoscan
