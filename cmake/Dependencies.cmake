# Finds the Debian packages the game is built on and wraps the ones without CMake targets.
find_package(glm CONFIG REQUIRED)
find_package(fmt CONFIG REQUIRED)
find_package(nlohmann_json CONFIG REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(CLI11 CONFIG REQUIRED)
find_package(box2d CONFIG REQUIRED)
find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_mixer CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
find_package(SDL2_image CONFIG REQUIRED)
# No OpenGL or EGL library: every GL entry point is fetched through SDL_GL_GetProcAddress, so only
# the header <GL/glcorearb.h> is needed (Debian's libgl-dev); the web uses emscripten's <GLES3/gl3.h>.
if(NOT EMSCRIPTEN)
  find_path(GL_COREARB_INCLUDE_DIR GL/glcorearb.h REQUIRED)
endif()
# The test and benchmark frameworks only when tests are built (BUILD_TESTING, on by default).
if(BUILD_TESTING)
  find_package(GTest REQUIRED)
  find_package(benchmark CONFIG REQUIRED)
endif()

# Bullet's CONFIG file names a library Debian does not ship: use the find module.
find_package(Bullet MODULE REQUIRED)
add_library(bullet_libs INTERFACE)
target_include_directories(bullet_libs SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(bullet_libs INTERFACE ${BULLET_LIBRARIES})

# Recast/Detour ships no CMake files. Recast (the mesh builder) is always needed; Detour and
# DetourCrowd are optional: without them (the web build) navigation runs on our own portable backend.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIB Recast REQUIRED)
find_library(DETOUR_LIB Detour)
find_library(DETOUR_CROWD_LIB DetourCrowd)
find_path(DETOUR_INCLUDE_DIR DetourCrowd.h PATH_SUFFIXES recastnavigation)
if(DETOUR_LIB AND DETOUR_CROWD_LIB AND DETOUR_INCLUDE_DIR AND NOT EMSCRIPTEN)
  set(detour_default ON)
else()
  set(detour_default OFF)
endif()
option(GAME_NAV_DETOUR "Build the Detour navigation backend too (the portable one is always built)" ${detour_default})
add_library(recast_libs INTERFACE)
target_include_directories(recast_libs SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
if(GAME_NAV_DETOUR)
  if(NOT (DETOUR_LIB AND DETOUR_CROWD_LIB AND DETOUR_INCLUDE_DIR))
    message(FATAL_ERROR "GAME_NAV_DETOUR is on but Detour/DetourCrowd were not found")
  endif()
  target_include_directories(recast_libs SYSTEM INTERFACE ${DETOUR_INCLUDE_DIR})
  target_link_libraries(recast_libs INTERFACE ${DETOUR_CROWD_LIB} ${DETOUR_LIB})
  target_compile_definitions(recast_libs INTERFACE GAME_NAV_DETOUR)
endif()
target_link_libraries(recast_libs INTERFACE ${RECAST_LIB})

# stb's implementations already live in libstb.so.
find_path(STB_INCLUDE_DIR stb_image_write.h PATH_SUFFIXES stb REQUIRED)
find_library(STB_LIB stb REQUIRED)
add_library(stb_lib INTERFACE)
target_include_directories(stb_lib SYSTEM INTERFACE ${STB_INCLUDE_DIR})
target_link_libraries(stb_lib INTERFACE ${STB_LIB})

# The web links the static builds scripts/web made, whose targets are named <name>-static (there
# SDL2::SDL2 stands for emscripten's own port, which downloads and cannot be used).
add_library(sdl_libs INTERFACE)
foreach(sdl IN ITEMS SDL2::SDL2 SDL2_mixer::SDL2_mixer SDL2_ttf::SDL2_ttf SDL2_image::SDL2_image)
  if(EMSCRIPTEN)
    target_link_libraries(sdl_libs INTERFACE ${sdl}-static)
  else()
    target_link_libraries(sdl_libs INTERFACE ${sdl})
  endif()
endforeach()
if(NOT EMSCRIPTEN)
  target_include_directories(sdl_libs SYSTEM INTERFACE ${GL_COREARB_INCLUDE_DIR})
endif()


include(${CMAKE_CURRENT_LIST_DIR}/SharedMath.cmake)
