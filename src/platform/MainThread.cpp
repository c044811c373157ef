/*
 * Checks, in debug builds only, that the caller runs on the application's thread; before any
 * QCoreApplication exists, every thread passes.
 */
#include "platform/MainThread.h"

#include <QCoreApplication>
#include <QThread>

namespace platform {

namespace mainthread {

void assertOn([[maybe_unused]] const char* what)
{
    [[maybe_unused]] const QCoreApplication* const app = QCoreApplication::instance();
    Q_ASSERT_X(!app || QThread::currentThread() == app->thread(), what, "GUI work off the main thread");
}

} // namespace mainthread

} // namespace platform
