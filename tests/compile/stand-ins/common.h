// The platform's common header, as the compile check of the generated wrappers stands it in: the
// result of a DAO call, the commit type's default and the C++ library's string and list, which the
// generated code names unqualified.
#pragma once

#include <climits>
#include <cstddef>
#include <list>
#include <string>

using std::list;
using std::string;

namespace VantrelSpace {
struct ResultMsg {
    int rCode = 0;
    std::string rMsg;
};
}  // namespace VantrelSpace

constexpr int COMMIT_T_IMMEDIATELY = 0;
