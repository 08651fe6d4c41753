#pragma once
// The result of every parse step, and what the rules need of an iterator.
//
// A rule is parsed over [first, last) of one of three iterator kinds: the
// 64-bit file's byte iterator, a pointer into a byte vector held in memory,
// or a character pointer into a small buffer. Each is copied, compared for
// equality, dereferenced to one byte and advanced by one; a rule never
// dereferences `last`.
#include <iterator>

namespace TD::util {

// `matched`: the rule matched. `stop`: after the matched text on success;
// on failure, where the failing step began (a leaf's own first; a
// composite passes up the stop of the operand that failed). A plain value.
template <class It>
struct Match {
    bool matched = false;
    It stop{};
};

namespace grammar_detail {

// The byte under an iterator as 0..255, whatever its character type.
template <class It>
inline unsigned char byte_at(const It& it)
{
    return static_cast<unsigned char>(*it);
}

} // namespace grammar_detail

} // namespace TD::util
