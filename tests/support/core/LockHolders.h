#pragma once

#include <QString>
#include <sys/types.h>

// Whether any process holds a lock (flock) on the file at `path`: one taken here on an open file
// description of its own would fail.
bool lockedByAnyone(const QString& path);

// Another process that holds an exclusive lock (flock) on `path`, a file or a folder, for as long as
// this lives (at most kLongestHoldMs): a copy of the program that runs, another program that holds
// the folder.
class ChildHolding
{
public:
    static constexpr int kLongestHoldMs = 40000;
    explicit ChildHolding(const QString& path);
    ~ChildHolding(); // ends the child, and its lock with it
    ChildHolding(const ChildHolding&) = delete;
    ChildHolding& operator=(const ChildHolding&) = delete;

    bool holds() const { return m_holds; } // the child took the lock
    void end();

private:
    pid_t m_pid = -1;
    int m_stay = -1; // the child holds on until this end of its pipe is closed
    bool m_holds = false;
};
