#include "ThreadPlacement.h"

#include <algorithm>
#include <cstddef>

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
    return allowed[(above + places - 1) % allowed.size()];
}

}  // namespace sys
