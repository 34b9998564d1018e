#pragma once

// Export macro of the model file library.
#if defined(_WIN32)
#  if defined(MODELFILE_BUILDING)
#    define MODELFILE_API __declspec(dllexport)
#  else
#    define MODELFILE_API __declspec(dllimport)
#  endif
#else
#  define MODELFILE_API __attribute__((visibility("default")))
#endif
