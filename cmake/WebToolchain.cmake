# Toolchain of the web preset: Debian's emscripten, with the libraries scripts/web built into its
# cache (ORBRUNNER_WEB_PREFIX, set by that script, or the cache variable of the same name).
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

if(NOT ORBRUNNER_WEB_PREFIX AND DEFINED ENV{ORBRUNNER_WEB_PREFIX})
  set(ORBRUNNER_WEB_PREFIX "$ENV{ORBRUNNER_WEB_PREFIX}")
endif()
if(NOT ORBRUNNER_WEB_PREFIX OR NOT EXISTS "${ORBRUNNER_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "the web build needs the libraries scripts/web builds: run scripts/web "
                      "(or set ORBRUNNER_WEB_PREFIX to its library cache's prefix folder)")
endif()
set(ORBRUNNER_WEB_PREFIX "${ORBRUNNER_WEB_PREFIX}" CACHE PATH "libraries built by scripts/web")
# First: emscripten's sysroot has CMake files of its own SDL2 port, which would download.
list(PREPEND CMAKE_FIND_ROOT_PATH "${ORBRUNNER_WEB_PREFIX}")
list(APPEND CMAKE_PREFIX_PATH "${ORBRUNNER_WEB_PREFIX}")
