#include "PhaseThreads.h"

#include "ThreadPlacement.h"

#include <system_error>
#include <thread>
#include <vector>

namespace VantrelSpace::model_file {

void workOnThreads(std::size_t threads, const std::function<void()>& work) {
    const int callers = sys::currentProcessor();
    std::vector<std::jthread> helpers;
    try {
        for (std::size_t h = 1; h < threads; ++h)
            helpers.emplace_back([&work, callers, h] {
                sys::moveToProcessorAfter(callers, static_cast<unsigned>(h));
                work();
            });
    } catch (const std::system_error&) {
        // No more threads: the work is shared among those there are.
    }
    work();
}

}  // namespace VantrelSpace::model_file
