#include "LockHolders.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

const char* nameOf(platform::AppFolder::Lock lock)
{
    using Lock = platform::AppFolder::Lock;
    switch (lock) {
    case Lock::Held:
        return "Held";
    case Lock::Taken:
        return "Taken";
    case Lock::Unusable:
        return "Unusable";
    case Lock::Unlockable:
        return "Unlockable";
    case Lock::NotMade:
        return "NotMade";
    case Lock::NotRemovable:
        return "NotRemovable";
    case Lock::FolderInTheWay:
        return "FolderInTheWay";
    case Lock::Unknowable:
        return "Unknowable";
    case Lock::Busy:
        return "Busy";
    case Lock::InTheWay:
        return "InTheWay";
    }
    return "?";
}

bool lockedByAnyone(const QString& path)
{
    // A shared lock is refused while anyone holds the exclusive one; it needs no writing.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool locked = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return locked;
}

ChildHolding::ChildHolding(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st;
    const bool folder = ::stat(name.constData(), &st) == 0 && S_ISDIR(st.st_mode);
    int told[2]; // the child says whether it holds the lock
    int stay[2]; // the child holds on until this pipe is closed
    if (::pipe2(told, O_CLOEXEC) != 0)
        return;
    if (::pipe2(stay, O_CLOEXEC) != 0) {
        ::close(told[0]);
        ::close(told[1]);
        return;
    }
    m_pid = ::fork();
    if (m_pid == 0) {
        // The child of a process with threads: system calls alone until it ends.
        ::close(told[0]);
        ::close(stay[1]);
        const int fd = ::open(name.constData(), (folder ? O_RDONLY : O_RDWR) | O_CLOEXEC);
        const char held = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 1 : 0;
        (void)!::write(told[1], &held, 1);
        // Never longer than a test may take: a start that waits for this lock ends the wait with
        // the child, and fails its test, instead of hanging the run.
        pollfd until{stay[0], POLLIN, 0};
        for (int left = kLongestHoldMs; left > 0;) {
            timespec before;
            ::clock_gettime(CLOCK_MONOTONIC, &before);
            const int r = ::poll(&until, 1, left);
            if (r != 0 && !(r < 0 && errno == EINTR))
                break; // the pipe closed (or failed)
            timespec after;
            ::clock_gettime(CLOCK_MONOTONIC, &after);
            left -= int((after.tv_sec - before.tv_sec) * 1000 + (after.tv_nsec - before.tv_nsec) / 1000000);
        }
        ::_exit(0);
    }
    ::close(told[1]);
    ::close(stay[0]);
    m_stay = stay[1];
    char held = 0;
    ssize_t n;
    while ((n = ::read(told[0], &held, 1)) < 0 && errno == EINTR) {
    }
    m_holds = m_pid > 0 && n == 1 && held == 1;
    ::close(told[0]);
}

ChildHolding::~ChildHolding()
{
    end();
}

