// Fuzz target: a DSPF document built from a file of the input's bytes, as
// the RC tab builds one. Every record name is read through (they live in
// their cells' name pools, after the text is gone), every cell is found
// again by its name, and the error excerpts keep their limits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "dspf/dspf.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using namespace TD::Lithoscan;

// Reads every byte of a name, so that a name past its pool shows.
std::size_t touch(std::string_view text)
{
    std::size_t sum = text.size();
    for (char c : text)
        sum += static_cast<unsigned char>(c);
    return sum;
}

std::size_t touch_cell(const DspfCell& cell)
{
    std::size_t sum = 0;
    for (const DspfNet& net : cell.nets) {
        sum += touch(net.name);
        for (const DspfPin& p : net.pins())
            sum += touch(p.name);
        for (const DspfInstPin& p : net.inst_pins())
            sum += touch(p.name);
        for (const DspfSPin& p : net.sub_nodes())
            sum += touch(p.name);
    }
    for (const DspfCap& c : cell.capacitors)
        sum += touch(c.name) + touch(c.node1) + touch(c.node2);
    for (const DspfRes& r : cell.resistors)
        sum += touch(r.name) + touch(r.node1) + touch(r.node2) + touch(r.annotation1()) + touch(r.annotation2());
    return sum;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const TD::fuzz::ScratchFile scratch("input.dspf");
    scratch.write({}, data, size);
    // The header is process-wide and outlives a document: each input starts
    // from the start-up values, so that a finding replays on its own.
    reset_dspf_header();
    const Dspf dspf(scratch.path().c_str());
    volatile std::size_t sum = 0;
    for (const DspfCell& cell : dspf.cells) {
        sum = sum + touch_cell(cell);
        if (!dspf.find_cell(std::string(cell.name.view())))
            std::abort();
    }
    if (dspf.error_before.size() > Dspf::error_before_bytes || dspf.error_from.size() > Dspf::error_from_bytes)
        std::abort();
    return 0;
}
