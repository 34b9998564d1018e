#pragma once

// Response files: a word "@FILE" of the command line stands for the lines of FILE, one word a line,
// so that a build can hand the tool any path without a shell or a quoting rule between them. A line
// is taken as it is (blanks, quotes, backslashes, a leading "@" and all); a CR before its LF is
// dropped, and so are empty lines and a UTF-8 byte order mark at the start of the file. A response
// file names no other.

#include <optional>
#include <string>
#include <vector>

// Replaces each "@FILE" among words by the words of FILE; what went wrong when a file cannot be
// read or holds what no word can (a NUL character), with the words as they were.
std::optional<std::string> expandResponseFiles(std::vector<std::string>& words);
