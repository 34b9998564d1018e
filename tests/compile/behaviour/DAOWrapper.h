// The managed base class of the wrappers and their result class, as the behaviour check runs them.
#pragma once

#include <string>

namespace clrDBwrapper {
class RMWrapper {
public:
    RMWrapper(int code, const std::string& message) : rCode(code), rMsg(message) {}
    int rCode;
    std::string rMsg;
};

class DAOWrapper {
public:
    int _id = 0;
};
}  // namespace clrDBwrapper
