#pragma once

#include <cstddef>
#include <new>

namespace platform {

// Memory for large tables and blocks that are filled as soon as they are taken. Each page of
// fresh memory costs a fault when first touched, and on some machines those faults, not the bytes,
// are most of the time a large library takes to open: this memory is taken in large pages where
// the system allows, one fault for every 2 MiB instead of every 4 KiB.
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
void give(void* memory, std::size_t bytes);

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

} // namespace platform
