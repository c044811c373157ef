#include "platform/BulkMemory.h"

#include <algorithm>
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
    void* const memory = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        throw std::bad_alloc();
    // Small pages whatever the system's setting (see BulkMemory.h).
    madvise(memory, size, MADV_NOHUGEPAGE);
    // Never shared with a child process (a helper that a library starts, as D-Bus does when it
    // finds no session bus): a fork would make every page copy-on-write while it is being filled.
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

void prepare(void* memory, std::size_t bytes) noexcept
{
    const std::uintptr_t from = roundUp(std::uintptr_t(memory), kPage);
    const std::uintptr_t to = (std::uintptr_t(memory) + bytes) & ~(kPage - 1);
    if (to > from)
        madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
}

void FillAhead::advance(std::size_t end) noexcept
{
    // Steps that end on a page's edge, so that each page is made ready once.
    constexpr std::size_t kStep = 256 * 1024;
    const std::uintptr_t base = std::uintptr_t(m_block);
    const std::size_t to =
        std::min<std::size_t>(m_bytes, roundUp(base + std::max(end, m_ready + kStep), kPage) - base);
    prepare(m_block + m_ready, to - m_ready);
    m_ready = to;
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
