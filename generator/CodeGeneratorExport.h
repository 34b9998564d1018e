#pragma once

// The one export macro of the generator library: CodeGenerator is all that leaves it.
#if defined(_WIN32)
#  if defined(WRAPGEN_BUILDING)
#    define WRAPGEN_API __declspec(dllexport)
#  elif defined(WRAPGEN_NO_DLLIMPORT)  // the project's own code, linked into a DLL or the tool
#    define WRAPGEN_API
#  else
#    define WRAPGEN_API __declspec(dllimport)
#  endif
#else
#  define WRAPGEN_API __attribute__((visibility("default")))
#endif
