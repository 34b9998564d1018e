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
#  include <cstdio>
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

// Why no retry can replace the file at path, or empty when nothing about the file itself stands in
// the way: then a refused rename means that another program holds it open.
std::string whyNotReplaceable(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return {};
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return "it is a directory";
    if (attributes & FILE_ATTRIBUTE_READONLY) return "it is read-only";
    return {};
}

}  // namespace

// MoveFileEx replaces a file whole. A file that another process has open without sharing delete
// access cannot be replaced: the rename fails with ERROR_ACCESS_DENIED or ERROR_SHARING_VIOLATION
// until it is closed, so the rename is tried again, with growing pauses, for about a second.
std::string replaceFile(const std::string& from, const std::string& to) {
    const DWORD patience = 1000;  // milliseconds
    DWORD waited = 0;
    for (DWORD pause = 10;; pause *= 2) {
        if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING)) return {};
        const DWORD error = GetLastError();
        if (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION && error != ERROR_LOCK_VIOLATION)
            return std::system_category().message(static_cast<int>(error));
        const std::string reason = whyNotReplaceable(to);
        if (!reason.empty()) return reason;
        if (waited >= patience) return "it is in use by another program";
        pause = std::min(pause, patience - waited);
        Sleep(pause);
        waited += pause;
    }
}

#else

std::filesystem::path nativePath(const std::string& narrow) { return narrow; }

std::string narrowPath(const std::filesystem::path& path) { return path.native(); }

std::FILE* createNewFile(const std::string& path) { return std::fopen(path.c_str(), "wbx"); }

// rename() replaces a file whole, whoever has it open.
std::string replaceFile(const std::string& from, const std::string& to) {
    if (std::rename(from.c_str(), to.c_str()) == 0) return {};
    return std::generic_category().message(errno);
}

#endif
