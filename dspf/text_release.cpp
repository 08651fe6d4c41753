#include "dspf/text_release.h"

#include <cstdint>

#include "util/huge_pages.h"

namespace TD::Lithoscan {

namespace {

// How much text passes between two releases and the alignment of the
// released ranges (a multiple of every page size): whole 2 MB pages, which
// the text asked to be huge ones (giving back part of one splits it, which
// costs more than parsing it), and in the tail, the text's last whole 2 MB
// page and what follows it, a quarter megabyte: the records are nearly all
// made when the parse gets there, so what is still held of the text then
// adds to the load's peak (up to 2 MB more when the text ends just past a
// 2 MB boundary). And how much before the parse position always stays.
constexpr std::size_t release_step = std::size_t{2} << 20;
constexpr std::uintptr_t release_alignment = std::uintptr_t{2} << 20;
constexpr std::size_t tail_release_step = std::size_t{256} << 10;
constexpr std::uintptr_t tail_release_alignment = std::uintptr_t{64} << 10;
constexpr std::size_t kept_margin = std::size_t{64} << 10;

} // namespace

DspfTextRelease::DspfTextRelease(char* first, const char* last)
    : released_(first),
      next_(first + release_step + kept_margin),
      in_tail_((reinterpret_cast<std::uintptr_t>(last) & ~(release_alignment - 1)) - release_alignment)
{
}

void DspfTextRelease::release_before(const char* pos)
{
    const auto keep_before = reinterpret_cast<std::uintptr_t>(pos - kept_margin);
    auto keep_from = keep_before & ~(release_alignment - 1);
    std::size_t step = release_step;
    if (keep_from >= in_tail_) {
        keep_from = keep_before & ~(tail_release_alignment - 1);
        step = tail_release_step;
    }
    // The next release as soon as the margin has passed the next boundary:
    // at most one step more than the margin stays behind the parse.
    next_ = reinterpret_cast<const char*>(keep_from + step + kept_margin);
    const auto from = reinterpret_cast<std::uintptr_t>(released_);
    if (keep_from <= from)
        return;
    util::give_back_pages(released_, keep_from - from);
    released_ += keep_from - from;
}

} // namespace TD::Lithoscan
