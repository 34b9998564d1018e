// The managed base class of the wrappers and their result class, as the compile check of the
// generated wrappers stands them in.
#pragma once

#include <string>

namespace clrDBwrapper {
class RMWrapper {
public:
    RMWrapper(int code, const std::string& message);
};

class DAOWrapper {
public:
    int _id = 0;
};
}  // namespace clrDBwrapper
