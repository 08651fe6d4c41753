#include "dspf/text_release.h"

#include <cstdint>

#include "util/huge_pages.h"

namespace TD::Lithoscan {

namespace {

// How much text passes between two releases, how much before the parse
// position always stays, and the alignment of the released ranges (a
// multiple of every page size).
constexpr std::size_t release_step = std::size_t{2} << 20;
constexpr std::size_t kept_margin = std::size_t{64} << 10;
constexpr std::uintptr_t release_alignment = std::uintptr_t{2} << 20;

} // namespace

DspfTextRelease::DspfTextRelease(char* first) : released_(first), next_(first + release_step + kept_margin) {}

void DspfTextRelease::release_before(const char* pos)
{
    const auto keep_from = reinterpret_cast<std::uintptr_t>(pos - kept_margin) & ~(release_alignment - 1);
    // The next release as soon as the margin has passed the next boundary:
    // at most one step more than the margin stays behind the parse.
    next_ = reinterpret_cast<const char*>(keep_from + release_step + kept_margin);
    const auto from = reinterpret_cast<std::uintptr_t>(released_);
    if (keep_from <= from)
        return;
    util::give_back_pages(released_, keep_from - from);
    released_ += keep_from - from;
}

} // namespace TD::Lithoscan
