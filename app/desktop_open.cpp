/*
 * Starts the desktop's opener on a file and turns its failures into lines naming the file. A
 * failed start is reported at once. Otherwise a timer owned by the caller polls the process every
 * 100 ms. The first poll that finds it ended shows a message for a non-zero status. After 100
 * ticks without an end, the process is detached instead. The timer's handler holds shared pointers
 * to the process and the tick count, which keeps both alive across ticks after open_on_desktop
 * returns.
 */
#include "app/desktop_open.h"

#include <QTimer>
#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/gui/application.h"
#include "platform/message_box.h"
#include "platform/process.h"

namespace TD::Lithoscan {

namespace {

// How long the opener is watched: it ends at once when it finds nothing
// to open the file with; when it waits for the program it started, its
// end tells nothing more.
constexpr int watch_interval_ms = 100;
// 100 ticks of 100 ms each is ten seconds of watching.
constexpr int watch_ticks = 100;

} // namespace

std::string desktop_start_failure(const std::string& path, int error)
{
    const std::string head = "Cannot open " + path + ": ";
    // ENOENT from the start means the opener's program file was not found.
    if (error == ENOENT)
        return head + "the desktop's opener xdg-open is not installed (Debian package xdg-utils)";
    return head + "the desktop's opener xdg-open could not be started (" + std::strerror(error) + ")";
}

std::string desktop_open_failure(const std::string& path, int exit_status)
{
    const std::string head = "Cannot open " + path + ": ";
    switch (exit_status) {
    case 2: return head + "xdg-open did not find the file";
    case 3: return head + "the desktop has no program for this kind of file (xdg-open found none)";
    case 4: return head + "the program the desktop chose for it failed (xdg-open)";
    default:
        // Statuses below 0 are read as an end by signal. Any other status not listed, such as 1,
        // gives "ended with status 1".
        return exit_status < 0 ? head + "xdg-open was stopped by a signal"
                               : head + "xdg-open ended with status " + std::to_string(exit_status);
    }
}

void open_on_desktop(QObject* owner, const std::string& path)
{
    // The process is shared so the timer's handler can keep using it after this function returns.
    auto opener = std::make_shared<platform::Process>();
    if (!platform::shell_open(path, *opener)) {
        platform::ShowMessage(desktop_start_failure(path, opener->error()));
        return;
    }
    auto* timer = new QTimer(owner);
    timer->setInterval(watch_interval_ms);
    // A shared count so each call of the handler sees the ticks already counted.
    auto ticks = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, timer, platform::guarded([timer, opener, ticks, path] {
        if (opener->poll()) {
            timer->stop();
            // deleteLater rather than delete, because this code runs inside the timer's own
            // signal.
            timer->deleteLater();
            if (opener->exit_code() != 0)
                platform::ShowMessage(desktop_open_failure(path, opener->exit_code()));
        } else if (++*ticks >= watch_ticks) {
            timer->stop();
            timer->deleteLater();
            // An opener still running after ten seconds is left running without being watched.
            opener->detach();
        }
    }));
    timer->start();
}

} // namespace TD::Lithoscan
