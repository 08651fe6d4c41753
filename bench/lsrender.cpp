// bench-links: ls_render ls_project ls_util_gui ls_platform_gui
// lsrender [--time] [--size WxH] [--depth N] [--passes auto|one]
//          [--fill pattern|solid|outline] [--prefer window|speed|detail]
//          [--batch N] [--window x0,y0,x1,y1] FILE [CELL] OUT.png
//
// Loads FILE, fits CELL (default: the top cell with the largest box) into a
// picture of WxH pixels (default 1600x1000) as the layout window's first
// view does, draws every layer of the cell down to depth N (default: all
// levels) with draw_layers and the default layer colours and styles, ANDs
// the layer bitmaps onto white and writes OUT.png. --passes one (default)
// draws one level-of-detail pass per batch of layers; auto draws the
// window's auto mode. --prefer sets the drawing preference: window (default)
// as a layout window starts on the cell (detail below 2,000,000 flattened
// shapes, else speed), or speed or detail. --batch sets the layers per
// draw_layers call (default 10, the window's acceleration). --window fits
// the layout rectangle (x0, y0)-(x1, y1), in database units, into the
// picture instead of the cell's box, as a zoom to that rectangle does, so
// that zoomed-in views can be drawn and timed. --time prints "seconds<TAB>s" of the drawing alone
// (loading and writing excluded) on its own line, then "cell<TAB>NAME<TAB>x0
// y0 x1 y1" (tab-separated) with the drawn cell's name and box.
// Exit status: 0 on success, 1 when the file did not load or the picture
// could not be written, 2 for wrong arguments or a missing cell.
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "project/project_params.h"
#include "model/gds_file.h"
#include "render/draw_settings.h"
#include "render/drawing_threads.h"
#include "render/render_picture.h"
#include "util/exception_message.h"
#include "platform/file_size_signal.h"

namespace {

int usage()
{
    std::fprintf(stderr,
                 "usage: lsrender [--time] [--size WxH] [--depth N] [--passes auto|one] "
                 "[--fill pattern|solid|outline] [--prefer window|speed|detail] [--batch N] [--window x0,y0,x1,y1] FILE [CELL] OUT.png\n");
    return 2;
}

bool parse_size(const char* text, int& w, int& h)
{
    char x = 0;
    char rest = 0;
    return std::sscanf(text, "%d%c%d%c", &w, &x, &h, &rest) == 3 && (x == 'x' || x == 'X') && w > 0 && h > 0 &&
           w <= 20000 && h <= 20000;
}

// Four integers "x0,y0,x1,y1" with x0 < x1 and y0 < y1.
bool parse_window(const char* text, std::optional<TD::util::Rect<int>>& window)
{
    long long v[4];
    char rest = 0;
    if (std::sscanf(text, "%lld,%lld,%lld,%lld%c", &v[0], &v[1], &v[2], &v[3], &rest) != 4)
        return false;
    for (long long c : v)
        if (c < std::numeric_limits<int>::min() || c > std::numeric_limits<int>::max())
            return false;
    if (v[0] >= v[2] || v[1] >= v[3])
        return false;
    window = TD::util::Rect<int>(static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]), static_cast<int>(v[3]));
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    TD::platform::ignore_file_size_signal();
    using namespace TD::Lithoscan;
    // Every pass makes and frees one window-size bitmap per layer: keep
    // those blocks in the heap instead of mapping fresh zeroed pages from
    // the system each time.
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    // One heap for every thread: the drawing's threads start within the
    // drawing, and each would otherwise make a heap of its own on fresh
    // pages (a first touch costs many times the write on a virtual
    // machine), while the heap the loading used has room to spare.
    mallopt(M_ARENA_MAX, 1);
    keep_drawing_threads_ready();
    PictureOptions options;
    bool timed = false;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool has_value = i + 1 < argc;
        if (a == "--time") {
            timed = true;
        } else if (a == "--size" && has_value) {
            if (!parse_size(argv[++i], options.width, options.height))
                return usage();
        } else if (a == "--depth" && has_value) {
            char* end = nullptr;
            const unsigned long d = std::strtoul(argv[++i], &end, 10);
            if (!end || *end)
                return usage();
            options.depth = static_cast<unsigned>(d);
        } else if (a == "--passes" && has_value) {
            const std::string v = argv[++i];
            if (v != "auto" && v != "one")
                return usage();
            options.auto_mode = v == "auto";
        } else if (a == "--fill" && has_value) {
            const std::string v = argv[++i];
            if (v == "pattern")
                options.fill_mode = FillMode::pattern;
            else if (v == "solid")
                options.fill_mode = FillMode::solid;
            else if (v == "outline")
                options.fill_mode = FillMode::outlines;
            else
                return usage();
        } else if (a == "--batch" && has_value) {
            char* end = nullptr;
            const unsigned long b = std::strtoul(argv[++i], &end, 10);
            if (!end || *end || b == 0)
                return usage();
            options.batch = b;
        } else if (a == "--window" && has_value) {
            if (!parse_window(argv[++i], options.window))
                return usage();
        } else if (a == "--prefer" && has_value) {
            const std::string v = argv[++i];
            if (v == "window")
                options.preference = PictureOptions::Preference::window_start;
            else if (v == "speed")
                options.preference = PictureOptions::Preference::speed;
            else if (v == "detail")
                options.preference = PictureOptions::Preference::detail;
            else
                return usage();
        } else if (a.size() > 1 && a[0] == '-') {
            return usage();
        } else {
            positional.push_back(a);
        }
    }
    if (positional.size() < 2 || positional.size() > 3)
        return usage();
    const std::string& path = positional.front();
    const std::string& out = positional.back();

    GdsFile file(path);
    try {
        file.read();
    } catch (...) {
        std::string why;
        std::fprintf(stderr, "lsrender: %s: %s\n", path.c_str(), TD::util::append_exception_message(why).c_str());
        return 1;
    }
    CellView* cell = nullptr;
    if (positional.size() == 3) {
        cell = file.find_cell(positional[1]);
        if (!cell) {
            std::fprintf(stderr, "lsrender: no cell %s in %s\n", positional[1].c_str(), path.c_str());
            return 2;
        }
    } else {
        cell = largest_top_cell(file);
        if (!cell) {
            std::fprintf(stderr, "lsrender: %s holds no cell\n", path.c_str());
            return 1;
        }
    }
    // The file's layers with their default settings.
    ProjectParams project(ProjectParams::current_version);
    add_to_project(project, file);
    ScopedDrawSettings settings(project_draw_settings(project));

    const auto start = std::chrono::steady_clock::now();
    const QImage picture = render_picture(*cell, options);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (timed) {
        std::printf("seconds\t%.6f\n", seconds);
        const Rect box = cell->cell.box();
        std::printf("cell\t%s\t%d\t%d\t%d\t%d\n", cell->cell.name.c_str(), box.x0, box.y0, box.x1, box.y1);
    }
    if (!picture.save(QString::fromStdString(out), "PNG")) {
        std::fprintf(stderr, "lsrender: cannot write %s\n", out.c_str());
        return 1;
    }
    return file.read_ok ? 0 : 1;
}
