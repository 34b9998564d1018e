#pragma once

#include <ctime>

namespace sys {

// The calendar time of `when` in the process's time zone, as the C library's localtime() has it, but
// without its shared buffer: safe from any thread.
std::tm localTime(std::time_t when);

}  // namespace sys
