#pragma once
// Actions: called by an ActionRule with the range [first, stop) its rule
// matched, and only then. Each holds a pointer to its target, which the
// reading function owns.
#include <cstddef>
#include <iterator>
#include <string>
#include <vector>

namespace TD::util {

namespace grammar_detail {

// The bytes of [first, stop) as a string, allocated once when the
// iterator can tell the length up front.
template <class It>
inline void assign_bytes(std::string& out, It first, It stop)
{
    out.clear();
    if constexpr (std::sized_sentinel_for<It, It>)
        out.reserve(static_cast<std::size_t>(stop - first));
    for (; !(first == stop); ++first)
        out.push_back(static_cast<char>(*first));
}

inline void assign_bytes(std::string& out, const char* first, const char* stop)
{
    out.assign(first, stop);
}

} // namespace grammar_detail

// Stores the length of the range (its number of bytes) in `*target`.
struct LengthAction {
    int* target = nullptr;

    explicit LengthAction(int* target_) : target(target_) {}

    template <class It>
    void operator()(It first, It stop) const
    {
        *target = static_cast<int>(stop - first);
    }
};

// Assigns the range's bytes to `*target`, replacing its old value.
struct AssignAction {
    std::string* target = nullptr;

    explicit AssignAction(std::string* target_) : target(target_) {}

    template <class It>
    void operator()(It first, It stop) const
    {
        grammar_detail::assign_bytes(*target, first, stop);
    }
};

// Appends a string made of the range's bytes to `*target`.
struct PushBackAction {
    std::vector<std::string>* target = nullptr;

    explicit PushBackAction(std::vector<std::string>* target_) : target(target_) {}

    template <class It>
    void operator()(It first, It stop) const
    {
        target->emplace_back();
        grammar_detail::assign_bytes(target->back(), first, stop);
    }
};

// Appends the current value of `*value` to `*target`; the range is not
// used. Attached to the number rule that writes `*value`, it collects each
// value right after it is read (the x and y of a coordinate list).
struct CopyAction {
    std::vector<int>* target = nullptr;
    const int* value = nullptr;

    CopyAction(std::vector<int>* target_, const int* value_) : target(target_), value(value_) {}

    template <class It>
    void operator()(It /*first*/, It /*stop*/) const
    {
        target->push_back(*value);
    }
};

} // namespace TD::util
