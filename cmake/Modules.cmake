# Object libraries keep every component's self-registration in the final link.
function(game_warnings target)
  # -Wrestrict: g++ 12 reports false overlaps in std::string concatenation at -O3 (GCC bug 105329).
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  if(GAME_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# game_module(name "dir;dir" deps...): one object library from every .cpp in the folders.
function(game_module name dirs)
  set(sources "")
  foreach(dir IN LISTS dirs)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    set(sources ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} OBJECT ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARGN})
  target_compile_definitions(${name} PUBLIC
    GAME_ASSETS_DIR="${GAME_BUILT_IN_ASSETS_DIR}"
    GAME_VERSION="${PROJECT_VERSION}")
  game_warnings(${name})
endfunction()

# Links the objects of each module (object libraries are not transitive).
function(game_link_modules target)
  foreach(m IN LISTS ARGN)
    target_link_libraries(${target} PRIVATE ${m})
  endforeach()
endfunction()
