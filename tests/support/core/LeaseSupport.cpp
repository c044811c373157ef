/*
 * Test helpers that change the real Linux system for lease tests, each reporting in whyNot() why
 * it could not instead of failing. ScopedLeaseBreakTime saves the kernel's lease-break-time,
 * writes a new value, and writes the saved text back when destroyed. FuseMount makes two folders
 * and has bindfs mount one onto the other. LeaseChild drives a helper process by lines on its
 * standard input and output: send writes a command, line reads one reply, and ask gathers replies
 * until "done".
 */
#include "LeaseSupport.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QThread>
#include <csignal>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

const QString kLeaseBreakTime = QStringLiteral("/proc/sys/fs/lease-break-time");

// Succeeds only when the file opens for writing and one write takes every byte of value; a short
// write counts as failure.
bool writeSetting(const QString& path, const QByteArray& value)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(value) == value.size();
}

} // namespace

ScopedLeaseBreakTime::ScopedLeaseBreakTime(int seconds)
{
    QFile file(kLeaseBreakTime);
    // The checks run in order and stop at the first that fails, so m_was stays empty and the
    // destructor restores nothing.
    if (::geteuid() != 0) {
        m_whyNot = QStringLiteral("only root may lower the system's lease-break-time");
        return;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        m_whyNot = kLeaseBreakTime + QStringLiteral(" cannot be read");
        return;
    }
    // Trimmed so the trailing newline of the proc file is not part of what the destructor writes
    // back.
    m_was = file.readAll().trimmed();
    if (!writeSetting(kLeaseBreakTime, QByteArray::number(seconds))) {
        m_whyNot = kLeaseBreakTime + QStringLiteral(" cannot be written");
        // Cleared so that a value never changed is never written back.
        m_was.clear();
    }
}

ScopedLeaseBreakTime::~ScopedLeaseBreakTime()
{
    // An empty m_was marks a setting left untouched; a failed restore is ignored.
    if (!m_was.isEmpty())
        writeSetting(kLeaseBreakTime, m_was);
}

FuseMount::FuseMount()
{
    // Both folders are made before any check, so beneath() and mounted() exist even when whyNot()
    // is set.
    QDir(m_dir.path()).mkdir(QStringLiteral("beneath"));
    QDir(m_dir.path()).mkdir(QStringLiteral("mounted"));
    if (::geteuid() != 0)
        m_whyNot = QStringLiteral("a FUSE mount of the tests' own needs root");
    else if (!QFile::exists(QStringLiteral("/dev/fuse")))
        m_whyNot = QStringLiteral("there is no /dev/fuse");
    else if (QStandardPaths::findExecutable(QStringLiteral("bindfs")).isEmpty())
        m_whyNot = QStringLiteral("bindfs is not installed (scripts/install-deps.sh installs it)");
    else if (QProcess::execute(QStringLiteral("bindfs"), {beneath(), mounted()}) != 0)
        m_whyNot = QStringLiteral("bindfs could not mount a folder");
    if (!m_whyNot.isEmpty())
        return;
    // A zero exit from bindfs is not enough: statfs on the mount point must report the FUSE magic
    // number.
    struct statfs disk = {};
    if (::statfs(QFile::encodeName(mounted()).constData(), &disk) != 0 ||
        static_cast<unsigned long>(disk.f_type) != FUSE_SUPER_MAGIC)
        m_whyNot = QStringLiteral("bindfs mounted no FUSE disk");
}

FuseMount::~FuseMount()
{
    // Until the mount is gone, the folder it hides cannot be removed.
    for (int attempt = 0; attempt < 50; ++attempt) {
        // Runs umount up to 50 times, 100 ms apart (about 5 s), until mounted() no longer shows a
        // FUSE file system. Returns at once when nothing was mounted, and runs before m_dir's
        // destructor removes the folders.
        struct statfs disk = {};
        if (::statfs(QFile::encodeName(mounted()).constData(), &disk) != 0 ||
            static_cast<unsigned long>(disk.f_type) != FUSE_SUPER_MAGIC)
            return;
        QProcess::execute(QStringLiteral("umount"), {mounted()});
        QThread::msleep(100);
    }
}

