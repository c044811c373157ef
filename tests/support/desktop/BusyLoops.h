#pragma once

#include <QList>
#include <sys/types.h>

class QProcess;

// A machine made busy for a race: processes that do nothing but spin, as other programs keep the
// processors busy, so that the program starts slower than any wait in its code.
namespace busy {

// One processor of those this process may run on (the last), to share between the programs of a
// race and the loops beside them.
int oneProcessor();

// The process, once started, runs on that processor alone (as `taskset -c`).
void keepTo(QProcess& process, int processor);

// `count` processes that spin until this is gone; on that processor alone when one is given.
class Loops
{
public:
    explicit Loops(int count, int processor = -1);
    ~Loops();
    Loops(const Loops&) = delete;
    Loops& operator=(const Loops&) = delete;
    bool spin() const; // every one of them runs

private:
    QList<pid_t> m_pids;
};

} // namespace busy
