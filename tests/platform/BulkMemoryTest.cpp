#include "platform/BulkMemory.h"

#include <cstring>
#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#define SELVANE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SELVANE_ASAN 1
#endif
#endif
#ifdef SELVANE_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace {

// Below a mebibyte the memory is the ordinary heap's, so the sanitizer catches a read or write
// one byte past its end (a reader that overruns a small file's block, say).
TEST(BulkMemory, SmallMemoryIsTheHeapsWhereTheSanitizerSeesItsEnd)
{
#ifndef SELVANE_ASAN
    GTEST_SKIP() << "only the sanitizer build can tell";
#else
    for (const size_t bytes : {size_t(1), size_t(100), platform::bulk::kLarge - 1}) {
        char* const memory = static_cast<char*>(platform::bulk::take(bytes));
        EXPECT_FALSE(__asan_address_is_poisoned(memory + bytes - 1)) << bytes;
        EXPECT_TRUE(__asan_address_is_poisoned(memory + bytes)) << bytes;
        platform::bulk::give(memory, bytes);
    }
#endif
}

// From a mebibyte on, the memory is there, empty, and what is written stays.
TEST(BulkMemory, LargeMemoryIsEmptyAndWritable)
{
    for (const size_t bytes : {platform::bulk::kLarge, 5 * platform::bulk::kLargePage + 12345}) {
        char* const memory = static_cast<char*>(platform::bulk::take(bytes));
        for (size_t at = 0; at < bytes; at += 4096)
            ASSERT_EQ(memory[at], 0) << at;
        std::memset(memory, 'x', bytes);
        EXPECT_EQ(memory[0], 'x');
        EXPECT_EQ(memory[bytes - 1], 'x');
        platform::bulk::give(memory, bytes);
    }
}

} // namespace
