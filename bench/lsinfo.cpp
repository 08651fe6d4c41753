// lsinfo [--time] [--layers] FILE: loads FILE with GdsFile::read and prints
// a tab-separated summary, one fact per line, in this order:
//   kind       binary, ascii or unknown (by content)
//   read_ok    1 or 0
//   version, library, units (both values, %.17g), cells (count)
//   cell       per cell in name order: name, own rectangles, own polygons,
//              own texts, plain placements, transformed placements,
//              bounding box x0 y0 x1 y1, depth
//   layer      with --layers, per cell and layer key: cell name, key,
//              rectangles, polygons, texts
//   warnings   the warning codes, comma-separated
//   log_lines  the number of log lines
//   seconds    with --time, the wall time of the read
// Exit status: 0 when read_ok, 1 otherwise, 2 when FILE cannot be opened
// (or the arguments are wrong).
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "gds_ascii/file_kind.h"
#include "model/cellview.h"
#include "model/gds_file.h"
#include "platform/file_size_signal.h"
#include "util/text_error.h"

namespace {

using TD::Lithoscan::Cell;
using TD::Lithoscan::GdsFile;
using TD::Lithoscan::Layer;

int usage()
{
    std::fprintf(stderr, "usage: lsinfo [--time] [--layers] FILE\n");
    return 2;
}

const char* kind_of(const std::string& path)
{
    if (TD::Lithoscan::is_binary_gds(path))
        return "binary";
    if (TD::Lithoscan::is_ascii_gds(path))
        return "ascii";
    return "unknown";
}

std::size_t text_count(const Cell& cell)
{
    std::size_t n = 0;
    for (const auto& [key, layer] : cell.layer_map)
        n += layer.text_count();
    return n;
}

std::size_t line_count(const std::string& text)
{
    std::size_t n = 0;
    for (char c : text)
        n += c == '\n';
    if (!text.empty() && text.back() != '\n')
        ++n;
    return n;
}

void print_summary(const GdsFile& file, bool layers)
{
    std::printf("read_ok\t%d\n", file.read_ok ? 1 : 0);
    std::printf("version\t%d\n", file.version);
    std::printf("library\t%s\n", file.library_name.c_str());
    std::printf("units\t%.17g\t%.17g\n", file.db_in_user_units, file.db_in_meters);
    std::printf("cells\t%zu\n", file.cells.size());
    for (const auto& [name, view] : file.cells) {
        const Cell& cell = view->cell;
        const auto& box = cell.box();
        std::printf("cell\t%s\t%llu\t%llu\t%zu\t%zu\t%zu\t%d\t%d\t%d\t%d\t%u\n", name.c_str(),
                    static_cast<unsigned long long>(cell.rect_count()),
                    static_cast<unsigned long long>(cell.polygon_count()), text_count(cell), cell.instances.size(),
                    cell.transformed_instances.size(), box.x0, box.y0, box.x1, box.y1, cell.depth());
    }
    if (layers)
        for (const auto& [name, view] : file.cells)
            for (const auto& [key, layer] : view->cell.layer_map)
                std::printf("layer\t%s\t%u\t%zu\t%zu\t%zu\n", name.c_str(), key, layer.rect_count(),
                            layer.polygon_count(), layer.text_count());
    std::string codes;
    for (unsigned code : file.warnings)
        codes += (codes.empty() ? "" : ",") + std::to_string(code);
    std::printf("warnings\t%s\n", codes.c_str());
    std::printf("log_lines\t%zu\n", line_count(file.log.str()));
}

} // namespace

int main(int argc, char** argv)
{
    TD::platform::ignore_file_size_signal();
    bool time = false, layers = false;
    const char* path = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--time") == 0)
            time = true;
        else if (std::strcmp(argv[i], "--layers") == 0)
            layers = true;
        else if (argv[i][0] == '-' || path)
            return usage();
        else
            path = argv[i];
    }
    if (!path)
        return usage();

    GdsFile file(path);
    const auto start = std::chrono::steady_clock::now();
    try {
        file.read();
    } catch (const TD::util::FileError& e) {
        std::fprintf(stderr, "lsinfo: %s: %s\n", path, e.what());
        return std::strcmp(e.what(), "Can't open file") == 0 ? 2 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "lsinfo: %s: %s\n", path, e.what());
        return 1;
    }
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;

    std::printf("kind\t%s\n", kind_of(path));
    print_summary(file, layers);
    if (time)
        std::printf("seconds\t%.6f\n", seconds.count());
    return file.read_ok ? 0 : 1;
}
