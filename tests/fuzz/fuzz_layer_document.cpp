// Fuzz target: the layer-assignment document from bytes. When it reads, its
// writing reads back to the same writing (tests/fuzz/round_trip.h).
#include <cstddef>
#include <cstdint>

#include "project/project_document.h"
#include "tests/fuzz/round_trip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace TD::Lithoscan;
    TD::fuzz::check_round_trip(
        data, size, [](std::istream& in) { return read_layer_document(in); },
        [](std::ostream& out, const LayerList& layers) { write_layer_document(out, layers); });
    return 0;
}
