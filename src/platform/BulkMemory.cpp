#include "platform/BulkMemory.h"

#include "platform/Parallel.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <sys/mman.h>

namespace bulk {

namespace {
constexpr std::uintptr_t kPage = 4096;

std::uintptr_t roundUp(std::uintptr_t n, std::uintptr_t to)
{
    return (n + to - 1) & ~(to - 1);
}
} // namespace

void* take(std::size_t bytes)
{
    const std::uintptr_t size = roundUp(std::uintptr_t(bytes > 0 ? bytes : 1), kPage);
    // Room to start on a large page's edge: the part before it and after the end goes back at once.
    void* const mapped =
        mmap(nullptr, size + kLargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = std::uintptr_t(mapped);
    const std::uintptr_t begin = roundUp(start, kLargePage);
    if (begin > start)
        munmap(mapped, begin - start);
    if (const std::uintptr_t after = start + size + kLargePage - (begin + size); after > 0)
        munmap(reinterpret_cast<void*>(begin + size), after);
    void* const memory = reinterpret_cast<void*>(begin);
#ifdef MADV_HUGEPAGE
    madvise(memory, size, MADV_HUGEPAGE);
#endif
    return memory;
}

void populate(void* memory, std::size_t bytes, int threads)
{
    const auto pieces = int((bytes + kLargePage - 1) / kLargePage);
    parallel::forEach(pieces, threads, [memory, bytes](int k) {
        char* const from = static_cast<char*>(memory) + std::size_t(k) * kLargePage;
        const std::size_t length = std::min(kLargePage, bytes - std::size_t(k) * kLargePage);
        // A write to each page takes it, one that leaves what is there as it is. (Asking the system
        // to take the pages would hold the lock on the program's memory map all the while, and the
        // rest of the program starting meanwhile needs it.)
        for (std::size_t at = 0; at < length; at += kPage)
            std::atomic_ref<char>(from[at]).fetch_add(0, std::memory_order_relaxed);
    });
}

void give(void* memory, std::size_t bytes)
{
    if (memory)
        munmap(memory, roundUp(std::uintptr_t(bytes > 0 ? bytes : 1), kPage));
}

} // namespace bulk
