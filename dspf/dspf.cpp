/*
 * Reads a DSPF file whole into one buffer and parses it with the file grammar, which gets a
 * release object spanning that buffer. A parse that stops short of the end keeps what it read and
 * records excerpts around the stop. Cells are then looked up by name without regard to ASCII
 * letter case.
 */
#include "dspf/dspf.h"

#include <algorithm>
#include <memory>
#include <string_view>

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
    std::unique_ptr<char[]> text;
    std::size_t size = 0;
    if (!path || !util::read_whole_file(path, text, size)) {
        error_from = unreadable_file;
        return;
    }
    // The release spans the whole buffer and is handed to the grammar.
    DspfTextRelease release(text.get(), text.get() + size);
    parse(text.get(), text.get() + size, &release);
}

void Dspf::parse(const char* first, const char* last, DspfTextRelease* release)
{
    // Editors that save UTF-8 may put a byte-order mark before "*|DSPF". It
    // is read past: it says nothing about the file, and an error excerpt
    // that began with it would show nothing of why.
    constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";
    if (static_cast<std::size_t>(last - first) >= byte_order_mark.size()
        && std::string_view(first, byte_order_mark.size()) == byte_order_mark)
        first += byte_order_mark.size();
    const util::Match<const char*> r = DspfFileRule(this, release).parse(first, last);
    // Success needs both a match and all text consumed; a rule that matched but stopped early
    // still yields excerpts.
    if (r.matched && r.stop == last)
        return;
    // Each excerpt is clamped to the bytes that exist: a stop 20 bytes into the text gives 20
    // bytes before, not 60.
    const std::size_t before = std::min<std::size_t>(static_cast<std::size_t>(r.stop - first), error_before_bytes);
    const std::size_t from = std::min<std::size_t>(static_cast<std::size_t>(last - r.stop), error_from_bytes);
    error_before.assign(r.stop - before, before);
    // Nothing left after the stop means the text ran out mid-parse.
    if (from == 0)
        error_from = unexpected_end;
    else
        error_from.assign(r.stop, from);
}

namespace {

unsigned char upper(unsigned char b)
{
    // Only a-z is folded, so UTF-8 bytes compare exactly.
    return b >= 'a' && b <= 'z' ? static_cast<unsigned char>(b - 'a' + 'A') : b;
}

bool equal_ignoring_case(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return upper(static_cast<unsigned char>(x)) == upper(static_cast<unsigned char>(y));
           });
}

} // namespace

const DspfCell* Dspf::find_cell(const std::string& name) const
{
    // A linear scan: with duplicate names the earliest cell wins.
    for (const DspfCell& cell : cells)
        if (equal_ignoring_case(cell.name, name))
            return &cell;
    return nullptr;
}

} // namespace TD::Lithoscan
