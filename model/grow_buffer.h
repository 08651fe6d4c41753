#pragma once
// A vector of trivially copyable values that grows in place.
//
// A std::vector grows by allocating a block twice as large, copying, and
// freeing the old one: for a list of many megabytes every growth step
// touches fresh pages for the copy, and the old and the new block are both
// resident for a moment. This one grows with realloc instead, which for
// large blocks remaps the pages it already has (no copy, no second
// residency) and for small ones often extends the block where it lies.
// Used for the lists the readers fill one element at a time without knowing
// their final size: the per-layer polygon stores and the placement lists.
//
// The interface is the part of std::vector those lists use; iterators are
// plain pointers and, as with a vector, are invalidated by growth.
#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace TD::Lithoscan {

template <class T>
class GrowBuffer {
    static_assert(std::is_trivially_copyable_v<T>, "GrowBuffer moves its values with realloc");

public:
    using value_type = T;
    using size_type = std::size_t;
    using iterator = T*;
    using const_iterator = const T*;
    using reference = T&;
    using const_reference = const T&;

    GrowBuffer() = default;
    GrowBuffer(const GrowBuffer& other) { append(other.data_, other.size_); }
    GrowBuffer(GrowBuffer&& other) noexcept
        : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)),
          capacity_(std::exchange(other.capacity_, 0))
    {
    }
    GrowBuffer& operator=(GrowBuffer other) noexcept
    {
        swap(other);
        return *this;
    }
    ~GrowBuffer() { std::free(data_); }

    std::size_t size() const { return size_; }
    std::size_t capacity() const { return capacity_; }
    bool empty() const { return size_ == 0; }
    T* data() { return data_; }
    const T* data() const { return data_; }
    T* begin() { return data_; }
    T* end() { return data_ + size_; }
    const T* begin() const { return data_; }
    const T* end() const { return data_ + size_; }
    T& operator[](std::size_t i) { return data_[i]; }
    const T& operator[](std::size_t i) const { return data_[i]; }
    const T& at(std::size_t i) const
    {
        if (i >= size_)
            throw std::out_of_range("GrowBuffer::at");
        return data_[i];
    }
    T& front() { return data_[0]; }
    const T& front() const { return data_[0]; }
    T& back() { return data_[size_ - 1]; }
    const T& back() const { return data_[size_ - 1]; }

    void reserve(std::size_t n)
    {
        if (n > capacity_)
            resize_block(n);
    }
    void append(const T* first, std::size_t n)
    {
        if (n > capacity_ - size_)
            grow(size_ + n);
        if (n != 0)
            std::memcpy(static_cast<void*>(data_ + size_), first, n * sizeof(T));
        size_ += n;
    }
    // Makes room for n more values at the end, growing as appends do, and
    // returns the first of them for the caller to write.
    T* extend(std::size_t n)
    {
        if (n > capacity_ - size_)
            grow(size_ + n);
        T* first = data_ + size_;
        size_ += n;
        return first;
    }
    void push_back(const T& value)
    {
        if (size_ == capacity_)
            grow(size_ + 1);
        data_[size_++] = value;
    }
    template <class... A>
    T& emplace_back(A&&... args)
    {
        if (size_ == capacity_)
            grow(size_ + 1);
        T* slot = ::new (static_cast<void*>(data_ + size_)) T(std::forward<A>(args)...);
        ++size_;
        return *slot;
    }
    // Removes [first, last), moving the values after it down.
    T* erase(const T* first, const T* last)
    {
        T* at = data_ + (first - data_);
        const std::size_t removed = static_cast<std::size_t>(last - first);
        const std::size_t after = static_cast<std::size_t>(end() - last);
        if (removed != 0 && after != 0)
            std::memmove(static_cast<void*>(at), last, after * sizeof(T));
        size_ -= removed;
        return at;
    }
    // Keeps the values at the indices for which keep(index) is true, in
    // their order.
    template <class F>
    void keep_if(F&& keep)
    {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < size_; ++i)
            if (keep(i))
                data_[kept++] = data_[i];
        size_ = kept;
    }
    void clear() { size_ = 0; }
    // Gives back the room past the last value. A block in the heap returns
    // its tail to the allocator, which hands it to the next lists filled.
    void shrink_to_fit()
    {
        if (size_ == capacity_)
            return;
        if (size_ == 0) {
            std::free(std::exchange(data_, nullptr));
            capacity_ = 0;
            return;
        }
        resize_block(size_);
    }
    void swap(GrowBuffer& other) noexcept
    {
        std::swap(data_, other.data_);
        std::swap(size_, other.size_);
        std::swap(capacity_, other.capacity_);
    }

    friend bool operator==(const GrowBuffer& a, const GrowBuffer& b)
    {
        return a.size_ == b.size_ && std::equal(a.begin(), a.end(), b.begin());
    }

private:
    // Doubles, as a std::vector does, so a long run of appends stays linear
    // and a list of one or two values (a sparse tile) stays small.
    void grow(std::size_t wanted)
    {
        const std::size_t doubled = capacity_ == 0 ? 1 : 2 * capacity_;
        resize_block(doubled < wanted ? wanted : doubled);
    }
    void resize_block(std::size_t capacity)
    {
        if (capacity > static_cast<std::size_t>(-1) / sizeof(T))
            throw std::bad_alloc();
        void* grown = std::realloc(data_, capacity * sizeof(T));
        if (!grown)
            throw std::bad_alloc();
        data_ = static_cast<T*>(grown);
        capacity_ = capacity;
    }

    T* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

} // namespace TD::Lithoscan
