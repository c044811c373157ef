/*
 * Shares indexed work among threads that each claim the next index from one atomic counter until
 * none is left. Exceptions are caught per call, so a failing call does not stop the rest, and a
 * mutex keeps only the first.
 */
#include "platform/Parallel.h"

#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace parallel {

void forEach(int count, int threads, const std::function<void(int)>& work)
{
    std::atomic<int> next{0};
    std::mutex guard;
    std::exception_ptr error;
    const auto take = [&] {
        for (int k = next++; k < count; k = next++) {
            try {
                work(k);
            } catch (...) {
                const std::lock_guard lock(guard);
                if (!error)
                    error = std::current_exception();
            }
        }
    };
    std::vector<std::thread> helpers;
    // The calling thread is one of the workers, so at most threads - 1 helpers start, and never
    // more than count - 1.
    for (int t = 1; t < threads && t < count; ++t) {
        try {
            helpers.emplace_back(take);
        } catch (const std::system_error&) {
            // A thread that cannot be made leaves the work to those already running.
            break;
        }
    }
    take();
    for (std::thread& helper : helpers)
        helper.join();
    if (error)
        std::rethrow_exception(error);
}

} // namespace parallel
