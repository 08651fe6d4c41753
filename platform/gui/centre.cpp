/*
 * Remembers the main window in a QPointer and moves windows so their centre lands on its frame, or
 * on the primary screen's available area.
 */
#include "platform/gui/centre.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>

namespace TD::platform {

namespace {
QPointer<QWidget>& main_window_slot()
{
    // QPointer goes null when the widget is destroyed, so main_window() returns null rather than a
    // dead window.
    static QPointer<QWidget> window;
    return window;
}
} // namespace

void set_main_window(QWidget* window)
{
    main_window_slot() = window;
}

QWidget* main_window()
{
    return main_window_slot().data();
}

void centre_on_main_window(QWidget& window)
{
    QRect area;
    // The main window itself is centred on the screen, not on itself.
    if (QWidget* main = main_window(); main && main != &window)
        area = main->frameGeometry();
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    else
        return;
    window.move(area.center() - window.rect().center());
}

} // namespace TD::platform
