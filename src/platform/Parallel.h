#pragma once

#include <functional>

namespace parallel {

// Calls work(0) .. work(count - 1), on up to `threads` threads at once (this one among them), and
// returns when every call has. Where no more threads can be had, fewer do the work. The first
// exception a call throws travels on once all have ended.
void forEach(int count, int threads, const std::function<void(int)>& work);

} // namespace parallel
