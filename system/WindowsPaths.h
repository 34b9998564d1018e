#pragma once

// The rules of Windows path syntax that need no call into Windows, compiled on every system so that
// they are tested everywhere. The Windows half of Files.cpp asks the system what it alone can tell
// (the current directories, the code page) and leaves the rest to these.

#include <string>

namespace sys::windows_path {

// GetFullPathNameW's answer for a path short enough for it: absolute, or empty when it fails.
using FullPathOf = std::wstring (*)(const std::wstring& path);

// Whether c separates the names of a path.
bool isSeparator(wchar_t c);

// What GetFullPathNameW makes of a path, done here for one too long for it: fullPathOf is asked only
// for the current directory (of "." or "C:") or the current drive's root ("\\"). Empty when that fails.
std::wstring longFullPathOf(const std::wstring& path, FullPathOf fullPathOf);

// The path as the wide calls take it at any length: absolute, prefixed with \\?\ (\\?\UNC\ for a
// share); a device's path (\\.\NUL) as fullPathOf gives it; a path prefixed already, or one that
// cannot be made absolute, as it is.
std::wstring longForm(const std::wstring& path, FullPathOf fullPathOf);

// Whether folder is a drive letter and a colon alone ("C:"), which means that drive's current
// directory.
bool isBareDrive(const std::string& folder);

// folder followed by a separator: as given when it ends with one, else followed by the last one
// written in it, or by a backslash when none is. Empty stays empty.
std::string withSeparator(const std::string& folder);

// A name of the path that is a device's, as it is written; "\\\\.\\" for a path in the device
// namespace; empty when there is none.
std::wstring deviceNameIn(const std::wstring& path);

}  // namespace sys::windows_path
