# The web page: game.html (from web/shell.html), game.js, game.wasm and game.data (assets/ at /assets).
# game.js also runs under node, headless (tests/web/replays.mjs).

# The page's questions to the game (the browser test taps Play through them).
target_sources(game PRIVATE ${CMAKE_SOURCE_DIR}/web/WebHooks.cpp)
set_target_properties(game PROPERTIES SUFFIX ".html")
set(web_page_files ${CMAKE_SOURCE_DIR}/web/shell.html ${CMAKE_SOURCE_DIR}/web/pre.js ${CMAKE_SOURCE_DIR}/web/extern-pre.js)
set_property(TARGET game APPEND PROPERTY LINK_DEPENDS ${web_page_files})
file(WRITE ${CMAKE_BINARY_DIR}/web-library-funcs.json "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
target_link_options(game PRIVATE
  -sALLOW_MEMORY_GROWTH=1
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  # SDL's audio calls these from JavaScript; without them the page stops at the first sound. (From a
  # file: the names begin with a dollar sign, which the build's shell would expand.)
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/web-library-funcs.json"
  -sENVIRONMENT=web,node
  -sEXIT_RUNTIME=1
  -sFORCE_FILESYSTEM=1
  -sMINIFY_HTML=0  # the minifier is an npm tool that Debian does not package
  "-sEXPORTED_RUNTIME_METHODS=['ccall','UTF8ToString']"
  -lidbfs.js -lnodefs.js
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--extern-pre-js ${CMAKE_SOURCE_DIR}/web/extern-pre.js"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js"
  "SHELL:--shell-file ${CMAKE_SOURCE_DIR}/web/shell.html")
# A change to any asset repacks game.data.
file(GLOB_RECURSE web_assets CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
set_property(TARGET game APPEND PROPERTY LINK_DEPENDS ${web_assets})
