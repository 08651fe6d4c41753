#pragma once
// A random-access iterator over a list that hands out its entries by value
// through operator[] (views into a packed store): it keeps the list and an
// index, and reads list[index] when dereferenced.
#include <cstddef>
#include <iterator>

namespace TD::Lithoscan {

template <class List, class Value>
class IndexIterator {
public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = Value;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = Value;

    IndexIterator() = default;
    IndexIterator(const List* list, std::size_t i) : list_(list), i_(i) {}
    Value operator*() const { return (*list_)[i_]; }
    Value operator[](difference_type d) const { return (*list_)[i_ + d]; }
    IndexIterator& operator++() { ++i_; return *this; }
    IndexIterator operator++(int) { IndexIterator old = *this; ++i_; return old; }
    IndexIterator& operator--() { --i_; return *this; }
    IndexIterator& operator+=(difference_type d) { i_ += d; return *this; }
    IndexIterator& operator-=(difference_type d) { i_ -= d; return *this; }
    friend IndexIterator operator+(IndexIterator a, difference_type d) { return a += d; }
    friend IndexIterator operator-(IndexIterator a, difference_type d) { return a -= d; }
    friend difference_type operator-(const IndexIterator& a, const IndexIterator& b)
    {
        return static_cast<difference_type>(a.i_) - static_cast<difference_type>(b.i_);
    }
    friend bool operator==(const IndexIterator& a, const IndexIterator& b) { return a.i_ == b.i_; }
    friend bool operator!=(const IndexIterator& a, const IndexIterator& b) { return a.i_ != b.i_; }
    friend bool operator<(const IndexIterator& a, const IndexIterator& b) { return a.i_ < b.i_; }

private:
    const List* list_ = nullptr;
    std::size_t i_ = 0;
};

} // namespace TD::Lithoscan
