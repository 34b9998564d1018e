#include "Files.h"
#include "FilesSeam.h"

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace sys {

namespace {

std::error_code errorOf(int error) { return {error, std::generic_category()}; }

// A path that is not there, or one with a file in the way of a directory, is missing, as the C++
// library's status() has it; any other failure is the reason why the path cannot be looked at.
PathLook lookFailed(int error) {
    if (error == ENOENT || error == ENOTDIR) return {};
    return {PathLook::Kind::Other, 0, errorOf(error)};
}

}  // namespace

}  // namespace sys

// The system's half, as FilesSeam.h declares it. The Windows half is in parts by concern, in this
// order: each part uses what those before it define.
#if defined(_WIN32)
#  include "windows/Files.inc"
#  include "windows/FilesLook.inc"
#  include "windows/FilesHandles.inc"
#  include "windows/FilesDirectory.inc"
#  include "windows/FilesMove.inc"
#else
#  include "posix/Files.inc"
#endif

namespace sys {

namespace {

// Writes all of bytes into the new file fd, and closes it. Interrupted calls are made again; a
// write that makes no progress ends the loop.
std::error_code writeAndClose(int fd, std::string_view bytes) {
    std::error_code ec;
    for (std::size_t written = 0; written < bytes.size() && !ec;) {
        const long n = writeSome(fd, bytes.data() + written, bytes.size() - written);
        if (n > 0) {
            written += static_cast<std::size_t>(n);
        } else if (n == 0 || errno != EINTR) {
            ec = n == 0 ? std::make_error_code(std::errc::io_error) : errorOf(errno);
        }
    }
    if (closeFile(fd) != 0 && !ec) ec = errorOf(errno);
    return ec;
}

}  // namespace

std::error_code writeNewFile(const std::string& path, std::string_view bytes) {
    const int fd = createExclusively(path);
    if (fd < 0) return errorOf(errno);
    const std::error_code ec = writeAndClose(fd, bytes);
    if (ec) removeFile(path);
    return ec;
}

std::error_code Directory::writeNewFile(const std::string& name, std::string_view bytes) const {
    const int fd = createExclusivelyIn(*this, name);
    if (fd < 0) return errorOf(errno);
    const std::error_code ec = writeAndClose(fd, bytes);
    if (ec) removeFileIn(*this, name);
    return ec;
}

void Directory::removeNewFile(const std::string& name) const { removeFileIn(*this, name); }

// Up from the file to the first directory on the way that is there: every name below it is to be
// made in that directory's file system, and must fit it. A name that is not a directory is in the
// way. A name such as ".." is left to the system.
std::error_code whyCannotBeMade(const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path target = nativePath(path);
    std::vector<fs::path> names = {target.filename()};
    fs::path at = target.parent_path();
    for (; !at.empty() && at != at.parent_path(); at = at.parent_path()) {
        const PathLook look = lookThrough(narrowPath(at));
        if (look.kind == PathLook::Kind::Directory) break;
        if (look.kind != PathLook::Kind::Missing) return look.error ? look.error : std::make_error_code(std::errc::not_a_directory);
        names.push_back(at.filename());
    }
    if (at.empty()) at = ".";
    const std::optional<std::size_t> longest = longestName(at);
    if (!longest) return {};
    for (const fs::path& name : names)
        if (name.native().size() > *longest) return std::make_error_code(std::errc::filename_too_long);
    return {};
}

namespace {

// Reads up to size bytes of the open file into buffer; interrupted calls are made again, and a read
// that makes no progress ends the loop.
std::error_code readOpen(int fd, char* buffer, std::size_t size, std::size_t& got) {
    got = 0;
    while (got < size) {
        const long n = readSome(fd, buffer + got, size - got);
        if (n > 0) {
            got += static_cast<std::size_t>(n);
        } else if (n == 0 || errno != EINTR) {
            return n < 0 ? errorOf(errno) : std::error_code{};
        }
    }
    return {};
}

}  // namespace

// A regular file that could not be opened at once is opened by its path again, where its system
// waits a moment for another program that holds it, and what it then says is the reason.
PathLook readIfOfSize(const std::string& path, std::size_t size, char* buffer, std::size_t& got, std::error_code& readError) {
    got = 0;
    readError = {};
    const OpenLook opened = openAndLook(path);
    if (opened.fd < 0) {
        if (opened.look.kind == PathLook::Kind::RegularFile)
            readError = readFileStart(path, buffer, opened.look.size == size ? size : 0, got);
        return opened.look;
    }
    if (opened.look.size == size) readError = readOpen(opened.fd, buffer, size, got);
    closeFile(opened.fd);
    return opened.look;
}

// Interrupted calls are made again; a read that makes no progress ends the loop.
std::error_code readFileStart(const std::string& path, char* buffer, std::size_t size, std::size_t& got) {
    got = 0;
    const int fd = openForReading(path);
    if (fd < 0) return errorOf(errno);
    const std::error_code ec = readOpen(fd, buffer, size, got);
    closeFile(fd);
    return ec;
}

}  // namespace sys
