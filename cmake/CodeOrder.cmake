# The code the game runs, laid out side by side (tools/make_code_order.py writes the list).
#
# Every function gets a section of its own and the gold linker places the listed ones first, the
# most widely run first; the rest follow in their usual order, and functions nothing calls are
# dropped. A level's frames then run code in 10-18 blocks of 64 KB instead of 28-31: fewer pages and
# cache sets for the frames, and less code mapped by a process that forks or starts after start-up
# (the kernel maps a program's code in blocks around each page touched).
#
# Native builds only (the web build's code is one WebAssembly module); off with -DGAME_CODE_ORDER=OFF,
# and where gold is missing (a note says so). The sanitizer and fuzz builds keep the usual layout.
option(GAME_CODE_ORDER "Lay out the code the game runs together (gold, cmake/code-order.txt)" ON)

set(GAME_CODE_ORDER_FILE "${CMAKE_SOURCE_DIR}/cmake/code-order.txt")
if(GAME_CODE_ORDER AND NOT EMSCRIPTEN AND NOT GAME_SANITIZE AND NOT GAME_FUZZ
   AND CMAKE_SYSTEM_NAME STREQUAL "Linux" AND EXISTS "${GAME_CODE_ORDER_FILE}")
  find_program(GAME_GOLD_LINKER NAMES ld.gold)
  if(GAME_GOLD_LINKER)
    add_compile_options(-ffunction-sections)
    add_link_options(-fuse-ld=gold "LINKER:--section-ordering-file,${GAME_CODE_ORDER_FILE}" "LINKER:--gc-sections" "LINKER:--rosegment")
    set(GAME_CODE_ORDER_ACTIVE ON)
    message(STATUS "Code layout: the functions in cmake/code-order.txt first (gold)")
  else()
    message(STATUS "Code layout: ld.gold not found, the usual layout")
  endif()
endif()

# Called once every target is defined: each program links again when the list changes.
function(game_code_order_link_depends)
  if(NOT GAME_CODE_ORDER_ACTIVE)
    return()
  endif()
  set(dirs "${CMAKE_SOURCE_DIR}")
  while(dirs)
    list(POP_FRONT dirs dir)
    get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
    list(APPEND dirs ${subdirs})
    get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
    foreach(t IN LISTS targets)
      get_target_property(type ${t} TYPE)
      if(type STREQUAL "EXECUTABLE" OR type STREQUAL "SHARED_LIBRARY" OR type STREQUAL "MODULE_LIBRARY")
        set_property(TARGET ${t} APPEND PROPERTY LINK_DEPENDS "${GAME_CODE_ORDER_FILE}")
      endif()
    endforeach()
  endwhile()
endfunction()
