#pragma once
// Leaf rules: the rules that look at bytes themselves.
//
// Every leaf walks a copy of `first`; on success it returns the walking
// position, on failure stop = first, whatever it had already read. No leaf
// throws (errors of the file under a File64 iterator pass through as the
// file's own exceptions) and none allocates. A leaf reads at most one byte
// beyond its match, the byte that ends a run or fails a comparison.
#include <array>

#include "grammar/match.h"

namespace TD::util {

namespace grammar_detail {

using ByteTable = std::array<unsigned char, 256>;

// A 256-entry membership table, 1 for each byte of `members`. Built at
// compile time for the shared tables so that no reader thread can ever see
// one half-made.
constexpr ByteTable make_byte_table(const char* members)
{
    ByteTable table{};
    if (members)
        for (const char* c = members; *c; ++c)
            table[static_cast<unsigned char>(*c)] = 1;
    return table;
}

// Space, TAB, CR and LF; bytes 128..255 are never blanks.
inline constexpr ByteTable blank_table = make_byte_table(" \t\r\n");

// Advances `pos` while it is not `last` and the byte is in the class.
template <class It, class InClass>
inline It skip_while(It pos, const It& last, InClass in_class)
{
    while (!(pos == last) && in_class(byte_at(pos)))
        ++pos;
    return pos;
}

// Match of a run of one or more class bytes.
template <class It, class InClass>
inline Match<It> run_of_one_or_more(const It& first, const It& last, InClass in_class)
{
    It stop = skip_while(first, last, in_class);
    if (stop == first)
        return {false, first};
    return {true, stop};
}

} // namespace grammar_detail

// The longest run, possibly empty, of space, TAB, CR and LF. No state of
// its own: it consults the one compile-time blank table. Never fails.
struct SpaceRule {
    template <class It>
    Match<It> parse(It first, It last) const
    {
        return {true, grammar_detail::skip_while(first, last, [](unsigned char b) {
                    return grammar_detail::blank_table[b] != 0;
                })};
    }
};

// The one blank rule that every grammar builder receives and copies.
inline constexpr SpaceRule space_rule{};

// One byte equal to `c`.
struct CharRule {
    char c = 0;

    constexpr explicit CharRule(char c_) : c(c_) {}

    template <class It>
    Match<It> parse(It first, It last) const
    {
        if (first == last || grammar_detail::byte_at(first) != static_cast<unsigned char>(c))
            return {false, first};
        ++first;
        return {true, first};
    }
};

// The bytes of a NUL-terminated keyword in order, case-sensitive; nothing
// need follow it. Holds the pointer only: the keyword must outlive the rule
// (string literals do). An empty keyword matches zero bytes on non-empty
// input and fails on empty input.
struct LiteralRule {
    const char* keyword = "";

    constexpr explicit LiteralRule(const char* keyword_) : keyword(keyword_) {}

    template <class It>
    Match<It> parse(It first, It last) const
    {
        if (first == last)
            return {false, first};
        It pos = first;
        for (const char* k = keyword; *k; ++k) {
            if (pos == last || grammar_detail::byte_at(pos) != static_cast<unsigned char>(*k))
                return {false, first};
            ++pos;
        }
        return {true, pos};
    }
};

// The longest run, possibly empty, of member bytes. The 256-byte table is
// held by value: grammars reach a shared set through a RefRule instead of
// copying it. Never fails.
struct CharSetRule {
    grammar_detail::ByteTable table{};

    // `members`: the member bytes; null or "" gives the empty set.
    constexpr explicit CharSetRule(const char* members)
        : table(grammar_detail::make_byte_table(members))
    {
    }

    template <class It>
    Match<It> parse(It first, It last) const
    {
        return {true, grammar_detail::skip_while(first, last, [this](unsigned char b) {
                    return table[b] != 0;
                })};
    }
};

// The skip set of every number rule: space, TAB, CR and LF.
inline constexpr CharSetRule blank_set{" \t\r\n"};

// One or more bytes other than space, TAB, CR and LF.
struct WordRule {
    template <class It>
    Match<It> parse(It first, It last) const
    {
        return grammar_detail::run_of_one_or_more(first, last, [](unsigned char b) {
            return grammar_detail::blank_table[b] == 0;
        });
    }
};

// One or more of '0'..'9'.
struct DigitsRule {
    template <class It>
    Match<It> parse(It first, It last) const
    {
        return grammar_detail::run_of_one_or_more(first, last, [](unsigned char b) {
            return b >= '0' && b <= '9';
        });
    }
};

// One or more of 'A'..'Z', 'a'..'z', '_' and '0'..'9'.
struct IdentifierRule {
    template <class It>
    Match<It> parse(It first, It last) const
    {
        return grammar_detail::run_of_one_or_more(first, last, [](unsigned char b) {
            return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || b == '_'
                || (b >= '0' && b <= '9');
        });
    }
};

// One or more bytes other than '"'; the quote itself is not consumed.
struct UntilQuoteRule {
    template <class It>
    Match<It> parse(It first, It last) const
    {
        return grammar_detail::run_of_one_or_more(first, last, [](unsigned char b) {
            return b != '"';
        });
    }
};

// One or more bytes other than LF; the LF itself is not consumed.
struct UntilNewlineRule {
    template <class It>
    Match<It> parse(It first, It last) const
    {
        return grammar_detail::run_of_one_or_more(first, last, [](unsigned char b) {
            return b != '\n';
        });
    }
};

// Any one byte, stored in `*target` (not owned).
struct AnyCharRule {
    char* target = nullptr;

    constexpr explicit AnyCharRule(char* target_) : target(target_) {}

    template <class It>
    Match<It> parse(It first, It last) const
    {
        if (first == last)
            return {false, first};
        *target = static_cast<char>(grammar_detail::byte_at(first));
        ++first;
        return {true, first};
    }
};

// Matches nothing, always: the separator of repeats whose bodies follow
// each other directly.
struct EmptyRule {
    template <class It>
    Match<It> parse(It first, It /*last*/) const
    {
        return {true, first};
    }
};

// Whatever the rule at `rule` matches. Holds the pointer, not a copy, so a
// large rule (a CharSetRule and its table) is shared by every grammar that
// uses it; the rule must outlive this one.
template <class R>
struct RefRule {
    const R* rule = nullptr;

    constexpr explicit RefRule(const R* rule_) : rule(rule_) {}

    template <class It>
    Match<It> parse(It first, It last) const
    {
        return rule->parse(first, last);
    }
};

} // namespace TD::util
