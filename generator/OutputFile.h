#pragma once

#include "LineEnd.h"
#include "ResultMsg.h"

#include <string>

// Creates the directory outDir (one level) when no file-system entry of that name exists. Whether
// that worked shows when the files are written into it.
void ensureOutputDirectory(const std::string& outDir);

// The text as stored: each "\n" becomes CR LF, or stays when lineEnd is Lf.
std::string storedText(const std::string& content, LineEnd lineEnd);

// Replaces the file at path with the stored form of content, all or nothing: the bytes go to a
// temporary file in the same directory, which is then renamed over the target, whose permissions
// it keeps. On failure the result has rCode 4 and names the path and the reason; an earlier file of
// that name is unchanged and no temporary file stays behind.
VantrelSpace::ResultMsg writeOutputFile(const std::string& path, const std::string& content,
                                        LineEnd lineEnd);
