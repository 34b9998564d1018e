#include "LocalTime.h"

// The system's half: localTime itself.
#if defined(_WIN32)
#  include "windows/LocalTime.inc"
#else
#  include "posix/LocalTime.inc"
#endif
