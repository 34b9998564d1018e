#pragma once

// The seam of LockedFile.cpp: what its system's half (posix/LockedFile.inc or
// windows/LockedFile.inc) must provide beyond what LockedFile.h declares. LockedFile.cpp includes it
// before its half, so that both halves are compiled against these declarations; they are private
// to that one file.

#include "Files.h"

#include <cstdint>
#include <string>

namespace sys {

namespace {

// No handle. A handle is a file descriptor, or a Windows HANDLE.
constexpr std::intptr_t kNoHandle = -1;

enum class Opening { CreateNew, Existing };

// Opens the file name of dir, not through a symbolic link, and locks it without waiting; kNoHandle
// when either fails or it is no regular file, with the reason in error.
std::intptr_t openLocked(const Directory& dir, const std::string& name, Opening opening, std::string& error);
// Removes the file while handle holds its lock.
void removeLocked(std::intptr_t handle, const Directory& dir, const std::string& name);
// Closes the handle, which lets the lock go.
void closeLocked(std::intptr_t handle);

}  // namespace

}  // namespace sys
