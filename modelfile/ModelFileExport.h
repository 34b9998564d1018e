#pragma once

// Export macro of the model file library.
#if defined(_WIN32)
#  if defined(MODELFILE_BUILDING)
#    define MODELFILE_API __declspec(dllexport)
#  elif defined(WRAPGEN_NO_DLLIMPORT)  // the project's own code, linked into a DLL or the tool
#    define MODELFILE_API
#  else
#    define MODELFILE_API __declspec(dllimport)
#  endif
#else
#  define MODELFILE_API __attribute__((visibility("default")))
#endif
