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
// the heap. A placed block of a short list (up to `short_capacity`
// elements, as most lists of a small subcircuit are) holds the elements
// alone: its size and capacity ride in the top 16 bits of the address,
// which user-space addresses of today's 64-bit systems leave clear (one
// that does not is given a heap block instead).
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

    // The word of a short placed list: the address of its first element in
    // the low 48 bits, its size in the next 8 and its capacity (at least 1,
    // so that the top bits are never all clear) in the top 8.
    static_assert(sizeof(std::uintptr_t) == 8, "short lists need 64-bit addresses");
    static constexpr unsigned size_shift = 48;
    static constexpr unsigned capacity_shift = 56;
    static constexpr std::uintptr_t address_bits = (std::uintptr_t{1} << size_shift) - 1;
    static constexpr std::uintptr_t one_more = std::uintptr_t{1} << size_shift;

public:
    using value_type = T;
    using size_type = std::size_t;
    using reference = T&;
    using const_reference = const T&;
    using iterator = T*;
    using const_iterator = const T*;

    // The most elements a placed block holds without a header.
    static constexpr std::size_t short_capacity = 255;
    // The bytes of a block before its first element.
    static constexpr std::size_t header_bytes = sizeof(Header);
    // The bytes of a block for `count` elements.
    static constexpr std::size_t block_bytes(std::size_t count) { return header_bytes + count * sizeof(T); }
    // The bytes of a placed block for `count` elements (see place_in).
    static constexpr std::size_t placed_bytes(std::size_t count)
    {
        return count <= short_capacity ? count * sizeof(T) : block_bytes(count);
    }

    DspfList() = default;
    DspfList(std::initializer_list<T> items) { assign(items.begin(), items.end()); }
    DspfList(const std::vector<T>& items) { assign(items.begin(), items.end()); }
    DspfList(const DspfList& other) { assign(other.begin(), other.end()); }
    DspfList(DspfList&& other) noexcept : word_(std::exchange(other.word_, 0)) {}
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

    void swap(DspfList& other) noexcept { std::swap(word_, other.word_); }

    std::size_t size() const
    {
        if (is_short())
            return (word_ >> size_shift) & 0xff;
        return word_ ? header()->size : 0;
    }
    std::size_t capacity() const
    {
        if (is_short())
            return word_ >> capacity_shift;
        return word_ ? header()->capacity & capacity_bits : 0;
    }
    // False when the block is placed in storage of someone else's (or none).
    bool owns_block() const { return word_ && !is_short() && !(header()->capacity & not_owned); }
    bool empty() const { return size() == 0; }

    T* data() { return const_cast<T*>(std::as_const(*this).data()); }
    const T* data() const
    {
        if (is_short())
            return reinterpret_cast<const T*>(word_ & address_bits);
        return word_ ? elements(header()) : nullptr;
    }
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
    // made at `storage`, placed_bytes(count) bytes aligned for a Header and
    // T, which must outlive the list; the list never frees it. Up to
    // `short_capacity` elements the block is the elements alone.
    void place_in(void* storage, std::size_t count)
    {
        if (count < size() || count > capacity_bits)
            throw std::bad_alloc();
        if (count == 0)
            return; // nothing held; an empty list has no block
        if (count <= short_capacity) {
            const auto address = reinterpret_cast<std::uintptr_t>(storage);
            if (address & ~address_bits) {
                reserve(count); // an address the word cannot hold: the heap instead
                return;
            }
            T* const placed = static_cast<T*>(storage);
            const std::size_t held = size();
            if (word_) {
                std::uninitialized_move_n(data(), held, placed);
                release();
            }
            word_ = address | (std::uintptr_t{held} << size_shift) | (std::uintptr_t{count} << capacity_shift);
            return;
        }
        Header* const block = static_cast<Header*>(storage);
        block->size = 0;
        block->capacity = static_cast<std::uint32_t>(count) | not_owned;
        move_to(block);
    }

    void clear() noexcept
    {
        if (is_short()) {
            std::destroy_n(data(), size());
            word_ &= ~(std::uintptr_t{0xff} << size_shift);
        } else if (word_) {
            std::destroy_n(elements(header()), header()->size);
            header()->size = 0;
        }
    }

    void push_back(const T& item) { emplace_back(item); }
    void push_back(T&& item) { emplace_back(std::move(item)); }

    template <class... Args>
    T& emplace_back(Args&&... args)
    {
        if (!is_short()) {
            Header* const block = header();
            if (block && block->size < (block->capacity & capacity_bits)) [[likely]] {
                T* const made = ::new (static_cast<void*>(elements(block) + block->size)) T(std::forward<Args>(args)...);
                ++block->size;
                return *made;
            }
        } else if (size() < capacity()) {
            T* const made = ::new (static_cast<void*>(data() + size())) T(std::forward<Args>(args)...);
            word_ += one_more;
            return *made;
        }
        return grow_and_emplace(std::forward<Args>(args)...);
    }

    friend bool operator==(const DspfList& a, const DspfList& b)
    {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    // A short placed list: its word has size and capacity in the top bits.
    bool is_short() const { return (word_ >> size_shift) != 0; }
    // The block of a list that is not short (null while empty).
    Header* header() const { return reinterpret_cast<Header*>(word_); }

    // The element made in a block twice as large before the old ones move
    // into it, so that an argument that is one of them is still there.
    template <class... Args>
    [[gnu::noinline]] T& grow_and_emplace(Args&&... args)
    {
        const std::size_t held = size();
        Header* const grown = allocate(capacity() ? 2 * capacity() : 1);
        try {
            ::new (static_cast<void*>(elements(grown) + held)) T(std::forward<Args>(args)...);
        } catch (...) {
            ::operator delete(grown);
            throw;
        }
        move_to(grown);
        ++grown->size;
        return back();
    }

    static T* elements(Header* block) { return reinterpret_cast<T*>(block + 1); }

    // An empty block for `count` elements.
    static Header* allocate(std::size_t count)
    {
        if (count > capacity_bits)
            throw std::bad_alloc();
        Header* const block = static_cast<Header*>(::operator new(sizeof(Header) + count * sizeof(T)));
        if (reinterpret_cast<std::uintptr_t>(block) & ~address_bits) {
            // Its word would read as a short list's: refused rather than
            // misread (no 64-bit system gives such addresses unasked).
            ::operator delete(block);
            throw std::bad_alloc();
        }
        block->size = 0;
        block->capacity = static_cast<std::uint32_t>(count);
        return block;
    }

    // The elements moved into `grown` (of capacity enough for them), which
    // replaces the block.
    void move_to(Header* grown) noexcept
    {
        static_assert(std::is_nothrow_move_constructible_v<T>);
        if (word_) {
            const std::size_t held = size();
            std::uninitialized_move_n(data(), held, elements(grown));
            grown->size = static_cast<std::uint32_t>(held);
            release();
        }
        word_ = reinterpret_cast<std::uintptr_t>(grown);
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
        word_ = reinterpret_cast<std::uintptr_t>(block);
    }

    void release() noexcept
    {
        if (!word_)
            return;
        std::destroy_n(data(), size());
        if (owns_block())
            ::operator delete(header());
        word_ = 0;
    }

    // Null: no block. Otherwise the address of a Header, or a short list.
    std::uintptr_t word_ = 0;
};

} // namespace TD::Lithoscan
