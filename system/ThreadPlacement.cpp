/*
 * Runs one piece of work on several threads at once, sending each helper a different number of
 * places on from the caller's processor.
 */
#include "ThreadPlacement.h"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <thread>
#include <vector>

// The system's half: currentProcessor and moveToProcessorAfter.
#if defined(_WIN32)
#  include "windows/ThreadPlacement.inc"
#else
#  include "posix/ThreadPlacement.inc"
#endif

namespace sys {

int processorAfter(std::span<const int> allowed, int processor, unsigned places) noexcept {
    if (allowed.empty()) return -1;
    if (places == 0) return processor;
    const auto above = static_cast<std::size_t>(std::upper_bound(allowed.begin(), allowed.end(), processor) - allowed.begin());
    // For allowed {0, 2, 5} and processor 2, above is 2: one place gives index 2, processor 5; two
    // places wrap to index 0.
    return allowed[(above + places - 1) % allowed.size()];
}

void workOnThreads(std::size_t threads, const std::function<void()>& work) {
    const int callers = currentProcessor();
    std::vector<std::jthread> helpers;
    try {
        helpers.reserve(threads);
        for (std::size_t h = 1; h < threads; ++h)
            helpers.emplace_back([&work, callers, h] {
                moveToProcessorAfter(callers, static_cast<unsigned>(h));
                work();
            });
    } catch (const std::exception&) {
        // No more threads, or no memory for one.
    }
    // Runs even when no helper could start. The helpers are joined when the vector is destroyed,
    // so their reference to work stays valid.
    work();
}

}  // namespace sys
