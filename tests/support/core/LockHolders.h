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
// while the others stand; they go together once every one of them is ready. Run by root, each start
// is a user of its own, none of them root (kFirstUser, kFirstUser - 1, ...), as the users of a shared
// folder are; else each is this user.
class StartsTogether
{
public:
    static constexpr uid_t kFirstUser = 65534;
    static constexpr int kMostStarts = 8;
    static uid_t userOf(int start); // the user start number `start` runs as

    // What makes the starts of every trial over one application folder (AppFolder::path() as it is
    // made): the test program started again (its own executable, filtered to the case kStarterCase,
    // which calls serve()), which runs no thread, so that each start is a fresh fork of it that may
    // run the program's code, whatever threads run in the test (one an earlier test started).
    class Starter
    {
    public:
        // Every program that makes a Starter has this case:
        // TEST(StartsTogether, DISABLED_Starter) { StartsTogether::Starter::serve(); }
        static constexpr const char* kStarterCase = "StartsTogether.DISABLED_Starter";
        static void serve();

        Starter();
        ~Starter(); // ends the starter, and any start it made
        Starter(const Starter&) = delete;
        Starter& operator=(const Starter&) = delete;

    private:
        friend class StartsTogether;
        pid_t m_pid = -1;
        int m_channel = -1; // what it is asked to do, and what it did
    };

    struct Answer
    {
        pid_t pid = -1;
        platform::AppFolder::Lock lock = platform::AppFolder::Lock::Held;
        int error = 0; // lockError()
    };

    // Returns once every start has answered, or one failed to (at most kMostStarts).
    StartsTogether(Starter& starter, int starts);
    ~StartsTogether(); // ends the starts, and their locks with them
    StartsTogether(const StartsTogether&) = delete;
    StartsTogether& operator=(const StartsTogether&) = delete;

    const std::vector<Answer>& answers() const { return m_answers; }
    int ready() const { return m_ready; } // how many starts were ready when they went
    // The starter ran alone, so that it could make the starts (false: it made none).
    bool starterAlone() const { return m_alone; }

private:
    Starter& m_starter;
    std::vector<Answer> m_answers;
    int m_ready = 0;
    bool m_alone = true;
};
