#include "LockedFile.h"

#include <cerrno>
#include <system_error>

namespace fs = std::filesystem;

namespace sys {

namespace {

constexpr std::intptr_t kNoHandle = -1;

enum class Opening { CreateNew, Existing };

}  // namespace

}  // namespace sys

// The system's half, in an unnamed namespace of sys:
//   openLocked(path, opening, error) opens the file and locks it without waiting; kNoHandle when
//     either fails, with the reason in error.
//   removeLocked(handle, path) removes the file while the handle holds its lock.
//   closeLocked(handle) closes the handle, which lets the lock go.
#if defined(_WIN32)
#  include "windows/LockedFile.inc"
#else
#  include "posix/LockedFile.inc"
#endif

namespace sys {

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
    removeLocked(_handle, _path);
    release();
}

void LockedFile::release() {
    if (_handle == kNoHandle) return;
    closeLocked(_handle);
    _handle = kNoHandle;
}

}  // namespace sys
