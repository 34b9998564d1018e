#pragma once

#include <string>

// How a generated file compares with the file at its target path.
enum class Comparison {
    Same,     // holds exactly the new bytes
    Differs,  // another content
    Missing,  // nothing there
    Link,     // a symbolic link, which a run replaces by a regular file, whatever it leads to
    Blocked,  // something that is no regular file is in the way
};

// How bytes compare with the file at targetPath: by size first, then, only when the sizes match,
// byte by byte, read into `held`, a buffer kept for the next file. A target that cannot be read
// cannot be compared, whatever its size; unless only its kind is wanted (bytesToo false). When the
// target cannot be looked at or read, reason says why.
Comparison compareWithTarget(const std::string& bytes, const std::string& targetPath, bool bytesToo,
                             std::string& held, std::string& reason);
