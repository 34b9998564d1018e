#pragma once

// Export macro of the stand-in platform library.
#if defined(_WIN32)
#  if defined(PLATFORM_BUILDING)
#    define PLATFORM_API __declspec(dllexport)
#  elif defined(WRAPGEN_NO_DLLIMPORT)  // the project's own code, linked into a DLL or the tool
#    define PLATFORM_API
#  else
#    define PLATFORM_API __declspec(dllimport)
#  endif
#else
#  define PLATFORM_API __attribute__((visibility("default")))
#endif
