#pragma once

#include "platform/BulkMemory.h"

#include <cstddef>
#include <mutex>

// Memory for what a data file holds, with a budget, as on a machine with only so much to give:
// a take that would hold more than the budget at once raises std::bad_alloc. What it gives is
// the real memory.
class MemoryBudget : public platform::FileMemory
{
public:
    explicit MemoryBudget(std::size_t bytes) : m_left(bytes) {}
    void* take(std::size_t bytes) override;
    void give(void* memory, std::size_t bytes) noexcept override;

private:
    std::mutex m_mutex; // the song file is read on a thread of its own
    std::size_t m_left;
};

// Installs a MemoryBudget of `bytes` for its lifetime and puts the real memory back after.
class ScopedMemoryBudget
{
public:
    explicit ScopedMemoryBudget(std::size_t bytes);
    ~ScopedMemoryBudget();
    ScopedMemoryBudget(const ScopedMemoryBudget&) = delete;
    ScopedMemoryBudget& operator=(const ScopedMemoryBudget&) = delete;
};
