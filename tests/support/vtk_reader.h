#pragma once
// What VTK's own legacy reader (Debian's python3-vtk9) makes of a written
// VTK file, for tests that check the writer's output against it. Tests skip
// when `python_with_vtk` finds no such reader.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace TD::test {

struct VtkReadBack {
    int error_code = -1;  // the reader's own, 0 when it read the file
    std::size_t points = 0;
    std::size_t cells = 0;
    std::string types;       // the cell types, joined by blanks
    std::string layers;      // the LAYERS scalars as read, joined by blanks ("none" without them)
    std::string coordinates; // "x y z" of every point, joined by blanks
};

// A Python that can import VTK's legacy reader; "" when there is none.
std::string python_with_vtk();

// Reads `file` with that Python; nothing when the reader did not run to
// its end.
std::optional<VtkReadBack> read_with_vtk(const std::string& python, const std::filesystem::path& file);

} // namespace TD::test
