#pragma once

// The file operations whose Windows form differs from the POSIX one. Paths are narrow strings: on
// Windows in the process's ANSI code page, as the C runtime's file functions take them (UTF-8 in
// wrapgen.exe, whose manifest asks for it).

#include <cstdio>
#include <filesystem>
#include <string>

// A narrow path as a filesystem path, and back. (On Windows the C++ library would read a narrow
// string byte by byte, not in the code page that fopen() uses.)
std::filesystem::path nativePath(const std::string& narrow);
std::string narrowPath(const std::filesystem::path& path);

// Creates the file at path and opens it for writing bytes as they are (no line-end translation), with
// the permissions a new file usually gets: 0644 less the umask on POSIX, writable on Windows. Fails,
// with errno EEXIST, when an entry of that name exists: the file returned is new.
std::FILE* createNewFile(const std::string& path);

// Renames the file from over the file to (or to a new name) in one step: to is always either the
// old or the new file. The new file keeps the replaced one's permissions: a file that the user made
// read-only (0444, or the read-only attribute on Windows) stays read-only; whatever is at `to` is
// replaced, a symbolic link by the regular file. Empty on success, else the reason. On Windows another program that holds to
// open (an editor, an indexer, a virus scanner) blocks the rename; it is retried for about a second
// before the reason says that the file is in use by another program.
std::string replaceFile(const std::string& from, const std::string& to);
