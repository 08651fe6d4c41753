/*
 * Returns the running QApplication when one exists, and otherwise builds one static application on
 * the offscreen platform, unless QT_QPA_PLATFORM is already set.
 */
#include "tests/support/gui.h"

#include <QApplication>
#include <cstdlib>

namespace TD::test {

QApplication& ensure_gui()
{
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        return *app;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "lithoscan-tests";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

} // namespace TD::test
