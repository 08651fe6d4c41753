#pragma once
// Builders with which readers assemble their grammars. Each takes its
// operands by reference and returns a new rule by value, copying the
// operands into it; none parses anything. `blanks` is always the shared
// `space_rule`.
#include <cstdint>
#include <string>
#include <vector>

#include "grammar/actions.h"
#include "grammar/composite_rules.h"
#include "grammar/leaf_rules.h"

namespace TD::util {

// A keyword after optional blanks.
template <class B>
SequenceRule<B, LiteralRule> make_keyword(const B& blanks, const char* text)
{
    return {blanks, LiteralRule(text)};
}

// The keyword followed by blanks.
template <class K, class B>
SequenceRule<K, B> make_keyword_blank(const K& keyword, const B& blanks)
{
    return {keyword, blanks};
}

// The keyword (with its blanks) followed by one character.
template <class K>
SequenceRule<K, CharRule> make_keyword_char(const K& keyword_blank, char c)
{
    return {keyword_blank, CharRule(c)};
}

// That followed by blanks again: the head of an attribute such as "W =".
template <class K, class B>
SequenceRule<K, B> make_keyword_char_blank(const K& keyword_char, const B& blanks)
{
    return {keyword_char, blanks};
}

// One word into `*target`.
inline ActionRule<WordRule, AssignAction> make_word_to_string(const WordRule& word, std::string* target)
{
    return {word, AssignAction(target)};
}

inline ActionRule<WordRule, AssignAction> make_word_to_string(std::string* target)
{
    return make_word_to_string(WordRule{}, target);
}

// Blanks followed by a word rule.
template <class B, class W>
SequenceRule<B, W> make_blank_word_to_string(const B& blanks, const W& word)
{
    return {blanks, word};
}

// `c1` or else `c2`.
inline AlternativeRule<CharRule, CharRule> make_char_alternative(char c1, char c2)
{
    return {CharRule(c1), CharRule(c2)};
}

template <class R, class S>
RepeatRule<R, S> make_repeat(const R& body, const S& separator, std::uint32_t min, std::uint32_t max)
{
    return {body, separator, min, max};
}

inline CopyAction make_copy_action(std::vector<int>* vector, int* value)
{
    return CopyAction(vector, value);
}

inline PushBackAction make_push_back_action(std::vector<std::string>* vector)
{
    return PushBackAction(vector);
}

} // namespace TD::util
