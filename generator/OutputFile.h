#pragma once

#include "ByteOrderMark.h"
#include "LineEnd.h"
#include "ResultMsg.h"

#include <string>
#include <utility>
#include <vector>

// The text as stored: each "\n" becomes CR LF, or stays when lineEnd is Lf.
std::string storedText(const std::string& content, LineEnd lineEnd);

// The bytes of a header or source as stored: after the UTF-8 byte order mark when they hold a byte
// outside ASCII and mark is WhenNotAscii.
std::string withByteOrderMark(std::string bytes, ByteOrderMark mark);

// Files to be written together: each one's path and its bytes as stored. The paths are those of
// files in one directory.
using OutputFiles = std::vector<std::pair<std::string, std::string>>;

// Makes the directory outDir (one level) when no file-system entry of that name exists, then
// replaces the files all or nothing: the bytes go to new files in a private directory beside them,
// which are renamed over the targets one by one; should a rename fail, those already renamed are
// put back (an old file over its new one, a new one where there was none taken away), so that every
// target is as it was. A replaced file keeps its permissions; whatever is at a target, a symbolic
// link too, is replaced by a regular file, but a directory in the way is not. On failure the result
// has rCode 4 and names the folder or the file and the reason; a directory made is removed again.
// With removeLeftovers, the private directories that killed runs left in that folder go first.
VantrelSpace::ResultMsg writeOutputFiles(const std::string& outDir, const OutputFiles& files, bool removeLeftovers = true);

// One file, written as writeOutputFiles writes a set, into the directory it names, which is there,
// whose leftovers go first.
VantrelSpace::ResultMsg writeOutputFile(const std::string& path, const std::string& content, LineEnd lineEnd);
