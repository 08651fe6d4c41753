/*
 * Builds the single block that holds a net's three record lists: a header of three 32-bit counts,
 * then the pins, instance pins and sub-nodes copied end to end in that order. The block is either
 * allocated here with operator new and tagged with `owned_bit` in the word, or placed in storage
 * the caller supplies and left untagged; `release` frees only a tagged block. Each add copies the
 * current list with the new record appended and hands that copy to the matching setter.
 */
#include "dspf/pin_lists.h"

#include <limits>
#include <memory>
#include <new>
#include <vector>

namespace TD::Lithoscan {

namespace {

// A list of `list` with `item` appended.
template <class Record>
std::vector<Record> appended(std::span<const Record> list, const Record& item)
{
    std::vector<Record> grown;
    grown.reserve(list.size() + 1);
    grown.assign(list.begin(), list.end());
    grown.push_back(item);
    return grown;
}

} // namespace

DspfPinLists::DspfPinLists(std::span<const DspfPin> pins, std::span<const DspfInstPin> inst_pins,
                           std::span<const DspfSPin> sub_nodes)
{
    const std::size_t bytes = block_bytes(pins.size(), inst_pins.size(), sub_nodes.size());
    if (bytes == 0)
        return;
    word_ = reinterpret_cast<std::uintptr_t>(make(::operator new(bytes), pins, inst_pins, sub_nodes)) | owned_bit;
}

std::size_t DspfPinLists::block_bytes(std::size_t pins, std::size_t inst_pins, std::size_t sub_nodes)
{
    // The header stores counts as 32-bit values, so a larger count throws `bad_alloc` instead of
    // being cut short.
    constexpr std::size_t most = std::numeric_limits<std::uint32_t>::max();
    if (pins > most || inst_pins > most || sub_nodes > most)
        throw std::bad_alloc();
    // An empty net takes no block: `make` then returns null, so the word stays 0.
    if (pins == 0 && inst_pins == 0 && sub_nodes == 0)
        return 0;
    // For example, 2 pins, 1 instance pin and 0 sub-nodes give sizeof(Header) + 2 *
    // sizeof(DspfPin) + sizeof(DspfInstPin), with no gap between the lists.
    return sizeof(Header) + pins * sizeof(DspfPin) + inst_pins * sizeof(DspfInstPin) + sub_nodes * sizeof(DspfSPin);
}

DspfPinLists DspfPinLists::placed(void* storage, std::span<const DspfPin> pins,
                                  std::span<const DspfInstPin> inst_pins, std::span<const DspfSPin> sub_nodes)
{
    DspfPinLists lists;
    // No `owned_bit` here: the net rule carves this storage from its name pool, so `release`
    // leaves it alone.
    lists.word_ = reinterpret_cast<std::uintptr_t>(make(storage, pins, inst_pins, sub_nodes));
    return lists;
}

DspfPinLists::Header* DspfPinLists::make(void* storage, std::span<const DspfPin> pins,
                                         std::span<const DspfInstPin> inst_pins, std::span<const DspfSPin> sub_nodes)
{
    if (pins.empty() && inst_pins.empty() && sub_nodes.empty())
        return nullptr;
    Header* const block = ::new (storage) Header{static_cast<std::uint32_t>(pins.size()),
                                                 static_cast<std::uint32_t>(inst_pins.size()),
                                                 static_cast<std::uint32_t>(sub_nodes.size())};
    auto* const pins_at = reinterpret_cast<DspfPin*>(block + 1);
    // Each `uninitialized_copy` returns the end of what it wrote, which is where the next list
    // begins.
    auto* const inst_pins_at = reinterpret_cast<DspfInstPin*>(std::uninitialized_copy(pins.begin(), pins.end(), pins_at));
    auto* const sub_nodes_at =
        reinterpret_cast<DspfSPin*>(std::uninitialized_copy(inst_pins.begin(), inst_pins.end(), inst_pins_at));
    std::uninitialized_copy(sub_nodes.begin(), sub_nodes.end(), sub_nodes_at);
    return block;
}

void DspfPinLists::add_pin(const DspfPin& pin)
{
    set_pins(appended(pins(), pin));
}

void DspfPinLists::add_inst_pin(const DspfInstPin& pin)
{
    set_inst_pins(appended(inst_pins(), pin));
}

void DspfPinLists::add_sub_node(const DspfSPin& node)
{
    set_sub_nodes(appended(sub_nodes(), node));
}

void DspfPinLists::release() noexcept
{
    // The records are trivially copyable: nothing to destroy but the block.
    if (owns_block())
        ::operator delete(const_cast<Header*>(header()));
    // Zeroing the word also clears the owned bit, so a second `release` frees nothing.
    word_ = 0;
}

} // namespace TD::Lithoscan
