#include "Process.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <system_error>
#include <thread>

#if defined(_WIN32)
#  include "windows/WindowsApi.h"
#else
#  include <sched.h>
#  include <signal.h>
#  include <unistd.h>
#endif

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

#if defined(_WIN32)
// Windows calls this on a thread of its own. Ctrl+C and Ctrl+Break count as SIGINT; closing the
// console window, logging off and shutting down as SIGTERM. For those three the process ends as
// soon as the handler returns (or after about five seconds), so the handler waits instead, for the
// run to clean up and exit.
BOOL WINAPI noteConsoleEvent(DWORD event) {
    switch (event) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
            noteSignal(SIGINT);
            return TRUE;
        case CTRL_CLOSE_EVENT:
        case CTRL_LOGOFF_EVENT:
        case CTRL_SHUTDOWN_EVENT:
            noteSignal(SIGTERM);
            Sleep(INFINITE);
            return TRUE;
        default:
            return FALSE;
    }
}
#endif

}  // namespace

void catchInterruptions() {
#if defined(_WIN32)
    SetConsoleCtrlHandler(noteConsoleEvent, TRUE);
#else
    // Without SA_RESTART: a blocked open or read returns EINTR, so the run sees the signal at once.
    // Each handler runs with the others blocked, so that signals that come together are noted one
    // after the other, lowest number first, not the last one first.
    constexpr int kStopping[] = {SIGINT, SIGTERM, SIGHUP};
    struct sigaction action = {};
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    for (const int signal : kStopping) sigaddset(&action.sa_mask, signal);
    action.sa_flags = 0;
    for (const int signal : kStopping) sigaction(signal, &action, nullptr);
    // A closed pipe on standard output shows as a failed write (EPIPE) that the run reports after it
    // has cleaned up, not as a signal that kills it half way.
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
#endif
}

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

long currentProcessId() {
#if defined(_WIN32)
    return static_cast<long>(GetCurrentProcessId());
#else
    return static_cast<long>(getpid());
#endif
}

unsigned usableProcessors() {
#if defined(__linux__)
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 0)
        return static_cast<unsigned>(CPU_COUNT(&allowed));
#endif
    return std::max(1u, std::thread::hardware_concurrency());
}

std::string writeStandardOutput(const std::string& text) {
#if defined(_WIN32)
    // Through the C runtime, which turns each "\n" into CR LF on a console or file in text mode.
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0)
        return std::generic_category().message(errno);
    return {};
#else
    // Past stdio, whose buffer does not survive an interrupted write.
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t written = write(STDOUT_FILENO, text.data() + done, text.size() - done);
        if (written >= 0) {
            done += static_cast<std::size_t>(written);
            continue;
        }
        if (errno == EINTR && !interruption()) continue;
        return std::generic_category().message(errno);
    }
    return {};
#endif
}

StandardOutput::StandardOutput() : _previous(std::cout.rdbuf(this)) {}

StandardOutput::~StandardOutput() {
    sync();
    std::cout.rdbuf(_previous);
}

std::string StandardOutput::error() {
    std::cout.flush();
    return _error;
}

StandardOutput::int_type StandardOutput::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    _pending += traits_type::to_char_type(c);
    return c;
}

std::streamsize StandardOutput::xsputn(const char* text, std::streamsize count) {
    _pending.append(text, static_cast<std::size_t>(count));
    // A long list goes out in pieces rather than all at the end.
    constexpr std::size_t kPiece = 1 << 16;
    if (_pending.size() >= kPiece && sync() != 0) return 0;
    return count;
}

int StandardOutput::sync() {
    if (_error.empty() && !_pending.empty()) _error = writeStandardOutput(_pending);
    _pending.clear();
    return _error.empty() ? 0 : -1;
}
