#pragma once

#include "platform/AppFolder.h"

#include <QString>
#include <ostream>
#include <sys/types.h>
#include <vector>

// The name of a lock's outcome ("Held", "Taken", ...), as a failing test shows it.
const char* nameOf(platform::AppFolder::Lock lock);
namespace platform {
inline void PrintTo(AppFolder::Lock lock, std::ostream* out)
{
    *out << nameOf(lock);
}
} // namespace platform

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

// Starts of the program at the same moment, each a process of its own that takes the application
// folder (AppFolder::lock()) and keeps what it got while this lives, so that every answer is given
// while the others stand. Run by root, each start is a user of its own, none of them root
// (kFirstUser, kFirstUser - 1, ...), as the users of a shared folder are; else each is this user.
class StartsTogether
{
public:
    static constexpr uid_t kFirstUser = 65534;
    static uid_t userOf(int start); // the user start number `start` runs as

    struct Answer
    {
        pid_t pid = -1;
        platform::AppFolder::Lock lock = platform::AppFolder::Lock::Held;
        int error = 0; // lockError()
    };

    explicit StartsTogether(int starts); // returns once every start has answered, or one failed to
    ~StartsTogether();                   // ends the starts, and their locks with them
    StartsTogether(const StartsTogether&) = delete;
    StartsTogether& operator=(const StartsTogether&) = delete;

    const std::vector<Answer>& answers() const { return m_answers; }

private:
    std::vector<pid_t> m_pids;
    std::vector<Answer> m_answers;
    int m_stay = -1; // the starts hold on until this end of their pipe is closed
};
