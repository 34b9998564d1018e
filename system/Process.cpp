#include "Process.h"
#include "ProcessSeam.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <system_error>
#include <thread>

namespace sys {

namespace {

// Read by the worker threads while a handler may write it.
std::atomic<int> caughtSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler may only touch a lock-free atomic");

// All a handler may safely do here: note the signal, unless one came before. The run does the
// cleaning up.
void noteSignal(int signal) {
    int none = 0;
    caughtSignal.compare_exchange_strong(none, signal);
}

}  // namespace

}  // namespace sys

// The system's half, as ProcessSeam.h declares it.
#if defined(_WIN32)
#  include "windows/Process.inc"
#else
#  include "posix/Process.inc"
#endif

namespace sys {

int interruption() { return caughtSignal.load(); }

std::string signalName(int signal) {
    switch (signal) {
        case SIGINT: return "SIGINT";
        case SIGTERM: return "SIGTERM";
#if defined(SIGHUP)
        case SIGHUP: return "SIGHUP";
#endif
        default: return "signal " + std::to_string(signal);
    }
}

}  // namespace sys
