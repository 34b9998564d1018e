#include "Process.h"

#include <climits>
#include <csignal>

#if defined(_WIN32)
#  define WIN32_LEAN_AND_MEAN
#  if !defined(NOMINMAX)
#    define NOMINMAX
#  endif
#  include <windows.h>
#else
#  include <cerrno>
#  include <signal.h>
#  include <unistd.h>
#endif

namespace {

volatile std::sig_atomic_t caughtSignal = 0;

// All a handler may safely do here: note the signal. The run does the cleaning up.
void noteSignal(int signal) { caughtSignal = signal; }

}  // namespace

#if defined(_WIN32)
namespace {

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

}  // namespace

void catchInterruptions() { SetConsoleCtrlHandler(noteConsoleEvent, TRUE); }
#else
void catchInterruptions() {
    std::signal(SIGINT, noteSignal);
    std::signal(SIGTERM, noteSignal);
#if defined(SIGHUP)
    std::signal(SIGHUP, noteSignal);
#endif
}
#endif

int interruption() { return caughtSignal; }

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

int interruptedExitCode(int signal) { return 128 + signal; }

long currentProcessId() {
#if defined(_WIN32)
    return static_cast<long>(GetCurrentProcessId());
#else
    return static_cast<long>(getpid());
#endif
}

bool processIsRunning(long id) {
    // kill() reads 0 and negative ids as process groups; none of them names one process.
    if (id <= 0 || id > INT_MAX) return false;
#if defined(_WIN32)
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(id));
    if (!process) return GetLastError() == ERROR_ACCESS_DENIED;
    DWORD exitCode = 0;
    const bool running = GetExitCodeProcess(process, &exitCode) && exitCode == STILL_ACTIVE;
    CloseHandle(process);
    return running;
#else
    return kill(static_cast<pid_t>(id), 0) == 0 || errno == EPERM;
#endif
}
