/*
 * Keeps processors busy for timing races. Forked children spin until their Loops is destroyed,
 * which kills and reaps them; they can be pinned to the processor oneProcessor picks, and keepTo
 * pins a QProcess child the same way before its program runs.
 */
#include "BusyLoops.h"

#include <QProcess>
#include <csignal>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

namespace busy {

namespace {
bool runOn(pid_t pid, int processor)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(processor, &set);
    return ::sched_setaffinity(pid, sizeof set, &set) == 0;
}
} // namespace

int oneProcessor()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) != 0)
        return 0;
    // Counts down, so the highest allowed processor wins; the loop stops above 0, so 0 is returned
    // when only processor 0 is allowed.
    for (int processor = CPU_SETSIZE - 1; processor > 0; --processor)
        if (CPU_ISSET(processor, &set))
            return processor;
    return 0;
}

void keepTo(QProcess& process, int processor)
{
    // In the child, before the program is run: system calls alone.
    process.setChildProcessModifier([processor] {
        if (!runOn(0, processor))
            ::_exit(127);
    });
}

Loops::Loops(int count, int processor)
{
    for (int i = 0; i < count; ++i) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            // The child of a process with threads: it touches nothing but its own registers.
            if (processor >= 0 && !runOn(0, processor))
                ::_exit(1);
            volatile unsigned long turns = 0;
            for (;;)
                turns = turns + 1;
        }
        // A failed fork (-1) is kept too, so spin reports false.
        m_pids.append(pid);
    }
}

Loops::~Loops()
{
    for (const pid_t pid : std::as_const(m_pids))
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
}

bool Loops::spin() const
{
    for (const pid_t pid : m_pids)
        if (pid <= 0 || ::waitpid(pid, nullptr, WNOHANG) != 0)
            return false;
    return true;
}

} // namespace busy
