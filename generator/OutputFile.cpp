#include "OutputFile.h"

#include "TextFormat.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>

#if defined(_WIN32)
#  define WIN32_LEAN_AND_MEAN
#  ifndef NOMINMAX
#    define NOMINMAX
#  endif
#  include <windows.h>
#  include <fcntl.h>
#  include <io.h>
#  include <sys/stat.h>
#else
#  include <fcntl.h>
#  include <sys/stat.h>
#  include <unistd.h>
#endif

namespace fs = std::filesystem;
using VantrelSpace::ResultMsg;

namespace {

ResultMsg cannotWrite(const std::string& path, const std::string& reason) {
    return {4, "cannot write " + path + ": " + reason};
}

std::error_code lastSystemError() { return {errno, std::generic_category()}; }

// Opens a new file for writing, failing with EEXIST rather than open an existing one.
std::FILE* createNewFile(const std::string& path) {
#if defined(_WIN32)
    // The C runtime of Windows does not know fopen's "x"; _open does the same with _O_EXCL.
    const int fd = _open(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
    std::FILE* file = fd < 0 ? nullptr : _fdopen(fd, "wb");
    if (fd >= 0 && !file) _close(fd);
#else
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    std::FILE* file = fd < 0 ? nullptr : fdopen(fd, "wb");
    if (fd >= 0 && !file) close(fd);
#endif
    return file;
}

// Writes bytes into a new, uniquely named file beside path; never into an existing one.
std::error_code writeTemporaryBeside(const std::string& path, const std::string& bytes, std::string& tempPath) {
    std::random_device entropy;
    std::error_code ec;
    for (int attempt = 0; attempt < 16; ++attempt) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, ".%08x.tmp", static_cast<unsigned>(entropy()));
        tempPath = path + suffix;
        ec = writeNewFile(tempPath, bytes);
        if (ec != std::errc::file_exists) return ec;
    }
    return ec;
}

}  // namespace

void ensureOutputDirectory(const std::string& outDir) {
    if (outDir.empty()) return;
    std::error_code ec;
    if (!fs::exists(fs::path(outDir), ec) && !ec) fs::create_directory(fs::path(outDir), ec);
}

std::string storedText(const std::string& content, LineEnd lineEnd) {
    OutputText stored(lineEnd, content.size() + content.size() / 16);
    stored.putText(content);
    return stored.take();
}

std::error_code writeNewFile(const std::string& path, const std::string& bytes) {
    std::FILE* file = createNewFile(path);
    if (!file) return lastSystemError();
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fflush(file) == 0;
    std::error_code ec = written ? std::error_code() : lastSystemError();
    if (std::fclose(file) != 0 && !ec) ec = lastSystemError();
    if (ec) std::remove(path.c_str());
    return ec;
}

std::string replaceFile(const std::string& from, const std::string& to) {
#if defined(_WIN32)
    const fs::path source(from), target(to);
    // MoveFileEx refuses to replace a read-only file: the attribute comes off for the move, and goes
    // onto the new file.
    const DWORD attributes = GetFileAttributesW(target.c_str());
    const bool readOnly = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) &&
                          !(attributes & FILE_ATTRIBUTE_DIRECTORY);
    if (readOnly && !SetFileAttributesW(target.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY))
        return std::system_category().message(static_cast<int>(GetLastError()));
    if (!MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        const DWORD error = GetLastError();
        if (readOnly) SetFileAttributesW(target.c_str(), attributes);
        return std::system_category().message(static_cast<int>(error));
    }
    if (readOnly) SetFileAttributesW(target.c_str(), GetFileAttributesW(target.c_str()) | FILE_ATTRIBUTE_READONLY);
    return {};
#else
    // The permission bits only: set-user-ID and the like have no business on generated text.
    struct stat replaced = {};
    if (stat(to.c_str(), &replaced) == 0 && S_ISREG(replaced.st_mode) && chmod(from.c_str(), replaced.st_mode & 0777) != 0)
        return lastSystemError().message();
    if (std::rename(from.c_str(), to.c_str()) != 0) return lastSystemError().message();
    return {};
#endif
}

ResultMsg writeOutputFile(const std::string& path, const std::string& content, LineEnd lineEnd) {
    std::string tempPath;
    const std::error_code ec = writeTemporaryBeside(path, storedText(content, lineEnd), tempPath);
    if (ec) return cannotWrite(path, ec.message());
    const std::string reason = replaceFile(tempPath, path);
    if (!reason.empty()) {
        std::remove(tempPath.c_str());
        return cannotWrite(path, reason);
    }
    return {};
}
