/*
 * Keeps a file open so that a test can see how other code copes with one in use. On Windows the
 * constructor either opens the file itself or starts a helper process and polls for its signal
 * file; elsewhere it takes a plain descriptor. held() tests what the constructor got, and
 * release() gives it up and resets it, so that the destructor's release after a timed one does
 * nothing.
 */
#include "HeldOpen.h"

#if defined(_WIN32)
#  include "WindowsApi.h"
#else
#  include <fcntl.h>
#  include <unistd.h>
#endif

namespace testing_support {

#if defined(_WIN32)

namespace {

DWORD shareOf(Sharing sharing) {
    switch (sharing) {
    case Sharing::None: return 0;
    case Sharing::Read: return FILE_SHARE_READ;
    case Sharing::ReadWrite: return FILE_SHARE_READ | FILE_SHARE_WRITE;
    case Sharing::ReadWriteDelete: return FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    }
    return 0;
}

const wchar_t* nameOf(Sharing sharing) {
    switch (sharing) {
    case Sharing::None: return L"none";
    case Sharing::Read: return L"read";
    case Sharing::ReadWrite: return L"read-write";
    case Sharing::ReadWriteDelete: return L"read-write-delete";
    }
    return L"none";
}

}  // namespace

HeldOpen::HeldOpen(const std::filesystem::path& path, Sharing sharing, bool byOtherProgram) {
    if (!byOtherProgram) {
        const HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ, shareOf(sharing), nullptr, OPEN_EXISTING,
                                          FILE_ATTRIBUTE_NORMAL, nullptr);
        // CreateFileW reports failure as INVALID_HANDLE_VALUE, which is not null: stored, it would
        // make held() true.
        if (handle != INVALID_HANDLE_VALUE) _handle = handle;
        return;
    }
    // The helper says that it holds the file by making the signal file, and lets go once it is gone.
    _signal = path;
    _signal += L".held";
    std::wstring commandLine = L"\"" WRAPGEN_HOLD_FILE_W "\" \"" + path.wstring() + L"\" " + nameOf(sharing) + L" \"" +
                               _signal.wstring() + L"\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) return;
    CloseHandle(process.hThread);
    _process = process.hProcess;
    // Until the helper holds the file, or has ended without it; a minute at most, against a hang.
    for (int waited = 0; waited < 60000; waited += 5) {
        if (GetFileAttributesW(_signal.c_str()) != INVALID_FILE_ATTRIBUTES) {
            // An alias of _process, not a second handle: it makes held() true, and release()
            // closes it once, through _process.
            _handle = _process;
            return;
        }
        // The wait is also the 5 ms pause between two looks. When the helper has ended, _handle
        // stays null, but _process is kept for release() to close.
        if (WaitForSingleObject(_process, 5) == WAIT_OBJECT_0) break;
    }
}

bool HeldOpen::held() const { return _handle != nullptr; }

void HeldOpen::release() {
    if (_process) {
        // Comes before the wait, because the helper keeps the file open while the signal file
        // exists.
        DeleteFileW(_signal.c_str());
        WaitForSingleObject(static_cast<HANDLE>(_process), INFINITE);
        CloseHandle(static_cast<HANDLE>(_process));
        _process = nullptr;
    } else if (_handle) {
        CloseHandle(static_cast<HANDLE>(_handle));
    }
    _handle = nullptr;
}

#else

HeldOpen::HeldOpen(const std::filesystem::path& path, Sharing, bool) : _fd(open(path.c_str(), O_RDONLY)) {}

bool HeldOpen::held() const { return _fd >= 0; }

void HeldOpen::release() {
    if (_fd >= 0) close(_fd);
    _fd = -1;
}

#endif

HeldOpen::~HeldOpen() {
    // Joined first: the thread uses this object, and destroying a joinable std::thread terminates
    // the program.
    if (_releaser.joinable()) _releaser.join();
    release();
}

void HeldOpen::releaseAfter(std::chrono::milliseconds delay) {
    // At most one call per object, since assigning to a thread that is still joinable terminates
    // the program.
    _releaser = std::thread([this, delay] {
        std::this_thread::sleep_for(delay);
        release();
    });
}

}  // namespace testing_support
