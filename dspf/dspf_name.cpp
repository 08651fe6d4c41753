#include "dspf/dspf_name.h"

#include <algorithm>
#include <mutex>
#include <ostream>

#include "dspf/huge_page_blocks.h"

namespace TD::Lithoscan {

namespace {

constexpr std::size_t first_block_bytes = 4096;
constexpr std::size_t largest_block_bytes = std::size_t{32} << 20;

// Runs `add` on the pool of the names made by hand. They are few (tests,
// fixed records) and never freed.
template <class Add>
auto add_by_hand(const Add& add)
{
    static std::mutex guard;
    static DspfNamePool* const store = new DspfNamePool;
    const std::lock_guard<std::mutex> lock(guard);
    return add(*store);
}

} // namespace

DspfName::DspfName(std::string_view text)
{
    stored_ = add_by_hand([text](DspfNamePool& pool) { return pool.add(text.data(), text.size()); }).stored_;
}

DspfNamePair::DspfNamePair(std::string_view first, std::string_view second)
{
    stored_ = add_by_hand([first, second](DspfNamePool& pool) {
                  return pool.add_pair(first.data(), first.size(), second.data(), second.size());
              }).stored_;
}

std::ostream& operator<<(std::ostream& out, const DspfName& name)
{
    return out << name.view();
}

void DspfNamePool::reserve(std::size_t bytes)
{
    if (static_cast<std::size_t>(end_ - next_) < bytes)
        new_block(std::min(bytes, largest_block_bytes));
}

void DspfNamePool::new_block(std::size_t need)
{
    const std::size_t doubled = last_block_ == 0 ? first_block_bytes : std::min(last_block_ * 2, largest_block_bytes);
    const std::size_t size = whole_huge_pages(std::max(need, doubled));
    blocks_.push_back(std::make_unique_for_overwrite<unsigned char[]>(size));
    next_ = blocks_.back().get();
    // Pages are touched only as names are added: room never used costs no
    // memory, and huge pages save most page faults of a large pool.
    ask_for_huge_pages_throughout(next_, size);
    end_ = next_ + size;
    last_block_ = size;
    capacity_ += size;
}

} // namespace TD::Lithoscan
