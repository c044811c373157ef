/*
 * Runs a watcher thread that waits for the destructor or the timeout. On timeout it opens the pipe
 * for reading without blocking, which lets a writer's open go on, and queues a call on the main
 * thread that starts a 50 ms timer closing the active modal widget. The shared Closer lets the
 * destructor stop that timer.
 */
#include "PipeRescue.h"

#include <QApplication>
#include <QFile>
#include <QWidget>
#include <chrono>
#include <fcntl.h>
#include <unistd.h>

PipeRescue::PipeRescue(const QString& pipe, int timeoutMs)
{
    m_thread = std::thread([this, name = QFile::encodeName(pipe), timeoutMs] {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_ended.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return m_done; }))
            return;
        m_reader = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        m_rescued = true;
        QMetaObject::invokeMethod(
            qApp,
            [closer = m_closer] {
                if (!closer->wanted)
                    return;
                closer->timer = new QTimer(qApp);
                QObject::connect(closer->timer, &QTimer::timeout, [] {
                    if (QWidget* modal = QApplication::activeModalWidget())
                        modal->close();
                });
                closer->timer->start(50);
            },
            Qt::QueuedConnection);
    });
}

PipeRescue::~PipeRescue()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_done = true;
    }
    m_ended.notify_all();
    m_thread.join();
    // Set after the join, so a queued call that runs later starts no timer, and a timer already
    // made is deleted.
    m_closer->wanted = false;
    delete m_closer->timer;
    if (m_reader >= 0)
        ::close(m_reader);
}
