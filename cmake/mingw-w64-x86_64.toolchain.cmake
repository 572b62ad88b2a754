# Cross build for 64-bit Windows with Debian's mingw-w64 (the posix thread model, which
# std::thread and the C++ libraries of the dependency prefix are built with).
#
# KELVO_WINDOWS_PREFIX names the folder holding the cross-built dependencies
# (scripts/windows/build-deps prints it); it is searched as a second system root.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${_triple}-windres)
set(CMAKE_AR ${_triple}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${_triple}-gcc-ranlib-posix CACHE FILEPATH "")
set(CMAKE_STRIP ${_triple}-strip CACHE FILEPATH "")

# Try-compile projects see the prefix too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KELVO_WINDOWS_PREFIX)
if(NOT KELVO_WINDOWS_PREFIX AND DEFINED ENV{KELVO_WINDOWS_PREFIX})
  set(KELVO_WINDOWS_PREFIX "$ENV{KELVO_WINDOWS_PREFIX}")
endif()

set(CMAKE_FIND_ROOT_PATH /usr/${_triple})
if(KELVO_WINDOWS_PREFIX)
  list(PREPEND CMAKE_FIND_ROOT_PATH "${KELVO_WINDOWS_PREFIX}")
  # pkg-config reads only the prefix's own data, never the build machine's.
  set(ENV{PKG_CONFIG_LIBDIR} "${KELVO_WINDOWS_PREFIX}/lib/pkgconfig:${KELVO_WINDOWS_PREFIX}/share/pkgconfig")
  set(ENV{PKG_CONFIG_PATH} "")
  set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
endif()

# Programs run on the build machine; libraries, headers and packages come from the target.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Programs built here (the template packers) run under Wine during the build; Debian's
# wine64 keeps its loader outside PATH. scripts/windows/wine-env sets up its prefix.
find_program(KELVO_WINE NAMES wine64 wine PATHS /usr/lib/wine)
if(KELVO_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${KELVO_WINE})
endif()
