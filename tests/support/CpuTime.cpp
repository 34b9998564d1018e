#include "CpuTime.h"

#if defined(_WIN32)
#include "WindowsApi.h"
#else
#include <time.h>
#endif

namespace testing_support {

#if defined(_WIN32)
// GetProcessTimes counts in units of 100 ns (the C library's clock() is wall time on Windows).
double processCpuSeconds() {
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return 0;
    auto seconds = [](const FILETIME& t) {
        return static_cast<double>((static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 1e7;
    };
    return seconds(kernel) + seconds(user);
}
#else
double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}
#endif

}  // namespace testing_support
