// Writes the fuzz targets' starting inputs into the folder given as the one
// argument: our own small layouts, binary and ASCII, which between them use
// every record and element form the readers know, so that the fuzzers
// begin from inputs that reach deep into both grammars.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/fuzz/sample_layouts.h"

namespace {

bool save(const std::filesystem::path& folder, const std::string& name, const std::string& bytes)
{
    std::ofstream out(folder / name, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv)
{
    namespace samples = TD::test::samples;
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const bool ok = save(folder, "header_records.gds", samples::binary_header_records()) &&
                    save(folder, "elements.gds", samples::binary_elements()) &&
                    save(folder, "irregular.gds", samples::binary_irregular()) &&
                    save(folder, "every_form.gdsasc", samples::ascii_every_form()) &&
                    save(folder, "written.gdsasc", samples::ascii_written()) &&
                    save(folder, "written_crlf.gdsasc", samples::with_crlf(samples::ascii_written())) &&
                    save(folder, "boundaries.gdsasc", TD::test::ascii_boundary_library(8));
    if (!ok) {
        std::fprintf(stderr, "cannot write the seeds into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
