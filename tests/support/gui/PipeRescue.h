#pragma once

#include <QPointer>
#include <QString>
#include <QTimer>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

// A limit for a test in which the program might open a pipe and wait for ever for a reader: when
// the test is still running after the time, the pipe is opened for reading, as a reader would, and
// every modal window the program then shows is closed, so that the program goes on and the test
// fails instead of hanging.
class PipeRescue
{
public:
    PipeRescue(const QString& pipe, int timeoutMs = 15000);
    ~PipeRescue(); // the watch ends; a reader it opened is closed
    PipeRescue(const PipeRescue&) = delete;
    PipeRescue& operator=(const PipeRescue&) = delete;

    // Whether the time ran out and the pipe had to be opened.
    bool rescued() const { return m_rescued; }

private:
    std::mutex m_mutex;
    std::condition_variable m_ended;
    bool m_done = false;
    std::atomic<bool> m_rescued = false;
    int m_reader = -1;
    // The closer of modal windows, once the time ran out; made and let go on the main thread.
    struct Closer
    {
        bool wanted = true;
        QPointer<QTimer> timer;
    };
    std::shared_ptr<Closer> m_closer = std::make_shared<Closer>();
    std::thread m_thread;
};
