#pragma once

#include <cstdint>
#include <string>

namespace VantrelSpace {

// The platform's result record: rCode 0 is success, anything else a failure described by rMsg.
struct ResultMsg {
    std::int32_t rCode = 0;
    std::string rMsg;
};

}  // namespace VantrelSpace
