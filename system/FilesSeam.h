#pragma once

// The seam of Files.cpp: what its system's half (posix/Files.inc or windows/Files*.inc) must provide
// beyond what Files.h declares, and what the portable part gives it. Files.cpp includes it before
// its half, so that both halves are compiled against these declarations; they are private to that
// one file.

#include "Files.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace sys {

namespace {

// Given by the portable part: errno's meaning, and a failed look as lookAt and lookThrough say it.
std::error_code errorOf(int error);
PathLook lookFailed(int error);

// The system's half defines all that Files.h declares but writeNewFile, whyCannotBeMade and
// readFileStart, which are made of the calls below. They set errno as the POSIX calls do.

// A new file at path, opened for writing: a descriptor, or -1.
int createExclusively(const std::string& path);
// The same, as the entry name of dir.
int createExclusivelyIn(const Directory& dir, const std::string& name);
// The file at path, opened for reading: a descriptor, or -1.
int openForReading(const std::string& path);
// The regular file at path, opened for reading without following a symbolic link at path itself,
// and its size, asked of that handle. When nothing regular is there, or it cannot be opened, fd is
// -1 and look is what one look at the path says.
struct OpenLook {
    int fd = -1;
    PathLook look;
};
OpenLook openAndLook(const std::string& path);
// One write or read of at most size bytes: how many went, or -1.
long writeSome(int fd, const char* bytes, std::size_t size);
long readSome(int fd, char* buffer, std::size_t size);
int closeFile(int fd);
void removeFile(const std::string& path);
void removeFileIn(const Directory& dir, const std::string& name);
// The longest name that the file system of dir takes; none when it has no limit or cannot tell.
std::optional<std::size_t> longestName(const std::filesystem::path& dir);

}  // namespace

}  // namespace sys
