#pragma once
// A net's pins, instance pins and sub-nodes: three lists in one block.
//
// A file of many small subcircuits holds a net or two per subcircuit, most
// of them without a single pin line: three lists of a pointer each would
// be 24 bytes of nothing in every net. Here the net keeps one pointer, null
// while it has no pin line, to a block that begins with the three counts
// and holds the three arrays after them, each aligned. A parse gathers a
// net's records elsewhere and then places its block, of its final size, in
// the document's pool (`placed`), where it takes no heap bookkeeping: the
// lists never free it. A block made by hand (records built outside a
// parse) lives in the heap and is owned. A copy always owns a heap block
// of its own, which stays when the pool the original's block lies in is
// gone (the names in the records are another matter: see records.h); a
// move takes the block as it is. The lists are read whole and set whole (a
// change makes a new block: for records made by hand).
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

#include "dspf/pin_records.h"

namespace TD::Lithoscan {

class DspfPinLists {
    struct Header {
        std::uint32_t pins = 0;
        std::uint32_t inst_pins = 0;
        std::uint32_t sub_nodes = 0;
        std::uint32_t padding = 0; // the records after it aligned for a double
    };
    // The word's low bit set: a heap block the lists own and free. Kept in
    // the word, not the block, so that lists whose placed block is gone
    // (a pool destroyed first) are still destroyed without reading it.
    static constexpr std::uintptr_t owned_bit = 1;
    static_assert(alignof(Header) > owned_bit);
    // The arrays follow the header and one another aligned, in a block
    // aligned for a double (as the pool gives).
    static_assert(alignof(DspfPin) <= alignof(double) && alignof(DspfInstPin) <= alignof(double)
                  && alignof(DspfSPin) <= alignof(double));
    static_assert(sizeof(Header) % alignof(DspfPin) == 0 && sizeof(DspfPin) % alignof(DspfInstPin) == 0
                  && sizeof(DspfInstPin) % alignof(DspfSPin) == 0);

public:
    DspfPinLists() = default;
    // An owned block with copies of the three lists (none while all are
    // empty).
    DspfPinLists(std::span<const DspfPin> pins, std::span<const DspfInstPin> inst_pins,
                 std::span<const DspfSPin> sub_nodes);
    DspfPinLists(const DspfPinLists& other) : DspfPinLists(other.pins(), other.inst_pins(), other.sub_nodes()) {}
    DspfPinLists(DspfPinLists&& other) noexcept : word_(std::exchange(other.word_, 0)) {}
    ~DspfPinLists() { release(); }

    DspfPinLists& operator=(const DspfPinLists& other)
    {
        if (this != &other) {
            DspfPinLists copy(other);
            swap(copy);
        }
        return *this;
    }
    DspfPinLists& operator=(DspfPinLists&& other) noexcept
    {
        DspfPinLists taken(std::move(other));
        swap(taken);
        return *this;
    }
    void swap(DspfPinLists& other) noexcept { std::swap(word_, other.word_); }

    // The bytes of a block before its records.
    static constexpr std::size_t header_bytes = sizeof(Header);
    // The bytes of a block for lists of these sizes; 0 when all are 0 (no
    // block). std::bad_alloc past what a count holds.
    static std::size_t block_bytes(std::size_t pins, std::size_t inst_pins, std::size_t sub_nodes);

    // Copies of the three lists in a block made at `storage`, which is
    // block_bytes() of their sizes long, aligned for a double, and outlives
    // every read of the lists and whatever they are moved to; they never
    // free it, nor read it when destroyed. Nothing is made there when all
    // three are empty.
    static DspfPinLists placed(void* storage, std::span<const DspfPin> pins, std::span<const DspfInstPin> inst_pins,
                               std::span<const DspfSPin> sub_nodes);

    std::span<const DspfPin> pins() const
    {
        const Header* const block = header();
        return block ? std::span<const DspfPin>(pin_data(block), block->pins) : std::span<const DspfPin>();
    }
    std::span<const DspfInstPin> inst_pins() const
    {
        const Header* const block = header();
        return block ? std::span<const DspfInstPin>(inst_pin_data(block), block->inst_pins)
                     : std::span<const DspfInstPin>();
    }
    std::span<const DspfSPin> sub_nodes() const
    {
        const Header* const block = header();
        return block ? std::span<const DspfSPin>(sub_node_data(block), block->sub_nodes)
                     : std::span<const DspfSPin>();
    }

    // True when all three lists are empty.
    bool empty() const { return word_ == 0; }
    // False when the block is placed in storage of someone else's (or none).
    bool owns_block() const { return (word_ & owned_bit) != 0; }

    // One list replaced, or one record appended to it: the lists move to a
    // new owned block.
    void set_pins(std::span<const DspfPin> pins) { *this = DspfPinLists(pins, inst_pins(), sub_nodes()); }
    void set_inst_pins(std::span<const DspfInstPin> inst_pins) { *this = DspfPinLists(pins(), inst_pins, sub_nodes()); }
    void set_sub_nodes(std::span<const DspfSPin> sub_nodes) { *this = DspfPinLists(pins(), inst_pins(), sub_nodes); }
    void add_pin(const DspfPin& pin);
    void add_inst_pin(const DspfInstPin& pin);
    void add_sub_node(const DspfSPin& node);

private:
    // Made at `storage` with copies of the lists; null when all are empty.
    static Header* make(void* storage, std::span<const DspfPin> pins, std::span<const DspfInstPin> inst_pins,
                        std::span<const DspfSPin> sub_nodes);

    const Header* header() const { return reinterpret_cast<const Header*>(word_ & ~owned_bit); }
    static const DspfPin* pin_data(const Header* block) { return reinterpret_cast<const DspfPin*>(block + 1); }
    static const DspfInstPin* inst_pin_data(const Header* block)
    {
        return reinterpret_cast<const DspfInstPin*>(pin_data(block) + block->pins);
    }
    static const DspfSPin* sub_node_data(const Header* block)
    {
        return reinterpret_cast<const DspfSPin*>(inst_pin_data(block) + block->inst_pins);
    }

    void release() noexcept;

    // The block's address with `owned_bit`; 0: all three lists empty.
    std::uintptr_t word_ = 0;
};

} // namespace TD::Lithoscan
