#pragma once
// Makers for the composites that recur across the text grammars (the ASCII
// GDS reader and the DSPF reader): an optional character, lists of numbers
// or words after a keyword, a keyword with one word, the NAME = value
// attribute idiom and the positional number after a keyword.
//
// Like the library's own builders, a maker parses nothing: it copies its
// operands, in the order given, into a new rule returned by value. Rules
// bound to targets hold pointers; the targets must outlive the parse. The
// makers do not depend on the iterator kind. `blanks` is always the shared
// `space_rule`. Makers the library already has (`make_signed`,
// `make_copy_action`, `make_push_back_action`) are used from there.
#include <cstdint>

#include "grammar/actions.h"
#include "grammar/builders.h"
#include "grammar/composite_rules.h"
#include "grammar/leaf_rules.h"
#include "grammar/number_rules.h"

namespace TD::util {

// The character if it is there, else an empty match ('0' before the minutes
// and seconds of a date-time).
inline OptionalRule<CharRule> make_optional_char(const CharRule& c)
{
    return OptionalRule<CharRule>(c);
}

// A number, then `action` (whose value pointer is the number's target)
// appends it to the action's vector.
inline ActionRule<SignedRule<int>, CopyAction> make_collect_int(const SignedRule<int>& number,
                                                                 const CopyAction& action)
{
    return {number, action};
}

// Items parted by the single character `c`. From the second item on, `c`
// is taken first; a `c` not followed by an item stays consumed and ends the
// list.
template <class Item>
RepeatRule<Item, CharRule> make_int_list(const Item& item, char c, std::uint32_t min, std::uint32_t max)
{
    return {item, CharRule(c), min, max};
}

// Keyword with its blanks, then the list of numbers (LIBSECUR).
template <class KeywordBlank, class List>
SequenceRule<KeywordBlank, List> make_keyword_int_list(const KeywordBlank& keyword_blank, const List& list)
{
    return {keyword_blank, list};
}

// A word, then `action` appends it to the action's vector of strings.
inline ActionRule<WordRule, PushBackAction> make_collect_word(const WordRule& word, const PushBackAction& action)
{
    return {word, action};
}

// Words parted by the single character `c`. A word takes no blanks, so
// with c = ' ' a second space in a row ends the list after the first.
template <class Item>
RepeatRule<Item, CharRule> make_word_list(const Item& item, char c, std::uint32_t min, std::uint32_t max)
{
    return {item, CharRule(c), min, max};
}

// Keyword with its blanks, then the list of words (REFLIBS, FONTS).
template <class KeywordBlank, class List>
SequenceRule<KeywordBlank, List> make_keyword_word_list(const KeywordBlank& keyword_blank, const List& list)
{
    return {keyword_blank, list};
}

// Keyword with its blanks, then one word into a string (SRFNAME, ATTRTABLE,
// MASK).
template <class KeywordBlank, class Word>
SequenceRule<KeywordBlank, Word> make_keyword_word(const KeywordBlank& keyword_blank, const Word& word_to_string)
{
    return {keyword_blank, word_to_string};
}

// The attribute idiom: blanks, NAME, blanks (`name_blank`), then `text`
// ("=", kept by pointer: a literal).
template <class NameBlank>
SequenceRule<NameBlank, LiteralRule> make_attribute_equals(const NameBlank& name_blank, const char* text)
{
    return {name_blank, LiteralRule(text)};
}

// ... then blanks.
template <class Equals, class Blanks>
SequenceRule<Equals, Blanks> make_attribute_equals_blank(const Equals& equals, const Blanks& blanks)
{
    return {equals, blanks};
}

// ... then a signed 16-bit value.
template <class EqualsBlank>
SequenceRule<EqualsBlank, SignedRule<short>> make_attribute_short(const EqualsBlank& equals_blank,
                                                                  const SignedRule<short>& number)
{
    return {equals_blank, number};
}

// The head of a positional number: one character (callers pass ' ': a TAB
// or line break does not do), then blanks.
template <class Blanks>
SequenceRule<CharRule, Blanks> make_blank_char_space(const CharRule& space, const Blanks& blanks)
{
    return {space, blanks};
}

// ... then a signed 32-bit number.
template <class CharSpace>
SequenceRule<CharSpace, SignedRule<int>> make_positional_number(const CharSpace& char_space,
                                                                const SignedRule<int>& number)
{
    return {char_space, number};
}

} // namespace TD::util

namespace TD::util {

// The rules one after the other, each from the stop of the one before: a
// chain of SequenceRules. The result is that of the first rule that fails,
// with its stop, or else that of the last rule. Long line grammars (a DSPF
// pin line has twenty steps) read in the order of their steps this way.
template <class A, class B>
SequenceRule<A, B> make_sequence(const A& a, const B& b)
{
    return {a, b};
}

template <class A, class B, class C, class... Rest>
auto make_sequence(const A& a, const B& b, const C& c, const Rest&... rest)
{
    return make_sequence(SequenceRule<A, B>(a, b), c, rest...);
}

} // namespace TD::util
