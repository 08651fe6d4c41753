/*
 * Runs VTK's Python legacy reader as a separate process on a written file and parses what it
 * reports. python_with_vtk probes candidate interpreters in turn. read_with_vtk writes the reader
 * script into a TempDir, runs it with the chosen interpreter on the file, and turns the four lines
 * the script writes into a VtkReadBack.
 */
#include "tests/support/vtk_reader.h"

#include <sstream>

#include "platform/process.h"
#include "tests/support/scripts.h"
#include "tests/support/test_paths.h"

namespace TD::test {

namespace {

// Takes the VTK file and a result path, and writes exactly four lines. These are: the error code
// with the point and cell counts; the cell types; the LAYERS cell scalars cut to int, or none; and
// every point as three integers truncated by int().
const char* const reader_script = R"(import sys
from vtkmodules.vtkIOLegacy import vtkUnstructuredGridReader
r = vtkUnstructuredGridReader()
r.SetFileName(sys.argv[1])
r.Update()
g = r.GetOutput()
s = g.GetCellData().GetArray("LAYERS")
with open(sys.argv[2], "w") as out:
    print(r.GetErrorCode(), g.GetNumberOfPoints(), g.GetNumberOfCells(), file=out)
    print(" ".join(str(g.GetCellType(i)) for i in range(g.GetNumberOfCells())), file=out)
    print(" ".join(str(int(s.GetValue(i))) for i in range(s.GetNumberOfTuples())) if s else "none", file=out)
    print(" ".join("%d %d %d" % tuple(int(v) for v in g.GetPoint(i)) for i in range(g.GetNumberOfPoints())), file=out)
)";

} // namespace

std::string python_with_vtk()
{
    // Debian's own Python first: the package installs the module for it.
    for (const char* python : {"/usr/bin/python3", "python3"}) {
        platform::Process p;
        // A bare name is looked up on PATH. An interpreter that cannot start is skipped, and one
        // that starts but lacks the module exits non-zero and is passed over.
        if (!p.start({python, "-c", "import vtkmodules.vtkIOLegacy"}))
            continue;
        p.wait();
        if (p.exit_code() == 0)
            return python;
    }
    // Empty when neither candidate could import the module; callers skip on it.
    return {};
}

std::optional<VtkReadBack> read_with_vtk(const std::string& python, const std::filesystem::path& file)
{
    // The folder, script and result file are removed when the function returns.
    TempDir dir;
    const auto script = dir.write("read.py", reader_script);
    const auto result = dir.file("result.txt");
    platform::Process p;
    if (!p.start({python, script.string(), file.string(), result.string()}))
        return std::nullopt;
    p.wait();
    const auto lines = read_lines(result);
    // Anything but exactly four lines, or a non-zero exit, means the script stopped part way.
    if (p.exit_code() != 0 || lines.size() != 4)
        return std::nullopt;
    VtkReadBack back;
    std::istringstream(lines[0]) >> back.error_code >> back.points >> back.cells;
    back.types = lines[1];
    back.layers = lines[2];
    back.coordinates = lines[3];
    return back;
}

} // namespace TD::test
