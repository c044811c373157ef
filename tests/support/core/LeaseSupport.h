#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <optional>

// What the tests of leased files need of the real system: the lease-break-time lowered, a disk
// written from elsewhere (a FUSE mount), and a program of their own to stop while they write.

// The system's lease-break-time (/proc/sys/fs/lease-break-time, the seconds a program that wants
// to write waits for a lease to be given back) at `seconds` while it lives, then put back as it
// was. The setting is the whole machine's: tests that use it take their turns (ctest's
// RESOURCE_LOCK lease-break-time, the suite LeaseBreakTime).
class ScopedLeaseBreakTime
{
public:
    explicit ScopedLeaseBreakTime(int seconds);
    ~ScopedLeaseBreakTime();
    ScopedLeaseBreakTime(const ScopedLeaseBreakTime&) = delete;
    ScopedLeaseBreakTime& operator=(const ScopedLeaseBreakTime&) = delete;

    // Empty when it could be set; otherwise why not (it takes root).
    const QString& whyNot() const { return m_whyNot; }

private:
    QByteArray m_was;
    QString m_whyNot;
};

// A folder of its own seen through a FUSE mount (bindfs) while it lives, as a disk written from
// elsewhere is: what is written beneath() reaches mounted() without passing through the mount.
class FuseMount
{
public:
    FuseMount();
    ~FuseMount();
    FuseMount(const FuseMount&) = delete;
    FuseMount& operator=(const FuseMount&) = delete;

    // Empty when mounted; otherwise why not (no /dev/fuse, no bindfs, not root).
    const QString& whyNot() const { return m_whyNot; }
    QString beneath() const { return m_dir.filePath(QStringLiteral("beneath")); }
    QString mounted() const { return m_dir.filePath(QStringLiteral("mounted")); }

private:
    QTemporaryDir m_dir;
    QString m_whyNot;
};

// Drops what the system keeps in memory of the file (its pages), so that the next read asks the
// disk again.
void dropCachedPages(const QString& path);

// The lease tests' own program (tests/support/store/child/LeaseChild.cpp), started with
// `arguments`; it ends when this does.
class LeaseChild
{
public:
    LeaseChild(const QString& program, const QStringList& arguments);
    ~LeaseChild();
    LeaseChild(const LeaseChild&) = delete;
    LeaseChild& operator=(const LeaseChild&) = delete;

    // The next line it says, without its end, within `msecs`; nothing when none comes.
    std::optional<QByteArray> line(int msecs = 20000);
    // What a command of its library got: the messages shown meanwhile, a text it gave, and whether
    // it was done.
    struct Answer
    {
        QStringList messages;
        std::optional<QString> text;
        bool done = false;
    };
    Answer ask(const QByteArray& command);
    // The messages shown until one comes that holds `part`, asking "wait" until `msecs` pass.
    QStringList messagesUntil(const QString& part, int msecs = 20000);
    void send(const QByteArray& line);
    void stop(); // SIGSTOP; returns once the system has stopped it
    void goOn(); // SIGCONT
    bool end();  // its input closed: true once it ended by itself, as it should
    QString errors() { return QString::fromLocal8Bit(m_process.readAllStandardError()); }

private:
    QProcess m_process;
};
