#pragma once

#include <cstddef>
#include <memory>
#include <new>

namespace platform {

// Memory for large tables and blocks that are filled as soon as they are taken (a song library as
// it is read). A fresh process pays a fault for each page it first touches, and with a large
// library those faults, not the bytes, are most of the time it takes to open: this memory is taken
// in large pages where the system allows, one fault for every 2 MiB instead of every 4 KiB.
namespace bulk {

// The size of a large page, on whose edges the memory taken here starts.
inline constexpr std::size_t kLargePage = std::size_t(2) << 20;

// Below this, memory comes from the ordinary heap.
inline constexpr std::size_t kLarge = std::size_t(1) << 20;

// At least `bytes` of memory, not cleared. Below kLarge it comes from the ordinary heap, where the
// sanitizers see every byte of it; from kLarge on, as address space taken from the system only
// where it is written. Raises std::bad_alloc.
void* take(std::size_t bytes);
// Gives back what take() gave for the same number of bytes.
void give(void* memory, std::size_t bytes) noexcept;

// Has the system put the pages of memory taken here in place for writing, as the first write to
// each would, leaving what they hold as it is: another thread can take the faults of memory that
// is about to be filled. False where the system cannot (then nothing was done).
bool prepare(void* memory, std::size_t bytes) noexcept;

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
        return static_cast<T*>(take(n * sizeof(T)));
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
