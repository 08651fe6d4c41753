// Writes the fuzz targets' starting inputs into subfolders of the folder
// given as the first argument: layouts/ our own small layouts, binary and
// ASCII, which between them use every record and element form the readers
// know; dspf/ a parasitics file with every line form; project/ and layers/
// a project and a layer-assignment document written by our own writers, with
// every element and escaped characters. So the fuzzers begin from inputs
// that reach deep into each grammar. An optional second argument names real
// data folder (with gds/ and ascii/) whose first files become the project's
// files, so that their kinds are decided from real files.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/file_size_signal.h"
#include "project/project_document.h"
#include "tests/fuzz/sample_layouts.h"

namespace {

bool save(const std::filesystem::path& folder, const std::string& name, const std::string& bytes)
{
    std::ofstream out(folder / name, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close(); // what is still buffered may fail to write too
    return static_cast<bool>(out);
}

// Every header line, a ".GLOBAL" line, two subcircuits with pins, instance
// pins and sub-nodes with and without positions, capacitors and resistors
// with scale suffixes and annotations, comment, device and CR LF lines.
constexpr char dspf_sample[] = "*\n*|DSPF 1.3\n*|DATE \"Sat Dec 12 2026\"\n*|VENDOR \"Vendor\"\n"
                               "*|PROGRAM \"extractor\"\n*|VERSION \"2.1\"\n*|DESIGN \"top\"\n*|DIVIDER /\n"
                               "*|DELIMITER :\n*|DeviceFingerDelim \"~\"\n*|BUSBIT []\n** comment\n"
                               ".GLOBAL vdd vss\n\n.SUBCKT inv_x1 a y vdd vss\n*|GROUND_NET vss\n"
                               "*|NET a 0.5PF\n*|P (a I 0.2PF 10.5 20)\n*|I (M1:G M1 G I 0.5fF 3 4)\n"
                               "*|S (a:1 5 6)\n*|P (a I 0.2)\n\r\n*|NET y 1.5e-15\n*|I (X1/M2~3:D X1/M2 D O 1aF 7 8)\n"
                               "C1 a:1 y 2f\nC2 a vss 3FF\nR1 a a:1 12.5 $_#1#2 $SN=in\nR2 y vss 4kO $X=1\n"
                               "R3 a:1 M1:G 5m\nMM1 y a vss vss nch L=3e-08\nxX1 a y inv\n.ENDS\n"
                               ".subckt buf a\n*|GROUND_NET 0\n*|NET a 1\nC3 a 0 4M\n.ENDS\n.END\n";

// The first regular file of `folder` by name, or `fallback`.
std::filesystem::path first_file(const std::filesystem::path& folder, const std::filesystem::path& fallback)
{
    std::error_code ec;
    std::filesystem::path first;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file() && (first.empty() || entry.path() < first))
            first = entry.path();
    return first.empty() ? fallback : first;
}

// A layout of each kind for the project's files (real ones when a data
// folder is given, else samples just written) and a name that is no file.
TD::Lithoscan::ProjectParams sample_project(const std::filesystem::path& data, const std::filesystem::path& layouts)
{
    using namespace TD::Lithoscan;
    ProjectParams project(ProjectParams::current_version);
    project.memo = "notes <b> & \"quotes\" 'apostrophes'\nsecond line\tand a tab";
    project.temporary_dir = "/tmp/lithoscan thumbnails";
    FileParams binary(first_file(data / "gds", layouts / "elements.gds").string());
    binary.layers = {LayerParams(1, "metal1"), LayerParams(2, "", 0x00FF00u, 100u, -0.5, 1.25),
                     LayerParams(70000, "via & <cut>", 0xFFFFFFFFu, 3u, 1e-300, 1e300)};
    CellParams cell("top");
    cell.MaxPolySelect = -7;
    cell.ShowInstName = true;
    cell.ShowTexts = true;
    cell.TextFont = FontSet(0x800000u, 0, -12, "DejaVu Sans Mono");
    cell.tags = {CellParams::Tag("origin", {0, 0}), CellParams::Tag("far \"corner\"", {-2147483647 - 1, 2147483647})};
    binary.cells = {cell, CellParams("")};
    FileParams ascii(first_file(data / "ascii", layouts / "written.gdsasc").string());
    ascii.layers = {LayerParams(0, "poly")};
    project.files = {binary, ascii, FileParams("no such file.gds")};
    return project;
}

bool save_documents(const std::filesystem::path& folder, const std::filesystem::path& data,
                    const std::filesystem::path& layouts)
{
    using namespace TD::Lithoscan;
    ProjectParams project = sample_project(data, layouts);
    std::ostringstream project_text;
    write_project(project_text, project);
    std::ostringstream layer_text;
    write_layer_document(layer_text, project.files.front().layers);
    std::ostringstream empty_project;
    ProjectParams empty(ProjectParams::current_version);
    write_project(empty_project, empty);
    return save(folder / "project", "sample.lsproject", project_text.str()) &&
           save(folder / "project", "empty.lsproject", empty_project.str()) &&
           save(folder / "layers", "sample.lslayers", layer_text.str());
}

} // namespace

int main(int argc, char** argv)
{
    TD::platform::ignore_file_size_signal();
    namespace samples = TD::test::samples;
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s FOLDER [DATA_FOLDER]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const std::filesystem::path layouts = folder / "layouts";
    std::error_code ec;
    for (const char* sub : {"layouts", "dspf", "project", "layers"})
        std::filesystem::create_directories(folder / sub, ec);
    const bool ok = save(layouts, "header_records.gds", samples::binary_header_records()) &&
                    save(layouts, "elements.gds", samples::binary_elements()) &&
                    save(layouts, "irregular.gds", samples::binary_irregular()) &&
                    save(layouts, "far_chain.gds", samples::binary_far_chain()) &&
                    save(layouts, "every_form.gdsasc", samples::ascii_every_form()) &&
                    save(layouts, "written.gdsasc", samples::ascii_written()) &&
                    save(layouts, "written_crlf.gdsasc", samples::with_crlf(samples::ascii_written())) &&
                    save(layouts, "boundaries.gdsasc", TD::test::ascii_boundary_library(8)) &&
                    save(folder / "dspf", "sample.dspf", dspf_sample) &&
                    save(folder / "dspf", "sample_crlf.dspf", samples::with_crlf(dspf_sample)) &&
                    save_documents(folder, argc == 3 ? std::filesystem::path(argv[2]) : std::filesystem::path(),
                                   layouts);
    if (!ok) {
        std::fprintf(stderr, "cannot write the seeds into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
