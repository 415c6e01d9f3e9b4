# One math library for every build, so that a replay plays out the same to the last bit natively and in
# the browser. The web build's C library is musl, whose sin, cos, atan2 and friends return other last
# bits than glibc's; a long level then drifts until a recorded jump misses. Natively the game therefore
# links musl's own math functions, taken from Debian's musl-dev (its static libc.a), ahead of glibc's.
# Linked into the executable they are the definitions every library sees too: Bullet and Box2D, linked
# as shared libraries, call sinf and atan2f through the executable's symbols.
#
# Only functions that round (trigonometry, exponentials, logarithms, powers) and the tables and helpers
# they need are taken; exact ones (sqrt, floor, fabs, scalbn, fmod) are the same everywhere and stay
# glibc's, as do memcpy and __stack_chk_fail, which a few of these objects call.
add_library(shared_math INTERFACE)
if(EMSCRIPTEN)
  return()
endif()

# Debian puts musl beside the system's own libraries: x86_64-linux-gnu has x86_64-linux-musl.
set(musl_arch "x86_64-linux-musl")
if(CMAKE_LIBRARY_ARCHITECTURE)
  string(REPLACE "-gnu" "-musl" musl_arch "${CMAKE_LIBRARY_ARCHITECTURE}")
endif()
set(GAME_MUSL_LIBC "/usr/lib/${musl_arch}/libc.a" CACHE FILEPATH
    "musl's static C library, whose math functions the native game links (Debian's musl-dev)")
option(GAME_SHARED_MATH "Link musl's math functions natively, as the web build has them" ON)
if(NOT GAME_SHARED_MATH)
  return()
endif()
if(NOT EXISTS "${GAME_MUSL_LIBC}")
  message(FATAL_ERROR "musl's libc.a not found at ${GAME_MUSL_LIBC}: install Debian's musl-dev "
          "(apt-get install musl-dev), or configure with -DGAME_SHARED_MATH=OFF (replays recorded with "
          "the shared math may then end otherwise)")
endif()

set(shared_math_members
  # functions
  sinf cosf sincosf tanf asinf acosf atanf atan2f
  sin cos sincos tan asin acos atan atan2
  expf exp exp2f exp2 logf log log2f log2 powf pow hypot hypotf
  # what they call
  __sindf __cosdf __tandf __rem_pio2f __sin __cos __tan __rem_pio2 __rem_pio2_large
  exp_data exp2f_data log_data logf_data log2_data log2f_data pow_data powf_data
  __math_divzero __math_divzerof __math_invalid __math_invalidf __math_oflow __math_oflowf
  __math_uflow __math_uflowf __math_xflow __math_xflowf)

set(dir "${CMAKE_BINARY_DIR}/shared-math")
file(MAKE_DIRECTORY "${dir}")
set(objects "")
foreach(member IN LISTS shared_math_members)
  list(APPEND objects "${dir}/${member}.lo")
endforeach()
list(TRANSFORM shared_math_members APPEND ".lo" OUTPUT_VARIABLE member_files)
execute_process(COMMAND ${CMAKE_AR} x "${GAME_MUSL_LIBC}" ${member_files}
                WORKING_DIRECTORY "${dir}" RESULT_VARIABLE extracted ERROR_VARIABLE extract_error)
foreach(object IN LISTS objects)
  if(NOT extracted EQUAL 0 OR NOT EXISTS "${object}")
    message(FATAL_ERROR "could not take the math functions out of ${GAME_MUSL_LIBC}: ${extract_error}")
  endif()
endforeach()
# Plain object files on the link line: each is linked whole, whatever the link order.
target_link_libraries(shared_math INTERFACE ${objects} ${CMAKE_DL_LIBS})
# Their notices go with the installed game (cmake/Install.cmake).
set(GAME_SHARED_MATH_NOTICE "/usr/share/doc/musl-dev/copyright" CACHE FILEPATH
    "The copyright and licence notices of the math functions the game links")
target_compile_definitions(shared_math INTERFACE GAME_SHARED_MATH)
