#pragma once
// Fixed-size inline array whose checked access throws IndexError
// ("Array::at") for an index at or past its size. Elements are default-
// initialised (left undetermined for built-in types), as a plain array.
#include <cstddef>

#include "util/text_error.h"

namespace TD::util {

template <class T, std::size_t N>
struct Array {
    static_assert(N > 0, "Array needs at least one element");

    T elements[N];

    static constexpr std::size_t size() noexcept { return N; }

    T& at(std::size_t i)
    {
        if (i >= N)
            throw IndexError();
        return elements[i];
    }
    const T& at(std::size_t i) const
    {
        if (i >= N)
            throw IndexError();
        return elements[i];
    }

    // Unchecked.
    T& operator[](std::size_t i) noexcept { return elements[i]; }
    const T& operator[](std::size_t i) const noexcept { return elements[i]; }

    T* data() noexcept { return elements; }
    const T* data() const noexcept { return elements; }
    T* begin() noexcept { return elements; }
    const T* begin() const noexcept { return elements; }
    T* end() noexcept { return elements + N; }
    const T* end() const noexcept { return elements + N; }
};

} // namespace TD::util
