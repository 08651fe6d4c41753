#pragma once
// Fixed-capacity vector with its N elements inline and an unsigned 32-bit
// size, 0 after construction. Appending past the capacity throws
// CapacityError ("StaticVector::push_back"); checked access throws
// IndexError ("Array::at") for an index at or past the size.
//
// Construction does not touch the storage (no zeroing of the buffer), so a
// large byte buffer made afresh for every record costs nothing; slots past
// the size hold undetermined values for built-in types.
#include <cstddef>
#include <cstdint>
#include <utility>

#include "util/array.h"

namespace TD::util {

template <class T, std::size_t N>
class StaticVector {
    static_assert(N <= UINT32_MAX, "the size is a 32-bit count");

public:
    StaticVector() noexcept {}

    static constexpr std::size_t capacity() noexcept { return N; }
    std::uint32_t size() const noexcept { return count; }
    bool empty() const noexcept { return count == 0; }
    void clear() noexcept { count = 0; }

    void push_back(const T& value)
    {
        if (count >= N)
            throw CapacityError();
        items[count] = value;
        ++count;
    }
    void push_back(T&& value)
    {
        if (count >= N)
            throw CapacityError();
        items[count] = std::move(value);
        ++count;
    }

    // Room for n more elements after the current ones: returns the first
    // and counts them in; for built-in types they hold undetermined values
    // until written. Throws like push_back, changing nothing, when they do
    // not fit. Lets a reader copy a whole record in with one call.
    T* extend(std::uint32_t n)
    {
        if (n > N - count)
            throw CapacityError();
        T* first = items.data() + count;
        count += n;
        return first;
    }

    T& at(std::size_t i)
    {
        if (i >= count)
            throw IndexError();
        return items[i];
    }
    const T& at(std::size_t i) const
    {
        if (i >= count)
            throw IndexError();
        return items[i];
    }

    // Unchecked.
    T& operator[](std::size_t i) noexcept { return items[i]; }
    const T& operator[](std::size_t i) const noexcept { return items[i]; }

    T* data() noexcept { return items.data(); }
    const T* data() const noexcept { return items.data(); }
    T* begin() noexcept { return items.data(); }
    const T* begin() const noexcept { return items.data(); }
    T* end() noexcept { return items.data() + count; }
    const T* end() const noexcept { return items.data() + count; }

private:
    Array<T, N> items;
    std::uint32_t count = 0;
};

} // namespace TD::util