void dropCachedPages(const QString& path)
{
    // Offset 0 and length 0 in posix_fadvise cover the whole file; a path that cannot be opened is
    // skipped.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
}

LeaseChild::LeaseChild(const QString& program, const QStringList& arguments)
{
    m_process.start(program, arguments);
    // A failed start is not reported; the process then stays NotRunning, which line() and the
    // destructor treat as ended.
    m_process.waitForStarted();
}

LeaseChild::~LeaseChild()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // Resumed first, since a stopped child cannot see its input close and end; one that does not
    // end cleanly within end()'s 20 s is killed.
    goOn();
    if (!end()) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

std::optional<QByteArray> LeaseChild::line(int msecs)
{
    const QDeadlineTimer deadline(msecs);
    while (!m_process.canReadLine()) {
        if (deadline.hasExpired() || m_process.state() == QProcess::NotRunning)
            return std::nullopt;
        // Each wait is bounded by the deadline's remaining time, at least 1 ms; ends early with
        // nothing when the process stops before a whole line arrives.
        m_process.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
    }
    // chopped(1) drops the newline that canReadLine() ensured is there.
    return m_process.readLine().chopped(1);
}

void LeaseChild::send(const QByteArray& line)
{
    m_process.write(line + '\n');
    m_process.waitForBytesWritten(5000);
}

LeaseChild::Answer LeaseChild::ask(const QByteArray& command)
{
    send(command);
    Answer answer;
    // Ends on "done", or with done false when line() gives nothing. Other lines are a keyword, a
    // space and percent-encoded UTF-8: "message a%20b" appends "a b". A line without a space has
    // indexOf -1, so the whole line is decoded.
    while (const std::optional<QByteArray> said = line()) {
        if (*said == "done") {
            answer.done = true;
            break;
        }
        const QString text =
            QString::fromUtf8(QByteArray::fromPercentEncoding(said->mid(said->indexOf(' ') + 1)));
        if (said->startsWith("message "))
            answer.messages.append(text);
        else if (said->startsWith("text "))
            answer.text = text;
    }
    return answer;
}

QStringList LeaseChild::messagesUntil(const QString& part, int msecs)
{
    QStringList messages;
    const QDeadlineTimer deadline(msecs);
    while (!deadline.hasExpired()) {
        // The deadline is checked only between rounds, so one slow ask can run past msecs; an
        // answer without "done" ends the loop.
        const Answer answer = ask("wait");
        messages += answer.messages;
        for (const QString& message : answer.messages)
            if (message.contains(part))
                return messages;
        if (!answer.done)
            break;
        QThread::msleep(20);
    }
    return messages;
}

void LeaseChild::stop()
{
    const qint64 pid = m_process.processId();
    ::kill(pid_t(pid), SIGSTOP);
    // "T" in its status once the system has stopped it.
    const QString status = QStringLiteral("/proc/%1/stat").arg(pid);
    // Polls /proc/<pid>/stat every 5 ms for up to 10 s, returning early when it cannot be opened.
    // The state follows the last ')' and a space, because the name in parentheses may hold ')':
    // "12 (a) b) T 1" gives "T".
    for (const QDeadlineTimer deadline(10000); !deadline.hasExpired(); QThread::msleep(5)) {
        QFile file(status);
        if (!file.open(QIODevice::ReadOnly))
            return;
        const QByteArray stat = file.readAll();
        const qsizetype after = stat.lastIndexOf(')');
        if (after >= 0 && stat.mid(after + 2, 1) == "T")
            return;
    }
}

void LeaseChild::goOn()
{
    ::kill(pid_t(m_process.processId()), SIGCONT);
}

bool LeaseChild::end()
{
    m_process.closeWriteChannel();
    // Closing the input is the child's cue to end; true only for a normal exit with code 0 within
    // 20 s.
    return m_process.waitForFinished(20000) && m_process.exitStatus() == QProcess::NormalExit &&
           m_process.exitCode() == 0;
}
