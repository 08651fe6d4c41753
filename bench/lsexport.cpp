// lsexport [--ascii] [--depth N] [--window x0,y0,x1,y1] [--clip] FILE CELL OUT
//
// Loads FILE and exports CELL to OUT through GdsExport as the Export tab
// does: every layer of the cell and the cells it places, rectangles,
// polygons and texts, binary GDSII unless --ascii. Without --window it is a
// whole-cell export: everything the cell holds, texts outside its shapes and
// on the edges of its box included (--clip then cuts nothing). The depth
// defaults to every level. Prints, tab-separated:
//   rects, polygons, texts   elements written
//   skipped_texts            texts an ASCII file cannot hold
//   bytes                    the size of OUT
//   seconds                  the wall time of the export
// Exit status: 0 on a complete export with nothing left out, 1 when the
// export failed (its "ERROR: " text goes to stderr), 2 on wrong arguments
// or an unreadable FILE or unknown CELL, 3 when the file is complete but
// texts were left out (the warning on stderr says how many and why).
// bench-links: ls_export
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/read_failure.h"
#include "export/gds_export.h"
#include "model/cellview.h"
#include "model/gds_file.h"
#include "platform/file_size_signal.h"

namespace {

using TD::Lithoscan::GdsExport;
using TD::Lithoscan::GdsFile;
using TD::Lithoscan::Rect;

int usage()
{
    std::fprintf(stderr, "usage: lsexport [--ascii] [--depth N] [--window x0,y0,x1,y1] [--clip] FILE CELL OUT\n");
    return 2;
}

// A whole decimal int; false on anything else.
bool parse_int(const std::string& text, long long low, long long high, long long& value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtoll(text.c_str(), &end, 10);
    return errno == 0 && *end == '\0' && value >= low && value <= high;
}

bool parse_window(const std::string& text, Rect& window)
{
    long long v[4];
    std::size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        const std::size_t comma = i < 3 ? text.find(',', start) : text.size();
        if (comma == std::string::npos)
            return false;
        if (!parse_int(text.substr(start, comma - start), INT_MIN, INT_MAX, v[i]))
            return false;
        start = comma + 1;
    }
    window = Rect(static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]), static_cast<int>(v[3]), true);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    TD::platform::ignore_file_size_signal();
    bool ascii = false, clip = false, has_window = false;
    unsigned depth = static_cast<unsigned>(-1);
    Rect window;
    const char* args[3] = {nullptr, nullptr, nullptr};
    int positional = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--ascii") {
            ascii = true;
        } else if (a == "--clip") {
            clip = true;
        } else if (a == "--depth" && i + 1 < argc) {
            long long d = 0;
            if (!parse_int(argv[++i], 0, UINT_MAX, d))
                return usage();
            depth = static_cast<unsigned>(d);
        } else if (a == "--window" && i + 1 < argc) {
            if (!parse_window(argv[++i], window))
                return usage();
            has_window = true;
        } else if (a.size() > 1 && a[0] == '-') {
            return usage();
        } else if (positional < 3) {
            args[positional++] = argv[i];
        } else {
            return usage();
        }
    }
    if (positional != 3)
        return usage();

    GdsFile file(args[0]);
    try {
        file.read();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "lsexport: %s: %s\n", args[0], e.what());
        return 2;
    }
    // A file the reader refused holds no cells worth naming: say why it
    // did not read.
    if (!file.read_ok) {
        std::fprintf(stderr, "lsexport: %s\n", TD::Lithoscan::read_failure(args[0], file).c_str());
        return 2;
    }
    const TD::Lithoscan::CellView* view = file.find_cell(args[1]);
    if (!view) {
        std::fprintf(stderr, "lsexport: %s: no cell \"%s\"\n", args[0], args[1]);
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    const std::string library = file.library_name.empty() ? "LIB" : file.library_name;
    const TD::Lithoscan::LayerSet layers = view->cell.layers(depth);
    const TD::Lithoscan::GdsExportOptions options{.binary = !ascii, .clip_to_rect = clip};
    const std::unique_ptr<GdsExport> exporter =
        has_window ? std::make_unique<GdsExport>(*view, args[2], args[1], library, window, layers, depth,
                                                 options)
                   : std::make_unique<GdsExport>(*view, args[2], args[1], library, TD::Lithoscan::WholeCell{},
                                                 layers, depth, options);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const auto& r = exporter->result();
    std::printf("rects\t%llu\n", static_cast<unsigned long long>(r.rect_elements));
    std::printf("polygons\t%llu\n", static_cast<unsigned long long>(r.polygon_elements));
    std::printf("texts\t%llu\n", static_cast<unsigned long long>(r.text_elements));
    std::printf("skipped_texts\t%llu\n", static_cast<unsigned long long>(r.skipped_texts));
    std::error_code error;
    const auto bytes = std::filesystem::file_size(args[2], error);
    std::printf("bytes\t%llu\n", error ? 0ULL : static_cast<unsigned long long>(bytes));
    std::printf("seconds\t%.3f\n", seconds);
    if (!r.warning.empty())
        std::fprintf(stderr, "lsexport: %s\n", r.warning.c_str());
    if (!r.ok()) {
        std::fprintf(stderr, "lsexport: %s\n", r.error.empty() ? "ERROR: the export failed." : r.error.c_str());
        return 1;
    }
    return r.left_out() ? 3 : 0;
}
