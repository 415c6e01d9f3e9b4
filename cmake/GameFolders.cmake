# Game folders as CMake modules.
#
# Every folder src/<name>/ that holds a file `module.cmake` is a module. The file calls
#   game_folder(<target> FOLDERS <dir>... USES <game module>... ENGINE <engine module>...)
# A folder may include headers of its own folders, of the game modules it USES (directly or through
# them) and of the engine; any other game folder's header fails the configure step with the file and
# line named. A new folder is picked up by the next configure, with no list edited by hand.

set(GAME_FOLDER_MODULES "" CACHE INTERNAL "")

function(game_folder target)
  cmake_parse_arguments(GF "" "" "FOLDERS;USES;ENGINE" ${ARGN})
  set(dirs "")
  foreach(f IN LISTS GF_FOLDERS)
    list(APPEND dirs src/${f})
  endforeach()
  game_module(${target} "${dirs}" ${GF_USES} ${GF_ENGINE})
  set_property(GLOBAL PROPERTY GAME_FOLDERS_OF_${target} "${GF_FOLDERS}")
  set_property(GLOBAL PROPERTY GAME_USES_OF_${target} "${GF_USES}")
  set_property(GLOBAL APPEND PROPERTY GAME_FOLDER_TARGETS ${target})
endfunction()

# The folders a module may include: its own and those of every module it uses, transitively.
function(_game_allowed_folders target out)
  get_property(own GLOBAL PROPERTY GAME_FOLDERS_OF_${target})
  get_property(uses GLOBAL PROPERTY GAME_USES_OF_${target})
  set(result ${own})
  foreach(u IN LISTS uses)
    _game_allowed_folders(${u} sub)
    list(APPEND result ${sub})
  endforeach()
  list(REMOVE_DUPLICATES result)
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

function(game_check_folder_includes)
  get_property(targets GLOBAL PROPERTY GAME_FOLDER_TARGETS)
  set(all_folders "")
  foreach(t IN LISTS targets)
    get_property(f GLOBAL PROPERTY GAME_FOLDERS_OF_${t})
    list(APPEND all_folders ${f})
  endforeach()
  foreach(t IN LISTS targets)
    _game_allowed_folders(${t} allowed)
    get_property(own GLOBAL PROPERTY GAME_FOLDERS_OF_${t})
    foreach(dir IN LISTS own)
      file(GLOB_RECURSE files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${dir}/*.h ${CMAKE_SOURCE_DIR}/src/${dir}/*.cpp)
      foreach(file IN LISTS files)
        file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[A-Za-z0-9_]+/")
        foreach(line IN LISTS lines)
          string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([A-Za-z0-9_]+)/.*" "\\1" inc "${line}")
          if(inc IN_LIST all_folders AND NOT inc IN_LIST allowed)
            message(FATAL_ERROR "${file}: includes \"${inc}/...\", but module ${t} (${own}) does not use the module of ${inc}/")
          endif()
        endforeach()
      endforeach()
    endforeach()
  endforeach()
endfunction()

# Loads every src/*/module.cmake; sets GAME_FOLDER_TARGETS_LIST in the caller.
macro(game_load_folders)
  file(GLOB _game_module_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*/module.cmake)
  foreach(_mf IN LISTS _game_module_files)
    include(${_mf})
  endforeach()
  get_property(GAME_FOLDER_TARGETS_LIST GLOBAL PROPERTY GAME_FOLDER_TARGETS)
  game_check_folder_includes()
endmacro()
