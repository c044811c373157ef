#pragma once

#include "platform/Files.h"

#include <QtGlobal>
#include <memory>
#include <mutex>

namespace platform {

// A file kept open to be read from later, in place of its bytes kept in memory, for as long as the
// system's lease on it holds. No other program can open a leased file to write to it or cut it
// short before the lease is given back: the system tells this program first, which reads the file
// whole into memory and from then on reads from there; the other program waits for that (at most
// the system's lease-break-time, 45 s unless it was changed). Replacing the file, as every save of
// the program's own does, leaves the file leased as it was. A disk that grants no lease (a network
// disk) or a file of another user gives none: the reader keeps in memory what it needs as it reads.
class LeasedFile
{
public:
    // The file open for reading at `fd` (duplicated, not taken), leased while it still is who
    // `identity` says; nothing when no lease is granted or the file is no longer that one.
    static std::shared_ptr<LeasedFile> take(int fd, const files::FileIdentity& identity);
    ~LeasedFile();
    LeasedFile(const LeasedFile&) = delete;
    LeasedFile& operator=(const LeasedFile&) = delete;

    // Exactly `length` bytes from `offset`, on any thread: false when they cannot be had (the file
    // could not be read, or its lease was broken with no memory to keep its bytes in).
    bool readAt(char* to, qint64 length, qint64 offset) const;
    // Takes the bytes into memory (platform::fileMemory) and gives the lease back: what another
    // program's asking to write sets off.
    void keepInMemory();
    bool inMemory() const;

private:
    LeasedFile(int fd, qint64 size) : m_fd(fd), m_size(size) {}
    mutable std::mutex m_mutex;
    int m_fd;      // -1 once the bytes are in memory or lost
    qint64 m_size; // as leased, and as kept in memory
    char* m_memory = nullptr;
};

} // namespace platform
