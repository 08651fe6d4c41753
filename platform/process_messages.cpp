/*
 * Runs pending Qt events only when an application exists and the caller is on its thread.
 */
#include "platform/process_messages.h"

#include <QCoreApplication>
#include <QThread>

namespace TD::platform {

void process_messages()
{
    auto* app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread())
        QCoreApplication::processEvents();
}

} // namespace TD::platform
