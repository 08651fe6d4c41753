#include "dspf/dspf.h"

#include <algorithm>
#include <cstring>

#include "dspf/file_rule.h"
#include "util/file_helpers.h"

namespace TD::Lithoscan {

DspfHeader dspf_header;

void reset_dspf_header()
{
    dspf_header = DspfHeader{};
}

Dspf::Dspf(const char* path)
{
    if (!path || !util::read_whole_file(path, text_, text_size_)) {
        error_from = unreadable_file;
        return;
    }
    parse_own_text();
}

void Dspf::parse_text(const char* first, const char* last)
{
    text_size_ = static_cast<std::size_t>(last - first);
    text_ = std::make_unique_for_overwrite<char[]>(text_size_);
    if (text_size_ != 0)
        std::memcpy(text_.get(), first, text_size_);
    parse_own_text();
}

void Dspf::parse_own_text()
{
    const char* first = text_.get();
    const char* last = first + text_size_;
    const util::Match<const char*> r = DspfFileRule(this).parse(first, last);
    if (r.matched && r.stop == last)
        return;
    const std::size_t before = std::min<std::size_t>(static_cast<std::size_t>(r.stop - first), error_before_bytes);
    const std::size_t from = std::min<std::size_t>(static_cast<std::size_t>(last - r.stop), error_from_bytes);
    error_before.assign(r.stop - before, before);
    if (from == 0)
        error_from = unexpected_end;
    else
        error_from.assign(r.stop, from);
}

namespace {

unsigned char upper(unsigned char b)
{
    return b >= 'a' && b <= 'z' ? static_cast<unsigned char>(b - 'a' + 'A') : b;
}

bool equal_ignoring_case(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return upper(static_cast<unsigned char>(x)) == upper(static_cast<unsigned char>(y));
           });
}

} // namespace

const DspfCell* Dspf::find_cell(const std::string& name) const
{
    for (const DspfCell& cell : cells)
        if (equal_ignoring_case(cell.name, name))
            return &cell;
    return nullptr;
}

} // namespace TD::Lithoscan