void ChildHolding::end()
{
    if (m_stay >= 0)
        ::close(m_stay);
    m_stay = -1;
    if (m_pid > 0)
        while (::waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    m_pid = -1;
    m_holds = false;
}

uid_t StartsTogether::userOf(int start)
{
    return ::geteuid() == 0 ? kFirstUser - uid_t(start) : ::geteuid();
}

namespace {
// What the starter is told: the descriptor of its end of the channel, and the application folder.
constexpr char kStarterVariable[] = "SELVANE_STARTER";
constexpr char kFolderVariable[] = "SELVANE_STARTER_FOLDER";

struct Order
{
    int starts = 0; // how many to start together; 0: end those that stand
};

struct Reply
{
    bool alone = true; // the starter ran no thread beside it
    int ready = 0;
    int answered = 0;
    StartsTogether::Answer answers[StartsTogether::kMostStarts];
};

bool readWhole(int fd, void* data, size_t size)
{
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, static_cast<char*>(data) + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

// Waits for what the other side sends, never longer than a test may take.
bool readWithin(int fd, void* data, size_t size)
{
    pollfd ready{fd, POLLIN, 0};
    int r;
    while ((r = ::poll(&ready, 1, 60000)) < 0 && errno == EINTR) {
    }
    return r > 0 && readWhole(fd, data, size);
}

bool sendWhole(int fd, const void* data, size_t size)
{
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::send(fd, static_cast<const char*>(data) + done, size - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

void waitForEnd(int fd) // of the pipe: its other end closed
{
    char nothing;
    while (::read(fd, &nothing, 1) < 0 && errno == EINTR) {
    }
}

void endProcess(pid_t pid)
{
    ::kill(pid, SIGKILL);
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
}

bool startsWith(const char* text, const char* start)
{
    return std::strncmp(text, start, std::strlen(start)) == 0;
}

bool runsAlone()
{
    return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size() == 1;
}

// The starts the starter has made, which stand until ended.
class Starts
{
public:
    ~Starts() { end(); }
    Reply start(int starts);
    void end();

private:
    std::vector<pid_t> m_pids;
    int m_stay = -1; // the starts hold on until this end of their pipe is closed
};

Reply Starts::start(int starts)
{
    Reply reply;
    if (!runsAlone()) { // a fork of it could not run the program's code
        reply.alone = false;
        return reply;
    }
    int go[2];      // closed by the starter once all are ready: all starts go at once
    int ready[2];   // a byte from each start that waits to go
    int answers[2]; // each start's answer
    int stay[2];    // the starts hold on until this pipe is closed
    int* const pipes[] = {go, ready, answers, stay};
    int made = 0;
    for (int* const p : pipes) {
        if (::pipe2(p, O_CLOEXEC) != 0)
            break;
        ++made;
    }
    if (made < 4) {
        for (int i = 0; i < made; ++i) {
            ::close(pipes[i][0]);
            ::close(pipes[i][1]);
        }
        return reply;
    }
    for (int i = 0; i < std::min(starts, StartsTogether::kMostStarts); ++i) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            // A fork of a process that runs no other thread: it may run the program's code.
            ::close(go[1]);
            ::close(ready[0]);
            ::close(answers[0]);
            ::close(stay[1]);
            StartsTogether::Answer answer;
            answer.pid = ::getpid();
            const uid_t user = StartsTogether::userOf(i);
            const bool asUser =
                ::geteuid() != 0 || (::setgroups(0, nullptr) == 0 && ::setresgid(user, user, user) == 0 &&
                                     ::setresuid(user, user, user) == 0);
            const int refused = errno;
            (void)!::write(ready[1], "r", 1);
            waitForEnd(go[0]);
            if (asUser) {
                answer.lock = platform::AppFolder::lock();
                answer.error = platform::AppFolder::lockError();
            } else {
                answer.lock = platform::AppFolder::Lock::Unknowable;
                answer.error = refused;
            }
            (void)!::write(answers[1], &answer, sizeof answer); // less than a pipe takes at once
            waitForEnd(stay[0]);
            ::_exit(0);
        }
        if (pid > 0)
            m_pids.push_back(pid);
    }
    ::close(go[0]);
    ::close(ready[1]);
    ::close(answers[1]);
    ::close(stay[0]);
    m_stay = stay[1];
    char byte;
    while (reply.ready < int(m_pids.size()) && readWithin(ready[0], &byte, 1))
        ++reply.ready;
    ::close(ready[0]);
    ::close(go[1]); // they go
    while (reply.answered < int(m_pids.size()) &&
           readWithin(answers[0], &reply.answers[reply.answered], sizeof(StartsTogether::Answer)))
        ++reply.answered;
    ::close(answers[0]);
    return reply;
}

void Starts::end()
{
    if (m_stay >= 0)
        ::close(m_stay);
    m_stay = -1;
    for (const pid_t pid : m_pids)
        endProcess(pid); // one that never answered too
    m_pids.clear();
}
} // namespace

StartsTogether::Starter::Starter()
{
    // A channel rather than pipes: a starter that has ended makes a send fail, not end the test.
    int channel[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, channel) != 0)
        return;
    // This process's environment, less gtest's own (a repeat, an output file, a shuffle meant for
    // this run), with the starter's channel and the folder.
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e)
        if (!startsWith(*e, "GTEST_") && !startsWith(*e, kStarterVariable))
            environment.emplace_back(*e);
    environment.push_back(std::string(kStarterVariable) + '=' + std::to_string(channel[1]));
    environment.push_back(std::string(kFolderVariable) + '=' +
                          QFile::encodeName(platform::AppFolder::path()).toStdString());
    std::vector<char*> variables;
    for (std::string& variable : environment)
        variables.push_back(variable.data());
    variables.push_back(nullptr);
    const std::string filter = std::string("--gtest_filter=") + kStarterCase;
    char program[PATH_MAX] = {};
    if (::readlink("/proc/self/exe", program, sizeof program - 1) < 0)
        std::strcpy(program, "test");
    char* const arguments[] = {program, const_cast<char*>(filter.c_str()),
                               const_cast<char*>("--gtest_also_run_disabled_tests"), nullptr};
    // The starter's end of the channel is kept open through its exec (a descriptor put onto itself
    // loses its close-on-exec flag); its output goes nowhere, what it does comes through the channel.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, channel[1], channel[1]);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    if (::posix_spawn(&m_pid, "/proc/self/exe", &actions, nullptr, arguments, variables.data()) != 0)
        m_pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(channel[1]);
    m_channel = channel[0];
}

StartsTogether::Starter::~Starter()
{
    ::close(m_channel); // the starter ends its starts and itself
    if (m_pid > 0)
        while (::waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) {
        }
}

void StartsTogether::Starter::serve()
{
    const char* told = std::getenv(kStarterVariable);
    int channel = -1;
    if (!told || std::sscanf(told, "%d", &channel) != 1) {
        ADD_FAILURE() << "the starter is run by StartsTogether::Starter alone";
        return;
    }
    platform::AppFolder::setPath(QFile::decodeName(std::getenv(kFolderVariable)));
    {
        Starts starts;
        Order order;
        while (readWhole(channel, &order, sizeof order)) {
            Reply reply;
            if (order.starts > 0)
                reply = starts.start(order.starts);
            else
                starts.end();
            if (!sendWhole(channel, &reply, sizeof reply))
                break;
        }
    }
    ::_exit(0); // nothing of the test program's own end to run
}

StartsTogether::StartsTogether(Starter& starter, int starts) : m_starter(starter)
{
    const Order order{starts};
    Reply reply;
    if (!sendWhole(starter.m_channel, &order, sizeof order) ||
        !readWithin(starter.m_channel, &reply, sizeof reply))
        return;
    m_alone = reply.alone;
    m_ready = reply.ready;
    m_answers.assign(reply.answers, reply.answers + std::clamp(reply.answered, 0, kMostStarts));
}

StartsTogether::~StartsTogether()
{
    // Returns once the starts have ended, and their locks with them.
    const Order order{0};
    Reply reply;
    if (sendWhole(m_starter.m_channel, &order, sizeof order))
        readWithin(m_starter.m_channel, &reply, sizeof reply);
}
