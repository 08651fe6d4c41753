// Fuzz target: the project document from bytes. When it reads, its writing
// reads back to the same writing (tests/fuzz/round_trip.h). The kind of each
// file is decided from the file its name gives, as on a real open; a name
// that is no readable file is just "other".
#include <cstddef>
#include <cstdint>

#include "project/project_document.h"
#include "tests/fuzz/round_trip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace TD::Lithoscan;
    TD::fuzz::check_round_trip(
        data, size,
        [](std::istream& in) {
            ProjectParams project("");
            read_project(in, project);
            return project;
        },
        [](std::ostream& out, ProjectParams project) { write_project(out, project); });
    return 0;
}
