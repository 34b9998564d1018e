#include "LockedFile.h"

#include <cerrno>
#include <system_error>

#if defined(_WIN32)
#  include "windows/WindowsApi.h"
#else
#  include <fcntl.h>
#  include <sys/file.h>
#  include <sys/stat.h>
#  include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

constexpr std::intptr_t kNoHandle = -1;

enum class Opening { CreateNew, Existing };

// Opens the file and locks it without waiting; kNoHandle when either fails, with the reason in error.
std::intptr_t openLocked(const fs::path& path, Opening opening, std::string& error) {
#if defined(_WIN32)
    // The lock's owner opens the file without FILE_SHARE_DELETE: while it holds the file, nobody else
    // can open it for removal, and so nobody else can take it over. A cleanup opens it the same way.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, opening == Opening::CreateNew ? CREATE_NEW : OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = std::system_category().message(static_cast<int>(GetLastError()));
        return kNoHandle;
    }
    OVERLAPPED firstByte = {};  // the lock covers byte 0, whether or not the file has one
    if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &firstByte)) {
        error = std::system_category().message(static_cast<int>(GetLastError()));
        CloseHandle(file);
        return kNoHandle;
    }
    return reinterpret_cast<std::intptr_t>(file);
#else
    const int flags = O_RDWR | O_CLOEXEC | (opening == Opening::CreateNew ? O_CREAT | O_EXCL : 0);
    const int fd = open(path.c_str(), flags, 0644);
    if (fd < 0) {
        error = std::generic_category().message(errno);
        return kNoHandle;
    }
    // flock belongs to this open file, not to the process ID, so it holds across PID namespaces.
    // The file is checked to be still at path once locked: a cleanup that took the lock before us
    // may have removed it meanwhile.
    struct stat locked = {}, named = {};
    if (flock(fd, LOCK_EX | LOCK_NB) != 0 || fstat(fd, &locked) != 0 || stat(path.c_str(), &named) != 0 ||
        locked.st_dev != named.st_dev || locked.st_ino != named.st_ino) {
        error = errno == EWOULDBLOCK ? "another process holds it" : std::generic_category().message(errno);
        close(fd);
        return kNoHandle;
    }
    return fd;
#endif
}

}  // namespace

std::unique_ptr<LockedFile> LockedFile::create(const fs::path& path, std::string& error) {
    const std::intptr_t handle = openLocked(path, Opening::CreateNew, error);
    if (handle == kNoHandle) return nullptr;
    return std::unique_ptr<LockedFile>(new LockedFile(path, handle));
}

std::unique_ptr<LockedFile> LockedFile::take(const fs::path& path) {
    std::string error;
    const std::intptr_t handle = openLocked(path, Opening::Existing, error);
    if (handle == kNoHandle) return nullptr;
    return std::unique_ptr<LockedFile>(new LockedFile(path, handle));
}

LockedFile::~LockedFile() { release(); }

void LockedFile::remove() {
    if (_handle == kNoHandle) return;
#if defined(_WIN32)
    // Through the handle that holds the lock: the file goes when the handle is closed.
    FILE_DISPOSITION_INFO disposition = {};
    disposition.DeleteFile = TRUE;
    SetFileInformationByHandle(reinterpret_cast<HANDLE>(_handle), FileDispositionInfo, &disposition,
                               sizeof disposition);
#else
    unlink(_path.c_str());
#endif
    release();
}

void LockedFile::release() {
    if (_handle == kNoHandle) return;
#if defined(_WIN32)
    CloseHandle(reinterpret_cast<HANDLE>(_handle));
#else
    close(static_cast<int>(_handle));
#endif
    _handle = kNoHandle;
}
