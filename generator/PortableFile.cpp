#include "PortableFile.h"

#include <algorithm>
#include <cerrno>
#include <system_error>

#if defined(_WIN32)
#  include <fcntl.h>
#  include <io.h>
#  include <sys/stat.h>
#  if !defined(WIN32_LEAN_AND_MEAN)
#    define WIN32_LEAN_AND_MEAN
#  endif
#  if !defined(NOMINMAX)
#    define NOMINMAX
#  endif
#  include <windows.h>
#else
#  include <fcntl.h>
#  include <sys/stat.h>
#  include <unistd.h>
#endif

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

// The C runtime of Windows (msvcrt.dll) knows no "x" in an fopen mode, so the exclusive create is
// asked of _open.
std::FILE* createNewFile(const std::string& path) {
    const int fd = _open(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (fd < 0) return nullptr;
    std::FILE* file = _fdopen(fd, "wb");
    if (!file) {
        const int error = errno;
        _close(fd);
        _unlink(path.c_str());
        errno = error;
    }
    return file;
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
std::string replaceFile(const std::string& from, const std::string& to) {
    const DWORD attributes = GetFileAttributesA(to.c_str());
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

// A new file gets the usual 0644, less the umask.
std::FILE* createNewFile(const std::string& path) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return nullptr;
    std::FILE* file = fdopen(fd, "wb");
    if (!file) {
        const int error = errno;
        close(fd);
        unlink(path.c_str());
        errno = error;
    }
    return file;
}

// rename() replaces a file whole, whoever has it open. The replaced file's permission bits go onto
// the new one first (only those: set-user-ID and the like have no business on generated text).
std::string replaceFile(const std::string& from, const std::string& to) {
    struct stat replaced = {};
    if (stat(to.c_str(), &replaced) == 0 && S_ISREG(replaced.st_mode) && chmod(from.c_str(), replaced.st_mode & 0777) != 0)
        return std::generic_category().message(errno);
    if (std::rename(from.c_str(), to.c_str()) == 0) return {};
    return std::generic_category().message(errno);
}

#endif
