#pragma once
// A list of DSPF records that costs one pointer while empty and small.
//
// A file of many small subcircuits holds seven lists per cell and net, most
// of them empty or of one record: a std::vector's three pointers in every
// record would outweigh what the lists hold. Here the record keeps only the
// address of one heap block, which begins with the list's size and
// capacity; an empty list has no block. Otherwise it reads and grows as a
// std::vector does (elements in order, contiguous, doubled when full).
// A block may also be placed in storage that outlives the list (a
// document's pool, where small lists take no heap bookkeeping of their
// own): the list then never frees it, and a list grown past it moves to
// the heap.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace TD::Lithoscan {

template <class T>
class DspfList {
    struct Header {
        std::uint32_t size;
        std::uint32_t capacity; // the top bit set: a block the list does not own
    };
    static constexpr std::uint32_t not_owned = std::uint32_t{1} << 31;
    static constexpr std::uint32_t capacity_bits = not_owned - 1;
    static_assert(sizeof(Header) % alignof(T) == 0); // the elements follow it aligned

public:
    using value_type = T;
    using size_type = std::size_t;
    using reference = T&;
    using const_reference = const T&;
    using iterator = T*;
    using const_iterator = const T*;

    // The bytes of a block before its first element.
    static constexpr std::size_t header_bytes = sizeof(Header);
    // The bytes of a block for `count` elements.
    static constexpr std::size_t block_bytes(std::size_t count) { return header_bytes + count * sizeof(T); }

    DspfList() = default;
    DspfList(std::initializer_list<T> items) { assign(items.begin(), items.end()); }
    DspfList(const std::vector<T>& items) { assign(items.begin(), items.end()); }
    DspfList(const DspfList& other) { assign(other.begin(), other.end()); }
    DspfList(DspfList&& other) noexcept : block_(std::exchange(other.block_, nullptr)) {}
    ~DspfList() { release(); }

    DspfList& operator=(const DspfList& other)
    {
        if (this != &other) {
            DspfList copy(other);
            swap(copy);
        }
        return *this;
    }
    DspfList& operator=(DspfList&& other) noexcept
    {
        DspfList taken(std::move(other));
        swap(taken);
        return *this;
    }
    DspfList& operator=(std::initializer_list<T> items)
    {
        DspfList made(items);
        swap(made);
        return *this;
    }

    void swap(DspfList& other) noexcept { std::swap(block_, other.block_); }

    std::size_t size() const { return block_ ? block_->size : 0; }
    std::size_t capacity() const { return block_ ? block_->capacity & capacity_bits : 0; }
    // False when the block is placed in storage of someone else's (or none).
    bool owns_block() const { return block_ && !(block_->capacity & not_owned); }
    bool empty() const { return size() == 0; }

    T* data() { return block_ ? elements(block_) : nullptr; }
    const T* data() const { return block_ ? elements(block_) : nullptr; }
    T* begin() { return data(); }
    T* end() { return data() + size(); }
    const T* begin() const { return data(); }
    const T* end() const { return data() + size(); }

    T& operator[](std::size_t i) { return data()[i]; }
    const T& operator[](std::size_t i) const { return data()[i]; }
    T& front() { return data()[0]; }
    const T& front() const { return data()[0]; }
    T& back() { return data()[size() - 1]; }
    const T& back() const { return data()[size() - 1]; }

    // Room for at least `count` elements; std::bad_alloc past what the
    // size field holds, as when memory runs out.
    void reserve(std::size_t count)
    {
        if (count > capacity())
            move_to(allocate(count));
    }

    // The elements moved to a block of capacity `count` (at least size())
    // made at `storage`, block_bytes(count) bytes aligned for a Header and
    // T, which must outlive the list; the list never frees it.
    void place_in(void* storage, std::size_t count)
    {
        if (count < size() || count > capacity_bits)
            throw std::bad_alloc();
        Header* const block = static_cast<Header*>(storage);
        block->size = 0;
        block->capacity = static_cast<std::uint32_t>(count) | not_owned;
        move_to(block);
    }

    void clear() noexcept
    {
        if (block_) {
            std::destroy_n(elements(block_), block_->size);
            block_->size = 0;
        }
    }

    void push_back(const T& item) { emplace_back(item); }
    void push_back(T&& item) { emplace_back(std::move(item)); }

    template <class... Args>
    T& emplace_back(Args&&... args)
    {
        if (block_ && block_->size < (block_->capacity & capacity_bits)) [[likely]] {
            Header* const block = block_;
            T* const made = ::new (static_cast<void*>(elements(block) + block->size)) T(std::forward<Args>(args)...);
            ++block->size;
            return *made;
        }
        return grow_and_emplace(std::forward<Args>(args)...);
    }

    friend bool operator==(const DspfList& a, const DspfList& b)
    {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    // The element made in a block twice as large before the old ones move
    // into it, so that an argument that is one of them is still there.
    template <class... Args>
    [[gnu::noinline]] T& grow_and_emplace(Args&&... args)
    {
        Header* const grown = allocate(capacity() ? 2 * capacity() : 1);
        try {
            ::new (static_cast<void*>(elements(grown) + size())) T(std::forward<Args>(args)...);
        } catch (...) {
            ::operator delete(grown);
            throw;
        }
        move_to(grown);
        ++block_->size;
        return back();
    }

    static T* elements(Header* block) { return reinterpret_cast<T*>(block + 1); }
    static const T* elements(const Header* block) { return reinterpret_cast<const T*>(block + 1); }

    // An empty block for `count` elements.
    static Header* allocate(std::size_t count)
    {
        if (count > capacity_bits)
            throw std::bad_alloc();
        Header* const block = static_cast<Header*>(::operator new(sizeof(Header) + count * sizeof(T)));
        block->size = 0;
        block->capacity = static_cast<std::uint32_t>(count);
        return block;
    }

    // The elements moved into `grown` (of capacity enough for them), which
    // replaces the block.
    void move_to(Header* grown) noexcept
    {
        static_assert(std::is_nothrow_move_constructible_v<T>);
        if (block_) {
            std::uninitialized_move_n(elements(block_), block_->size, elements(grown));
            grown->size = block_->size;
            release();
        }
        block_ = grown;
    }

    template <class It>
    void assign(It first, It last)
    {
        const auto count = static_cast<std::size_t>(last - first);
        if (count == 0)
            return;
        Header* const block = allocate(count);
        try {
            std::uninitialized_copy(first, last, elements(block));
        } catch (...) {
            ::operator delete(block);
            throw;
        }
        block->size = static_cast<std::uint32_t>(count);
        release();
        block_ = block;
    }

    void release() noexcept
    {
        if (block_) {
            std::destroy_n(elements(block_), block_->size);
            if (!(block_->capacity & not_owned))
                ::operator delete(block_);
            block_ = nullptr;
        }
    }

    Header* block_ = nullptr;
};

} // namespace TD::Lithoscan
