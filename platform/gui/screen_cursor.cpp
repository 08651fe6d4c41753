/*
 * Tracks the application cursor in one GUI-thread variable and mirrors it onto Qt's override
 * cursor; calls off the GUI thread, or with no GUI application, change nothing and read crDefault.
 */
#include "platform/gui/screen_cursor.h"

#include <QCursor>
#include <QGuiApplication>
#include <QThread>

namespace TD::platform {

namespace {

// Only touched on the GUI thread.
TCursor current = crDefault;

bool on_gui_thread()
{
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    return app && QThread::currentThread() == app->thread();
}

Qt::CursorShape shape_of(TCursor cursor)
{
    switch (cursor) {
    case crHourGlass: return Qt::WaitCursor;
    default: return Qt::ArrowCursor;
    }
}

} // namespace

TCursor screen_cursor()
{
    return on_gui_thread() ? current : crDefault;
}

void set_screen_cursor(TCursor cursor)
{
    if (!on_gui_thread() || cursor == current)
        return;
    // At most one override is pushed from here: leaving crDefault pushes it, returning to
    // crDefault pops it, and any other change replaces it in place.
    if (current == crDefault)
        QGuiApplication::setOverrideCursor(QCursor(shape_of(cursor)));
    else if (cursor == crDefault)
        QGuiApplication::restoreOverrideCursor();
    else
        QGuiApplication::changeOverrideCursor(QCursor(shape_of(cursor)));
    current = cursor;
}

} // namespace TD::platform
