#include "app/program.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/about_dialog.h"
#include "app/layer_dialog.h"
#include "app/log_form.h"
#include "app/main_form.h"
#include "app/program_title.h"
#include "app/project_frame.h"
#include "layout_window/print_dialog_form.h"
#include "platform/file_size_signal.h"
#include "platform/gui/application.h"
#include "platform/gui/centre.h"
#include "rc_extraction/ext_parameters.h"
#include "render/drawing_threads.h"
#include "util/recent_files.h"

namespace TD::Lithoscan {

TMainForm* MainForm = nullptr;
TLayerDialog* LayerDialog = nullptr;

namespace {

bool set(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}

// The local X server of a display name ":N", ":N.S" or "unix:N" listens on
// /tmp/.X11-unix/XN; other names (remote displays) are not checked here.
bool local_x_server_missing(const std::string& display)
{
    std::size_t colon = display.find(':');
    if (colon == std::string::npos || (colon != 0 && display.compare(0, colon, "unix") != 0))
        return false;
    const std::string number = display.substr(colon + 1, display.find('.', colon) - colon - 1);
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos)
        return false;
    std::error_code error;
    return !std::filesystem::exists("/tmp/.X11-unix/X" + number, error);
}

// Destroys the start-up windows, last made first; the main window last, so
// that its project manager closes the layout windows before the project's
// layouts go with the program.
void destroy_windows()
{
    delete LogForm;
    LogForm = nullptr;
    delete ExtForm;
    ExtForm = nullptr;
    delete PrintDialogForm;
    PrintDialogForm = nullptr;
    delete LayerDialog;
    LayerDialog = nullptr;
    delete MainForm;
    MainForm = nullptr;
}

} // namespace

const char* missing_display_reason()
{
    if (set("QT_QPA_PLATFORM") || set("WAYLAND_DISPLAY"))
        return "";
    if (!set("DISPLAY"))
        return "no display: set DISPLAY (or run under Xvfb) to show the viewer";
    if (local_x_server_missing(std::getenv("DISPLAY")))
        return "no display: no X server answers on DISPLAY";
    return "";
}

int run_program(int argc, char** argv, const std::function<void(TMainForm&)>& after_show)
{
    platform::ignore_file_size_signal();
    if (const char* reason = missing_display_reason(); *reason) {
        std::fprintf(stderr, "lithoscan: %s\n", reason);
        return 1;
    }
    platform::TApplication application(argc, argv);
    keep_drawing_threads_ready();
    try {
        application.SetTitle(program_title);
        application.setApplicationName(program_title);
        // What an installer would have made: the key of the recent list.
        util::ensure_program_key(program_title);
        register_program_pictures();

        MainForm = new TMainForm;
        platform::set_main_window(MainForm);
        LayerDialog = new TLayerDialog(MainForm);
        PrintDialogForm = new TPrintDialogForm(MainForm);
        ExtForm = new TExtForm(MainForm);
        LogForm = new TLogForm(MainForm);
        MainForm->ProjectFrame1->ShowLogWindow = [] { LogForm->show(); };
        MainForm->ProjectFrame1->SetLogText = [](const std::string& text) {
            LogForm->LogMemo->setPlainText(QString::fromStdString(text));
        };
        MainForm->ProjectFrame1->DrawGrid1->LayerDialog = LayerDialog;
        if (argc > 1)
            MainForm->StartArgument = argv[1];

        // Layout windows are windows of their own: the program ends when the
        // main window closes, not when the last window does.
        application.setQuitOnLastWindowClosed(false);
        MainForm->OnClosed = [&application] { application.quit(); };
        MainForm->show();
        if (after_show)
            after_show(*MainForm);
        application.exec();
    } catch (...) {
        platform::show_exception_box();
    }
    destroy_windows();
    return 0;
}

} // namespace TD::Lithoscan
