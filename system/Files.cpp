#include "Files.h"

#include <algorithm>
#include <cerrno>
#include <system_error>

#if defined(_WIN32)
#  include <fcntl.h>
#  include <io.h>
#  include <sys/stat.h>
#  include "windows/WindowsApi.h"
#else
#  include <fcntl.h>
#  include <sys/stat.h>
#  include <unistd.h>
#endif

namespace {

std::error_code errorOf(int error) { return {error, std::generic_category()}; }

// A path that is not there, or one with a file in the way of a directory, is missing, as the C++
// library's status() has it; any other failure is the reason why the path cannot be looked at.
PathLook lookFailed(int error) {
    if (error == ENOENT || error == ENOTDIR) return {};
    return {PathLook::Kind::Other, 0, errorOf(error)};
}

}  // namespace

#if defined(_WIN32)

std::filesystem::path nativePath(const std::string& narrow) {
    if (narrow.empty()) return {};
    const int size = static_cast<int>(narrow.size());
    std::wstring wide(static_cast<std::size_t>(MultiByteToWideChar(CP_ACP, 0, narrow.data(), size, nullptr, 0)), L'\0');
    MultiByteToWideChar(CP_ACP, 0, narrow.data(), size, wide.data(), static_cast<int>(wide.size()));
    return std::filesystem::path(wide);
}

std::string narrowPath(const std::filesystem::path& path) {
    const std::wstring& wide = path.native();
    if (wide.empty()) return {};
    const int size = static_cast<int>(wide.size());
    std::string narrow(static_cast<std::size_t>(WideCharToMultiByte(CP_ACP, 0, wide.data(), size, nullptr, 0, nullptr, nullptr)), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.data(), size, narrow.data(), static_cast<int>(narrow.size()), nullptr, nullptr);
    return narrow;
}

namespace {

// The C runtime of Windows (msvcrt.dll) has the POSIX calls under other names. Binary mode: no
// line-end translation, no end-of-file mark.
int createExclusively(const std::string& path) {
    return _open(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
}
int openForReading(const std::string& path) { return _open(path.c_str(), _O_RDONLY | _O_BINARY); }
// Its counts are ints: at most a gigabyte at a time.
long writeSome(int fd, const char* bytes, std::size_t size) {
    return _write(fd, bytes, static_cast<unsigned>(std::min<std::size_t>(size, std::size_t{1} << 30)));
}
long readSome(int fd, char* buffer, std::size_t size) {
    return _read(fd, buffer, static_cast<unsigned>(std::min<std::size_t>(size, std::size_t{1} << 30)));
}
int closeFile(int fd) { return _close(fd); }
void removeFile(const std::string& path) { _unlink(path.c_str()); }

}  // namespace

// _wstat64, which the C++ library's status() uses too; no code page in between.
PathLook lookAt(const std::string& path) {
    struct _stat64 st = {};
    if (_wstat64(nativePath(path).c_str(), &st) != 0) return lookFailed(errno);
    return {(st.st_mode & _S_IFMT) == _S_IFREG ? PathLook::Kind::RegularFile : PathLook::Kind::Other,
            static_cast<std::uint64_t>(st.st_size), {}};
}

namespace {

// Whether path names a directory, which no retry can replace.
bool isDirectory(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// MoveFileEx replaces a file whole. A file that another process has open without sharing delete
// access cannot be replaced: the rename fails with ERROR_ACCESS_DENIED or ERROR_SHARING_VIOLATION
// until it is closed, so the rename is tried again, with growing pauses, for about a second.
std::string moveOver(const std::string& from, const std::string& to) {
    const DWORD patience = 1000;  // milliseconds
    DWORD waited = 0;
    for (DWORD pause = 10;; pause *= 2) {
        if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING)) return {};
        const DWORD error = GetLastError();
        if (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION && error != ERROR_LOCK_VIOLATION)
            return std::system_category().message(static_cast<int>(error));
        if (isDirectory(to)) return "it is a directory";
        if (waited >= patience) return "it is in use by another program";
        pause = std::min(pause, patience - waited);
        Sleep(pause);
        waited += pause;
    }
}

}  // namespace

// MoveFileEx refuses to replace a read-only file: the attribute comes off for the move and goes onto
// the new file, or back onto the old one when the move fails.
std::string replaceFile(const std::string& from, const std::string& to, bool toWasMissing) {
    const DWORD attributes = toWasMissing ? INVALID_FILE_ATTRIBUTES : GetFileAttributesA(to.c_str());
    const bool readOnly = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) &&
                          !(attributes & FILE_ATTRIBUTE_DIRECTORY);
    if (readOnly && !SetFileAttributesA(to.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY))
        return std::system_category().message(static_cast<int>(GetLastError()));
    const std::string reason = moveOver(from, to);
    // Whichever file is at `to` now, the new one or still the old one, is read-only again.
    if (readOnly) SetFileAttributesA(to.c_str(), GetFileAttributesA(to.c_str()) | FILE_ATTRIBUTE_READONLY);
    return reason;
}

#else

std::filesystem::path nativePath(const std::string& narrow) { return narrow; }

std::string narrowPath(const std::filesystem::path& path) { return path.native(); }

namespace {

// A new file gets the usual 0644, less the umask.
int createExclusively(const std::string& path) { return open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644); }
int openForReading(const std::string& path) { return open(path.c_str(), O_RDONLY | O_CLOEXEC); }
long writeSome(int fd, const char* bytes, std::size_t size) { return write(fd, bytes, size); }
long readSome(int fd, char* buffer, std::size_t size) { return read(fd, buffer, size); }
int closeFile(int fd) { return close(fd); }
void removeFile(const std::string& path) { unlink(path.c_str()); }

}  // namespace

PathLook lookAt(const std::string& path) {
    struct stat st = {};
    if (stat(path.c_str(), &st) != 0) return lookFailed(errno);
    return {S_ISREG(st.st_mode) ? PathLook::Kind::RegularFile : PathLook::Kind::Other,
            static_cast<std::uint64_t>(st.st_size), {}};
}

// rename() replaces a file whole, whoever has it open. The replaced file's permission bits go onto
// the new one first (only those: set-user-ID and the like have no business on generated text).
std::string replaceFile(const std::string& from, const std::string& to, bool toWasMissing) {
    struct stat replaced = {};
    if (!toWasMissing && stat(to.c_str(), &replaced) == 0 && S_ISREG(replaced.st_mode) && chmod(from.c_str(), replaced.st_mode & 0777) != 0)
        return std::generic_category().message(errno);
    if (std::rename(from.c_str(), to.c_str()) == 0) return {};
    return std::generic_category().message(errno);
}

#endif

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
