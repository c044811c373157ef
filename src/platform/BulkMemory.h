#pragma once

#include <cstddef>
#include <memory>
#include <new>

namespace platform {

// Memory for large tables and blocks that are filled as soon as they are taken (a song library as
// it is read), kept out of any child process. A fresh process pays a fault for each page it first
// touches, and with a large library those faults, not the bytes, are much of the time it takes to
// open: so a block is only ever touched where it is filled (its pages made ready in one call just
// ahead of that: prepare, FillAhead), in small pages whatever the system's setting. Large pages would take a
// fault for every 2 MiB instead of every 4 KiB, but each comes whole from memory the system has kept free the
// longest, which a virtual machine's host has often taken back: there the first touch of a large page costs
// many times its small pages' (10,000 songs read 2 to 5 times slower), and a block filled in parts holds a
// part-used large page for each part.
namespace bulk {

// Below this, memory comes from the ordinary heap.
inline constexpr std::size_t kLarge = std::size_t(1) << 20;

// At least `bytes` of memory, not cleared. Below kLarge it comes from the ordinary heap, where the
// sanitizers see every byte of it; from kLarge on, as address space taken from the system only
// where it is written. Raises std::bad_alloc.
void* take(std::size_t bytes);
// Gives back what take() gave for the same number of bytes.
void give(void* memory, std::size_t bytes) noexcept;

// Makes the whole pages within [memory, memory + bytes) ready to be written: the system fills
// them in one call instead of taking a fault on each as it is first touched, which costs a virtual
// machine some twenty times as much (10 against 0.5 microseconds a page). Only for memory about to
// be written whole; nothing when the system cannot (before Linux 5.14).
void prepare(void* memory, std::size_t bytes) noexcept;

// A block written from a point on, in order, its pages made ready (prepare) a step ahead of
// where it is written, so that no more of it is taken than is written.
class FillAhead
{
public:
    FillAhead(char* block, std::size_t bytes, std::size_t from = 0) noexcept
        : m_block(block), m_bytes(bytes), m_ready(from)
    {
    }
    // Before bytes up to `end` from the block's start are written.
    void reach(std::size_t end) noexcept
    {
        if (end > m_ready)
            advance(end);
    }

private:
    void advance(std::size_t end) noexcept;
    char* m_block;
    std::size_t m_bytes;
    std::size_t m_ready;
};

// For containers that are sized once and filled at once (a table's cells).
template <class T> class Allocator
{
public:
    using value_type = T;
    Allocator() = default;
    template <class U> Allocator(const Allocator<U>&) noexcept {}

    T* allocate(std::size_t n)
    {
        if (n > std::size_t(-1) / sizeof(T))
            throw std::bad_alloc();
        T* const memory = static_cast<T*>(take(n * sizeof(T)));
        if (n * sizeof(T) >= kLarge)
            prepare(memory, n * sizeof(T));
        return memory;
    }
    void deallocate(T* p, std::size_t n) noexcept { give(p, n * sizeof(T)); }
    template <class U> bool operator==(const Allocator<U>&) const noexcept { return true; }
};

} // namespace bulk

// Where the contents of a data file are kept once read (a song library's words and chord
// versions): the largest memory the program takes, and the one a machine short of memory refuses.
// The real one takes bulk memory; a test puts in one with a budget, to see a read fail for want of
// memory as it would on a machine that has none to give.
class FileMemory
{
public:
    virtual ~FileMemory() = default;
    // At least `bytes`, not cleared; raises std::bad_alloc. Called from any thread.
    virtual void* take(std::size_t bytes);
    virtual void give(void* memory, std::size_t bytes) noexcept;
};

// The seam in use: the real one until install() puts another in place (nullptr puts it back).
// Memory may go back through another seam than the one it came from, so a test's seam takes its
// memory through the real one. Installed only while no file is being read.
FileMemory& fileMemory();
void install(std::unique_ptr<FileMemory> seam);

} // namespace platform
