#include "HeldOpen.h"

#if defined(_WIN32)
#  include "WindowsApi.h"
#else
#  include <fcntl.h>
#  include <unistd.h>
#endif

namespace testing_support {

#if defined(_WIN32)

HeldOpen::HeldOpen(const std::filesystem::path& path) {
    const HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) _handle = handle;
}

bool HeldOpen::held() const { return _handle != nullptr; }

void HeldOpen::release() {
    if (_handle) CloseHandle(static_cast<HANDLE>(_handle));
    _handle = nullptr;
}

#else

HeldOpen::HeldOpen(const std::filesystem::path& path) : _fd(open(path.c_str(), O_RDONLY)) {}

bool HeldOpen::held() const { return _fd >= 0; }

void HeldOpen::release() {
    if (_fd >= 0) close(_fd);
    _fd = -1;
}

#endif

HeldOpen::~HeldOpen() {
    if (_releaser.joinable()) _releaser.join();
    release();
}

void HeldOpen::releaseAfter(std::chrono::milliseconds delay) {
    _releaser = std::thread([this, delay] {
        std::this_thread::sleep_for(delay);
        release();
    });
}

}  // namespace testing_support
