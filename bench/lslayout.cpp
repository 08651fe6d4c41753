// bench-links: ls_layout_window ls_render ls_project ls_platform_gui
// Opens a layout window on one cell of a layout file, as the project
// manager does, for looking at it (scripts/screenshot) and timing it.
//
//   lslayout FILE [--cell NAME] [--all] [--solid] [--detail] [--blink KEY]
//            [--band X0 Y0 X1 Y1] [--pan X Y] [--grid] [--size W H]
//            [--dspf FILE] [--hover X Y] [--first-picture] [--zoom-steps N]
//            [--acceleration N]
//
// Without --cell the top cell with the largest box is shown. --all
// flattens to the full depth; --blink ticks the blinking box of layer KEY;
// --band drags a zoom rectangle and --pan clicks in pan mode (pixels of
// the view), each one second after the window first drew. --dspf opens a
// parasitics file on the RC Extraction tab with every net and symbol kind
// shown; --hover then moves the mouse there for the tab's readout.
// --first-picture times the start: it prints the seconds from the start of
// the program to the end of loading, to the window being built and shown,
// and to the first picture on the view, then quits. --zoom-steps N zooms in
// N steps once the first picture is shown, then out N steps, each when the
// one before has settled, and prints the seconds from each click to the
// picture on the view (rendered, composed and painted), then quits.
// --acceleration sets the layers drawn per batch (the Preferences tab's
// acceleration, 2 to 50).
#include <QCheckBox>
#include <QEvent>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/read_failure.h"
#include "layout_window/layout_form.h"
#include "layout_window/render_plan.h"
#include "model/gds_file.h"
#include "platform/file_size_signal.h"
#include "platform/gui/application.h"
#include "project/project_params.h"
#include "render/drawing_threads.h"
#include "render/render_picture.h"

