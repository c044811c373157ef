#include "platform/BulkMemory.h"

#include <cerrno>
#include <cstdint>
#include <sys/mman.h>
#include <utility>

namespace platform {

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
    if (bytes < kLarge)
        return ::operator new(bytes);
    const std::uintptr_t size = roundUp(std::uintptr_t(bytes), kPage);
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
    // Never shared with a child process (a helper that a library starts, as D-Bus does when it
    // finds no session bus): a fork would make every page copy-on-write, and the large pages being
    // filled meanwhile would each be split into small pages with a fault apiece.
    madvise(memory, size, MADV_DONTFORK);
    return memory;
}

void give(void* memory, std::size_t bytes) noexcept
{
    if (bytes < kLarge)
        ::operator delete(memory);
    else if (memory)
        munmap(memory, roundUp(std::uintptr_t(bytes), kPage));
}

bool prepare(void* memory, std::size_t bytes) noexcept
{
#ifdef MADV_POPULATE_WRITE
    // Only whole pages: the parts of pages at either end are left to their first write.
    const std::uintptr_t begin = roundUp(std::uintptr_t(memory), kPage);
    const std::uintptr_t end = (std::uintptr_t(memory) + bytes) & ~(kPage - 1);
    if (end <= begin)
        return true;
    return madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE) == 0 || errno != EINVAL;
#else
    (void)memory;
    (void)bytes;
    return false;
#endif
}

} // namespace bulk

void* FileMemory::take(std::size_t bytes)
{
    return bulk::take(bytes);
}

void FileMemory::give(void* memory, std::size_t bytes) noexcept
{
    bulk::give(memory, bytes);
}

namespace {
// Neither is ever destroyed: a table that lives until the program ends gives its memory back after
// every object with a destructor may have gone.
FileMemory& realFileMemory()
{
    static FileMemory* const real = new FileMemory;
    return *real;
}
FileMemory* g_installed = nullptr;
} // namespace

FileMemory& fileMemory()
{
    return g_installed ? *g_installed : realFileMemory();
}

void install(std::unique_ptr<FileMemory> seam)
{
    delete std::exchange(g_installed, seam.release());
}

} // namespace platform
