#pragma once

#include "platform/Files.h"

#include <QtGlobal>
#include <functional>
#include <memory>
#include <mutex>

namespace platform {

// A file kept open to be read from later, in place of its bytes kept in memory, under the
// system's read lease. Another program that opens the leased file to write to it or cut it short
// is made to wait: the system tells this program first, which reads the file whole into memory,
// gives the lease back, and from then on reads from there. Replacing the file, as every save of
// the program's own does, leaves the file leased as it was.
//
// A lease only keeps polite writers waiting, and for a while: a program stopped (or too slow) past
// the system's lease-break-time (45 s unless it was changed) is no longer waited for, and the file
// it then reads into memory is what the other program wrote; a disk written from elsewhere (FUSE,
// a network or shared folder, the layer beneath an overlay) grants a lease that binds no one. So a
// lease is taken only on a disk this machine's kernel alone writes (files::DiskKind::Local), and
// whoever reads a leased file back proves the bytes against what it read at first: a lease saves
// memory, and is no promise that the bytes are still those.
class LeasedFile
{
public:
    // The file open for reading at `fd` (duplicated, not taken), leased while it still is who
    // `identity` says; nothing when no lease is granted, the disk is not one this machine alone
    // writes, or the file is no longer that one.
    static std::shared_ptr<LeasedFile> take(int fd, const files::FileIdentity& identity);
    ~LeasedFile();
    LeasedFile(const LeasedFile&) = delete;
    LeasedFile& operator=(const LeasedFile&) = delete;

    // How a read went.
    enum class Read {
        Whole,    // every byte asked for
        CutShort, // the file ends before them (cut short since it was leased)
        Failed,   // the system failed the read: a disk error (error() says which)
    };
    // Exactly `length` bytes from `offset`, on any thread, from the file or from what was taken
    // into memory. The bytes are what the file holds, not proved to be what was read before.
    Read readAt(char* to, qint64 length, qint64 offset) const;
    // The system's reason (an errno value) of the last read that Failed.
    int error() const;

    // Takes the file into memory as it is now (platform::fileMemory) and gives the lease back:
    // what another program's asking to write sets off, and a reader that found the bytes changed.
    // Then calls what whenKept() set, on this thread. Nothing once that was done. With no memory to
    // take it into, the lease is given back all the same, and the file is read from where it lies,
    // as another program leaves it (letGo()).
    void keepInMemory();
    bool inMemory() const;
    // Whether the lease was given back with no memory to take the file into.
    bool letGo() const;
    // `kept` is called once the file was taken into memory (or let go for want of memory), on
    // the thread that took it; at once, on this one, when that was done before.
    void whenKept(std::function<void()> kept);

private:
    LeasedFile(int fd, qint64 size) : m_fd(fd), m_size(size) {}
    // Whether the system broke the lease (F_GETLEASE): every leased file is looked at on each
    // notice, since a notice may stand for more than one.
    void keepIfBroken();
    friend void keepBrokenLeases();
    mutable std::mutex m_mutex;
    int m_fd;      // -1 once the bytes are in memory
    qint64 m_size; // as leased, and as much as is taken into memory
    char* m_memory = nullptr;
    qint64 m_kept = 0;             // the bytes taken into memory, from the start
    Read m_short = Read::CutShort; // why they are fewer than m_size
    bool m_letGo = false;          // leased no more, and not in memory: read from the file
    mutable int m_error = 0;
    std::function<void()> m_whenKept;
};

} // namespace platform
