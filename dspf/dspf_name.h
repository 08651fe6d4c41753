#pragma once
// The name of a DSPF line record: one pointer into a pool of names.
//
// An extracted file holds millions of line records with up to five names
// each. A name is the 8-byte address of its bytes, stored with their length
// before them in a pool that the records' cell keeps, so that neither the
// file's text nor one heap string per name has to stay in memory. It reads
// as a std::string_view of exactly the bytes the file had (any bytes, NUL
// included) and compares as one.
#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace TD::Lithoscan {

class DspfName {
public:
    // The empty name.
    DspfName() = default;
    // A name made by hand (records built outside a parse): its bytes are
    // copied into a store that lives as long as the program.
    DspfName(std::string_view text);
    DspfName(const char* text) : DspfName(std::string_view(text)) {}
    DspfName(const std::string& text) : DspfName(std::string_view(text)) {}

    std::string_view view() const { return stored_ ? stored_view(stored_) : std::string_view(); }
    operator std::string_view() const { return view(); }
    bool empty() const { return !stored_; }
    std::size_t size() const { return view().size(); }

    friend bool operator==(const DspfName& a, std::string_view b) { return a.view() == b; }
    friend auto operator<=>(const DspfName& a, std::string_view b) { return a.view() <=> b; }

private:
    friend class DspfNamePool;
    friend class DspfNamePair;
    explicit DspfName(const unsigned char* stored) : stored_(stored) {}

    // The bytes of a name stored at `stored`.
    static std::string_view stored_view(const unsigned char* stored)
    {
        // The length before the bytes, 7 bits a byte, low bits first.
        const unsigned char* p = stored;
        std::size_t size = 0;
        for (unsigned shift = 0;; shift += 7) {
            const unsigned char b = *p++;
            size |= static_cast<std::size_t>(b & 0x7f) << shift;
            if (!(b & 0x80))
                break;
        }
        return {reinterpret_cast<const char*>(p), size};
    }

    // The name stored at `stored`: the empty name when it has no bytes (a
    // length of 0 is the one byte 0).
    static DspfName stored_or_empty(const unsigned char* stored)
    {
        return *stored ? DspfName(stored) : DspfName();
    }

    const unsigned char* stored_ = nullptr; // the length, then the bytes; null: empty
};

// Writes the name's bytes, as a std::string_view would be written.
std::ostream& operator<<(std::ostream& out, const DspfName& name);

// Two names that belong together, in one pointer: a resistor's two
// annotations, which most resistor lines have both or neither of. They are
// stored one after the other in the pool, each as a name is (its length,
// then its bytes; an absent one as the length 0), so that each half reads
// as a name of its own; null when both are empty.
class DspfNamePair {
public:
    // Both names empty.
    DspfNamePair() = default;
    // A pair made by hand, stored as names made by hand are.
    DspfNamePair(std::string_view first, std::string_view second);

    DspfName first() const { return stored_ ? DspfName::stored_or_empty(stored_) : DspfName(); }
    DspfName second() const
    {
        if (!stored_)
            return {};
        const std::string_view first = DspfName::stored_view(stored_);
        return DspfName::stored_or_empty(reinterpret_cast<const unsigned char*>(first.data() + first.size()));
    }
    // True when both names are empty.
    bool empty() const { return !stored_; }

private:
    friend class DspfNamePool;
    explicit DspfNamePair(const unsigned char* stored) : stored_(stored) {}

    const unsigned char* stored_ = nullptr; // the first name, then the second; null: both empty
};

// The names of the records of a document's cells, appended while they are
// read and never moved: blocks that double in size up to 32 MB, of which
// only the pages written take memory. The blocks of the cells' small lists
// are cut from it too (a heap block of its own would cost each of them up
// to 24 bytes more). Not copyable; cells share it.
class DspfNamePool {
public:
    DspfNamePool() = default;
    DspfNamePool(const DspfNamePool&) = delete;
    DspfNamePool& operator=(const DspfNamePool&) = delete;

    // Stores [first, first + size) and gives its name; the empty name for
    // size 0, which takes no room. A name equal to one stored shortly before
    // (node names recur on every line of their net) is given again instead.
    DspfName add(const char* first, std::size_t size)
    {
        if (size == 0)
            return {};
        const unsigned char*& recent = recent_[slot(first, size)];
        if (recent && same_name(recent, first, size))
            return DspfName(recent);
        recent = store(first, size);
        return DspfName(recent);
    }

    // Stores [first, first + size) without looking for an equal name: for
    // names that do not recur within a cell (those of capacitors and
    // resistors), which then also leave the recent ones in place. Names of
    // up to 3 bytes are looked for all the same: a file of small
    // subcircuits numbers each one's elements from 1 again.
    DspfName add_once(const char* first, std::size_t size)
    {
        if (size <= 3)
            return add(first, size);
        return DspfName(store(first, size));
    }

    // Stores the two names one after the other and gives their pair; the
    // empty pair, which takes no room, when both are empty. Not looked for
    // among the recent names: a resistor's first annotation hardly recurs.
    DspfNamePair add_pair(const char* first, std::size_t first_size, const char* second, std::size_t second_size)
    {
        if (first_size == 0 && second_size == 0)
            return {};
        const std::size_t need = first_size + length_bytes(first_size) + second_size + length_bytes(second_size);
        make_room(need);
        const unsigned char* const stored = next_;
        put(first, first_size);
        put(second, second_size);
        used_ += need;
        return DspfNamePair(stored);
    }

    // The names to come will take about `bytes`: when the block being
    // filled has less room left, makes the next block now, at least that
    // large (up to the largest block), so that a large cell fills a few
    // blocks of whole huge pages instead of many small ones, and many small
    // cells share one block.
    void reserve(std::size_t bytes);

