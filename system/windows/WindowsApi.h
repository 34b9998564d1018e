#pragma once

// <windows.h> as this project's Windows code includes it: without the parts it never uses, and
// without the min and max macros, which would break std::min and std::max.
#if defined(_WIN32)
#  if !defined(WIN32_LEAN_AND_MEAN)
#    define WIN32_LEAN_AND_MEAN
#  endif
#  if !defined(NOMINMAX)
#    define NOMINMAX
#  endif
#  include <windows.h>
#endif
