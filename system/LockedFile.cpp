#include "LockedFile.h"

#include <cerrno>
#include <system_error>

namespace sys {

namespace {

constexpr std::intptr_t kNoHandle = -1;

enum class Opening { CreateNew, Existing };

}  // namespace

}  // namespace sys

// The system's half, in an unnamed namespace of sys:
//   openLocked(dir, name, opening, error) opens the file name of dir, not through a symbolic link,
//     and locks it without waiting; kNoHandle when either fails or it is no regular file, with the
//     reason in error.
//   removeLocked(handle, dir, name) removes the file while the handle holds its lock.
//   closeLocked(handle) closes the handle, which lets the lock go.
#if defined(_WIN32)
#  include "windows/LockedFile.inc"
#else
#  include "posix/LockedFile.inc"
#endif

namespace sys {

std::unique_ptr<LockedFile> LockedFile::create(const Directory& dir, const std::string& name, std::string& error) {
    const std::intptr_t handle = openLocked(dir, name, Opening::CreateNew, error);
    if (handle == kNoHandle) return nullptr;
    return std::unique_ptr<LockedFile>(new LockedFile(name, handle));
}

std::unique_ptr<LockedFile> LockedFile::take(const Directory& dir, const std::string& name) {
    std::string error;
    const std::intptr_t handle = openLocked(dir, name, Opening::Existing, error);
    if (handle == kNoHandle) return nullptr;
    return std::unique_ptr<LockedFile>(new LockedFile(name, handle));
}

LockedFile::~LockedFile() { release(); }

void LockedFile::remove(const Directory& dir) {
    if (_handle == kNoHandle) return;
    removeLocked(_handle, dir, _name);
    release();
}

void LockedFile::release() {
    if (_handle == kNoHandle) return;
    closeLocked(_handle);
    _handle = kNoHandle;
}

}  // namespace sys
