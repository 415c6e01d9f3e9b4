# The web build's settings that every target shares (included before any target exists).
if(BUILD_TESTING)
  message(FATAL_ERROR "the web build has no tests of its own: configure it with the web preset (BUILD_TESTING off)")
endif()
# The scene loader throws DataError and routines keep exception_ptrs: real exceptions, not aborts.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# The page preloads assets/ at /assets (see WebGame.cmake).
set(GAME_BUILT_IN_ASSETS_DIR "/assets")
