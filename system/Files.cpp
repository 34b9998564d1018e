#include "Files.h"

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

// The system's half: nativePath, narrowPath, lookAt and replaceFile, and the calls that writeNewFile
// and readFileStart are made of (createExclusively, openForReading, writeSome, readSome, closeFile,
// removeFile), which set errno as the POSIX calls do.
#if defined(_WIN32)
#  include "windows/Files.inc"
#else
#  include "posix/Files.inc"
#endif

namespace sys {

// Interrupted calls are made again; a write or read that makes no progress ends the loop.
std::error_code writeNewFile(const std::string& path, std::string_view bytes) {
    const int fd = createExclusively(path);
    if (fd < 0) return errorOf(errno);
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
    if (ec) removeFile(path);
    return ec;
}

std::error_code readFileStart(const std::string& path, char* buffer, std::size_t size, std::size_t& got) {
    got = 0;
    const int fd = openForReading(path);
    if (fd < 0) return errorOf(errno);
    std::error_code ec;
    while (got < size) {
        const long n = readSome(fd, buffer + got, size - got);
        if (n > 0) {
            got += static_cast<std::size_t>(n);
        } else if (n == 0 || errno != EINTR) {
            if (n < 0) ec = errorOf(errno);
            break;
        }
    }
    closeFile(fd);
    return ec;
}

}  // namespace sys
