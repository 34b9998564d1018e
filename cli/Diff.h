#pragma once

#include <optional>
#include <string>

// A unified diff of the file at `path` (its bytes, or none when it is missing) against the bytes
// that a run makes for it, for reading in a log: both sides are compared with CR LF read as LF;
// hunks carry 3 lines of context. A missing file is diffed against /dev/null. When the line ends
// differ, a note line says so; when only they differ, the note is all. Empty when nothing differs.
std::string unifiedDiff(const std::string& path, const std::optional<std::string>& present,
                        const std::string& generated);