    // `bytes` of room aligned for any record, which lives as long as the
    // pool; not counted as used.
    void* carve(std::size_t bytes)
    {
        constexpr std::size_t align = alignof(double); // records hold doubles and pointers
        static_assert(align >= alignof(void*));
        std::size_t skip = static_cast<std::size_t>(-reinterpret_cast<std::uintptr_t>(next_) & (align - 1));
        if (static_cast<std::size_t>(end_ - next_) < skip + bytes) {
            new_block(bytes);
            skip = 0; // a block begins aligned
        }
        unsigned char* const room = next_ + skip;
        next_ = room + bytes;
        return room;
    }

    // The bytes of all blocks, and the bytes written into them.
    std::size_t capacity() const { return capacity_; }
    std::size_t used() const { return used_; }

private:
    static constexpr std::size_t recent_slots = 1024;

    // Short names are hashed, compared and copied here rather than through
    // library calls: loads of 8 (or 4) bytes, the last one overlapping the
    // one before, never outside the name.
    static std::uint64_t load8(const void* p)
    {
        std::uint64_t v;
        std::memcpy(&v, p, 8);
        return v;
    }
    static std::uint32_t load4(const void* p)
    {
        std::uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    }

    // The slot of a name among the recent ones: a hash of its size and of
    // its first and last 8 bytes (all of a shorter name, zero-filled).
    static std::size_t slot(const char* first, std::size_t size)
    {
        std::uint64_t head = 0;
        std::uint64_t tail = 0;
        if (size >= 8) {
            head = load8(first);
            tail = load8(first + size - 8);
        } else if (size >= 4) {
            // Bytes 4 to size - 1 are the top ones of the last 4.
            const std::uint64_t top = load4(first + size - 4);
            head = load4(first) | (top >> (8 * (8 - size)) << 32);
        } else {
            // Bytes 0, size / 2 and size - 1 are all of 1 to 3 bytes.
            for (const std::size_t i : {std::size_t{0}, size / 2, size - 1})
                head |= static_cast<std::uint64_t>(static_cast<unsigned char>(first[i])) << (8 * i);
        }
        // The high half folded into the low one before the second multiply:
        // without it the top bits of a short name's hash grow almost in step
        // with its bytes, and one-byte names ("a", "0") share slots.
        std::uint64_t h = head * 0x9E3779B97F4A7C15u ^ tail;
        h ^= h >> 32;
        h = h * 0xC2B2AE3D27D4EB4Fu + size;
        return static_cast<std::size_t>(h >> 54); // 10 bits: recent_slots
    }

    // True when the stored name is [first, first + size).
    static bool same_name(const unsigned char* stored, const char* first, std::size_t size)
    {
        if (size < 0x80) {
            if (*stored != size)
                return false;
            const unsigned char* bytes = stored + 1;
            if (size >= 8) {
                for (std::size_t i = 0; i + 8 < size; i += 8)
                    if (load8(bytes + i) != load8(first + i))
                        return false;
                return load8(bytes + size - 8) == load8(first + size - 8);
            }
            if (size >= 4)
                return load4(bytes) == load4(first) && load4(bytes + size - 4) == load4(first + size - 4);
            const auto byte = [first](std::size_t i) { return static_cast<unsigned char>(first[i]); };
            return bytes[0] == byte(0) && bytes[size / 2] == byte(size / 2) && bytes[size - 1] == byte(size - 1);
        }
        return DspfName(stored).view() == std::string_view(first, size);
    }

    // Appends the length then the bytes; gives where they begin.
    const unsigned char* store(const char* first, std::size_t size)
    {
        const std::size_t need = size + length_bytes(size);
        make_room(need);
        const unsigned char* const stored = next_;
        put(first, size);
        used_ += need;
        return stored;
    }

    // At least `need` bytes left in the block being filled.
    void make_room(std::size_t need)
    {
        if (static_cast<std::size_t>(end_ - next_) < need)
            new_block(need);
    }

    // Writes the length then the bytes (none for size 0) at the next free
    // byte, which must have room for them.
    void put(const char* first, std::size_t size)
    {
        std::size_t rest = size;
        while (rest >= 0x80) {
            *next_++ = static_cast<unsigned char>(rest | 0x80);
            rest >>= 7;
        }
        *next_++ = static_cast<unsigned char>(rest);
        if (size >= 8) {
            for (std::size_t i = 0; i + 8 < size; i += 8)
                std::memcpy(next_ + i, first + i, 8);
            std::memcpy(next_ + size - 8, first + size - 8, 8);
        } else if (size >= 4) {
            std::memcpy(next_, first, 4);
            std::memcpy(next_ + size - 4, first + size - 4, 4);
        } else if (size > 0) {
            next_[0] = static_cast<unsigned char>(first[0]);
            next_[size / 2] = static_cast<unsigned char>(first[size / 2]);
            next_[size - 1] = static_cast<unsigned char>(first[size - 1]);
        }
        next_ += size;
    }

    static std::size_t length_bytes(std::size_t size)
    {
        std::size_t n = 1;
        while (size >= 0x80) {
            size >>= 7;
            ++n;
        }
        return n;
    }
    void new_block(std::size_t need);

    std::array<const unsigned char*, recent_slots> recent_{};
    std::vector<std::unique_ptr<unsigned char[]>> blocks_;
    unsigned char* next_ = nullptr;
    unsigned char* end_ = nullptr;
    std::size_t last_block_ = 0;
    std::size_t capacity_ = 0;
    std::size_t used_ = 0;
};

} // namespace TD::Lithoscan
