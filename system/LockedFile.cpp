/*
 * Ties the lifetime of a file lock to an object: create and take both go through openLocked and
 * build an object only around a valid handle. The handle is closed once, by remove or by the
 * destructor.
 */
#include "LockedFile.h"
#include "LockedFileSeam.h"

#include <cerrno>
#include <system_error>

// The system's half, as LockedFileSeam.h declares it.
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
    // The reason is dropped: to the caller, a held lock and a file that cannot be opened are both
    // null.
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
    // Makes a second release, as in destruction after remove, do nothing.
    _handle = kNoHandle;
}

}  // namespace sys