using namespace TD;
using namespace TD::Lithoscan;

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Watches the view for the first paint that shows a rendered picture (the
// render pass and the composition run in one draw tick, so a paint after a
// render shows its picture), prints the times and quits.
class FirstPictureClock : public QObject {
public:
    FirstPictureClock(TLayoutForm& window, Clock::time_point start, double loaded)
        : window_(window), start_(start), loaded_(loaded)
    {
        window.layoutBox()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const auto& picture = window_.cell1_bitmap;
        if (!done_ && watched == window_.layoutBox() && event->type() == QEvent::Paint && picture.get() &&
            picture->Width() > 0) {
            done_ = true;
            const double shown = seconds_since(start_);
            std::printf("first picture: %.3f s (%.3f s after loading)\n", shown, shown - loaded_);
            std::fflush(stdout);
            QTimer::singleShot(0, qApp, [] { QCoreApplication::quit(); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    TLayoutForm& window_;
    Clock::time_point start_;
    double loaded_;
    bool done_ = false;
};

// Times zoom steps by the window's own clock: once the first picture is
// on the view, clicks zoom in `steps` times, then out as often, each click
// when the one before has settled (its render pass drawn, composed and
// painted), and prints the seconds from each click to that paint, then
// quits.
class ZoomStepClock : public QObject {
public:
    ZoomStepClock(TLayoutForm& window, int steps) : window_(window), steps_(steps)
    {
        window.layoutBox()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const auto& picture = window_.cell1_bitmap;
        if (watched == window_.layoutBox() && event->type() == QEvent::Paint && picture.get() &&
            picture->Width() > 0 && !window_.render_needed && !window_.compose_needed) {
            if (done_ > 0) {
                std::printf("zoom %s settled: %.3f s\n", done_ <= steps_ ? "in" : "out", seconds_since(clicked_));
                std::fflush(stdout);
            }
            if (done_ == 2 * steps_) {
                window_.layoutBox()->removeEventFilter(this);
                QTimer::singleShot(0, qApp, [] { QCoreApplication::quit(); });
            } else {
                // After this paint, as a user's next click would come.
                QTimer::singleShot(0, this, [this] { click(); });
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void click()
    {
        ++done_;
        clicked_ = Clock::now();
        if (done_ <= steps_)
            window_.ZoomInBtnClick();
        else
            window_.ZoomOutBtnClick();
    }

    TLayoutForm& window_;
    int steps_;
    int done_ = 0;
    Clock::time_point clicked_;
};

} // namespace

int main(int argc, char** argv)
{
    TD::platform::ignore_file_size_signal();
    const Clock::time_point start = Clock::now();
    // Before the application: the usage needs no display.
    const std::string first = argc < 2 ? std::string() : argv[1];
    if (argc < 2 || first == "--help" || first == "-h") {
        std::fprintf(argc < 2 ? stderr : stdout,
                     "usage: lslayout FILE [--cell NAME] [--all] [--solid] [--detail] [--blink KEY] "
                     "[--band X0 Y0 X1 Y1] [--pan X Y] [--grid] [--size W H] [--dspf FILE] [--hover X Y] "
                     "[--first-picture] [--zoom-steps N] [--acceleration N]\n");
        return argc < 2 ? 2 : 0;
    }
    platform::TApplication app(argc, argv);
    keep_drawing_threads_ready();
    const std::string path = argv[1];
    std::string cell_name;
    bool all = false, solid = false, grid = false, detail = false, first_picture = false;
    int zoom_steps = 0;
    long blink = -1;
    std::vector<int> band, pan, hover;
    std::string dspf;
    int width = 1000, height = 900;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&] { return i + 1 < argc ? std::atoi(argv[++i]) : 0; };
        if (a == "--cell" && i + 1 < argc)
            cell_name = argv[++i];
        else if (a == "--all")
            all = true;
        else if (a == "--solid")
            solid = true;
        else if (a == "--detail")
            detail = true;
        else if (a == "--grid")
            grid = true;
        else if (a == "--first-picture")
            first_picture = true;
        else if (a == "--zoom-steps")
            zoom_steps = next();
        else if (a == "--acceleration")
            acceleration = clamp_acceleration(next());
        else if (a == "--blink")
            blink = next();
        else if (a == "--band")
            for (int k = 0; k < 4; ++k)
                band.push_back(next());
        else if (a == "--pan")
            for (int k = 0; k < 2; ++k)
                pan.push_back(next());
        else if (a == "--dspf" && i + 1 < argc)
            dspf = argv[++i];
        else if (a == "--hover")
            for (int k = 0; k < 2; ++k)
                hover.push_back(next());
        else if (a == "--size") {
            width = next();
            height = next();
        }
    }

    GdsFile file(path);
    try {
        file.read();
    } catch (...) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return 1;
    }
    if (!file.read_ok) {
        std::fprintf(stderr, "%s\n", read_failure(path, file).c_str());
        return 1;
    }
    const double loaded = seconds_since(start);
    const CellView* cell = cell_name.empty() ? largest_top_cell(file) : file.find_cell(cell_name);
    if (!cell) {
        if (cell_name.empty())
            std::fprintf(stderr, "%s has no cell\n", path.c_str());
        else
            std::fprintf(stderr, "%s has no cell named %s\n", path.c_str(), cell_name.c_str());
        return 1;
    }
    add_to_project(file);
    TLayoutForm* w = open_layout_window(nullptr, const_cast<CellView*>(cell), nullptr);
    w->setGeometry(0, 0, width, height);
    std::unique_ptr<FirstPictureClock> clock;
    std::unique_ptr<ZoomStepClock> zoom_clock;
    if (zoom_steps > 0)
        zoom_clock = std::make_unique<ZoomStepClock>(*w, zoom_steps);
    if (first_picture) {
        std::printf("loaded: %.3f s\nwindow shown: %.3f s\n", loaded, seconds_since(start));
        std::fflush(stdout);
        clock = std::make_unique<FirstPictureClock>(*w, start, loaded);
    }
    if (all)
        w->FlatAllBtnClick();
    if (solid)
        w->solidBtn()->click();
    if (detail)
        w->Preferences().drawDetailRB()->setChecked(true);
    if (grid)
        w->Preferences().showGridCB()->setChecked(true);
    for (auto& tile : w->Layers().layerStack())
        if (static_cast<long>(tile.layer_key) == blink)
            tile.blinking_box->setChecked(true);

    // The file goes to the tab the way the tab's open button hands it over;
    // no dialog is scripted, so the window's own buttons (the picture
    // export among them) ask the user as in the viewer.
    if (!dspf.empty()) {
        w->Rc().OpenDspfFile(dspf);
        for (QCheckBox* b : {w->Rc().showRsCB(), w->Rc().showGndCsCB(), w->Rc().showCouplingCB()})
            b->setChecked(true);
        w->Rc().NetsCheckAllSBClick();
        w->pageControl1()->setCurrentWidget(w->Rc().extractionSheet());
    }

    QTimer::singleShot(1500, w, [w, band, pan, hover] {
        if (band.size() == 4) {
            w->LayoutBoxMouseDown(platform::mbLeft, 0, band[0], band[1]);
            w->LayoutBoxMouseMove(0, (band[0] + band[2]) / 2, (band[1] + band[3]) / 2);
            w->LayoutBoxMouseMove(0, band[2], band[3]);
            w->LayoutBoxMouseUp(platform::mbLeft, 0, band[2], band[3]);
        }
        if (pan.size() == 2) {
            w->panBtn()->click();
            w->LayoutBoxMouseDown(platform::mbLeft, 0, pan[0], pan[1]);
            w->LayoutBoxMouseUp(platform::mbLeft, 0, pan[0], pan[1]);
        }
        if (hover.size() == 2)
            w->LayoutBoxMouseMove(0, hover[0], hover[1]);
    });
    return app.exec();
}
