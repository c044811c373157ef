/*
 * Wraps the real FileMemory with a byte budget: take reserves the bytes under the mutex, then
 * allocates, and hands the reservation back if allocation throws; give frees, then returns the
 * bytes.
 */
#include "MemoryBudget.h"

#include <memory>
#include <new>

void* MemoryBudget::take(std::size_t bytes)
{
    {
        const std::lock_guard lock(m_mutex);
        // With 100 left, take(60) leaves 40; a later take(50) throws.
        if (bytes > m_left)
            throw std::bad_alloc();
        m_left -= bytes;
    }
    try {
        return FileMemory::take(bytes);
    } catch (...) {
        const std::lock_guard lock(m_mutex);
        m_left += bytes;
        throw;
    }
}

void MemoryBudget::give(void* memory, std::size_t bytes) noexcept
{
    FileMemory::give(memory, bytes);
    const std::lock_guard lock(m_mutex);
    m_left += bytes;
}

ScopedMemoryBudget::ScopedMemoryBudget(std::size_t bytes)
{
    platform::install(std::make_unique<MemoryBudget>(bytes));
}

ScopedMemoryBudget::~ScopedMemoryBudget()
{
    platform::install(std::unique_ptr<platform::FileMemory>());
}
