#pragma once

// <windows.h> as the Windows halves of the system library include it (and, in the tests, the helpers
// that start programs and hold files open): without the parts they never use, and without the min
// and max macros, which would break std::min and std::max. Nothing else includes it.
#if defined(_WIN32)
#  if !defined(WIN32_LEAN_AND_MEAN)
#    define WIN32_LEAN_AND_MEAN
#  endif
#  if !defined(NOMINMAX)
#    define NOMINMAX
#  endif
#  include <windows.h>
#endif
