# Cross-builds for 64-bit Windows with Debian's MinGW-w64 toolchain (g++-mingw-w64-x86-64-posix: the
# posix threads variant, which std::thread needs). Programs built here run on Linux under Wine, which
# is the emulator CMake puts in front of them (test discovery, the tests, wrapgen_generate()).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

# Libraries and headers come from the MinGW-w64 tree only, never from the build machine's /usr. CMake
# packages may also come from outside it (CMAKE_PREFIX_PATH), for the header-only libraries and
# GoogleTest that are prepared for this target.
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# The wine64 loader itself rather than Debian's wine script, which prints a hint about the missing
# 32-bit Wine on every start.
find_program(WRAPGEN_WINE NAMES wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
if(NOT WRAPGEN_WINE)
  find_program(WRAPGEN_WINE NAMES wine64 wine)
endif()
if(WRAPGEN_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${WRAPGEN_WINE})
endif()
