/*
 * Checks that parallel::forEach calls each index exactly once and passes on a thrown exception
 * only after every call has ended, and that bulk memory taken and populated ahead reads as zeros
 * and keeps what is written.
 */
#include "platform/Parallel.h"
#include "platform/BulkMemory.h"

#include <atomic>
#include <cstring>
#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

namespace {

TEST(Parallel, CallsEveryIndexOnceWhateverTheThreads)
{
    for (const int threads : {1, 3, 8}) {
        // A count of 0 checks that nothing is called; 8 threads for 1 or 2 calls checks more
        // threads than work.
        for (const int count : {0, 1, 2, 100}) {
            std::vector<std::atomic<int>> calls(static_cast<size_t>(count));
            parallel::forEach(count, threads, [&](int k) { ++calls[size_t(k)]; });
            for (int k = 0; k < count; ++k)
                EXPECT_EQ(calls[size_t(k)], 1) << threads << " threads, " << count << " calls, index " << k;
        }
    }
}

TEST(Parallel, AnExceptionTravelsOnOnceEveryCallHasEnded)
{
    std::atomic<int> ended{0};
    EXPECT_THROW(parallel::forEach(50, 4,
                                   [&](int k) {
                                       ++ended;
                                       // Indices 3, 10, 17 and so on throw, yet all 50 calls still
                                       // run before forEach throws.
                                       if (k % 7 == 3)
                                           throw std::runtime_error("no");
                                   }),
                 std::runtime_error);
    EXPECT_EQ(ended, 50);
}

// Taken ahead on several threads, the memory is there, empty, and what is written stays.
TEST(BulkMemory, PopulatedMemoryIsEmptyAndWritable)
{
    // Five large pages plus an odd remainder, so the size is no multiple of a page; populating
    // stops 100 bytes short, and the 4096-step check still covers the tail.
    const size_t bytes = 5 * bulk::kLargePage + 12345;
    char* const memory = static_cast<char*>(bulk::take(bytes));
    bulk::populate(memory, bytes - 100, 4);
    for (size_t at = 0; at < bytes; at += 4096)
        ASSERT_EQ(memory[at], 0) << at;
    std::memset(memory, 'x', bytes);
    EXPECT_EQ(memory[bytes - 1], 'x');
    bulk::populate(memory, bytes, 2); // taken already: nothing changes
    EXPECT_EQ(memory[0], 'x');
    EXPECT_EQ(memory[bytes - 1], 'x');
    bulk::give(memory, bytes);
}

} // namespace
