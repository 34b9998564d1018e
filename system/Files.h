#pragma once

// The file operations whose Windows form differs from the POSIX one. Paths are narrow strings: on
// Windows in the process's ANSI code page, as the C runtime's file functions take them (UTF-8 in
// wrapgen.exe, whose manifest asks for it).

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace sys {

// A narrow path as a filesystem path, and back. (On Windows the C++ library would read a narrow
// string byte by byte, not in the code page that fopen() uses.)
std::filesystem::path nativePath(const std::string& narrow);
std::string narrowPath(const std::filesystem::path& path);

// Writes bytes into a new file at path, which must not exist yet (else std::errc::file_exists): one
// exclusive create, the whole buffer in one write (more only when the system takes less), one close.
// The file gets the permissions a new file usually gets: 0644 less the umask on POSIX, writable on
// Windows. A file that could not be written whole is removed again.
std::error_code writeNewFile(const std::string& path, std::string_view bytes);

// What is at path, following symbolic links, as one look at it finds it.
struct PathLook {
    enum class Kind { Missing, RegularFile, Other } kind = Kind::Missing;  // Missing also for a file in the way of a directory
    std::uint64_t size = 0;                                                 // of a regular file
    std::error_code error;  // why path could not be looked at; kind is then Other
};
PathLook lookAt(const std::string& path);

// The size of an open file when it is a regular file; none for a pipe, a terminal or a device, or
// when the system cannot tell. It is asked of the open file, not of a path, so it is the size of
// exactly what was opened (and on Windows no path is read in another code page than fopen()'s).
std::optional<std::uint64_t> regularFileSize(std::FILE* file);

// Reads the first size bytes of the file at path into buffer, with one open and, for a file of at
// least that size, usually one read; got says how many came (fewer when the file is shorter).
std::error_code readFileStart(const std::string& path, char* buffer, std::size_t size, std::size_t& got);

// Renames the file from over the file to (or to a new name) in one step: to is always either the
// old or the new file. The new file keeps the replaced one's permissions: a file that the user made
// read-only (0444, or the read-only attribute on Windows) stays read-only; whatever is at `to` is
// replaced, a symbolic link by the regular file. A caller that found nothing at `to` a moment ago
// says so with toWasMissing: there are no permissions to keep, so they are not looked up (a file
// that came meanwhile is replaced all the same, and the new file keeps its own). Empty on success, else the reason. On Windows another program that holds to
// open (an editor, an indexer, a virus scanner) blocks the rename; it is retried for about a second
// before the reason says that the file is in use by another program.
std::string replaceFile(const std::string& from, const std::string& to, bool toWasMissing = false);

}  // namespace sys
