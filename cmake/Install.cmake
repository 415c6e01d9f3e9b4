# `cmake --install <build> --prefix DIR` gives a game that runs from wherever DIR is moved to:
#   bin/orbrunner                         the game (finds ../share/orbrunner/assets beside itself)
#   share/orbrunner/assets/               scenes, templates, sprites, sounds, fonts
#   share/applications/orbrunner.desktop  the menu entry
#   share/icons/hicolor/256x256/apps/     the icon
#   share/metainfo/orbrunner.metainfo.xml AppStream metadata
#   share/doc/orbrunner/LICENSE           our licence (the fonts' own sits beside them in assets/fonts/)
#   share/doc/orbrunner/musl-copyright    the notices of musl's math functions, linked into the game
include(GNUInstallDirs)

install(PROGRAMS $<TARGET_FILE:game> DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME orbrunner)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/orbrunner/assets)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/orbrunner.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/orbrunner.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
configure_file(${CMAKE_SOURCE_DIR}/packaging/orbrunner.metainfo.xml
               ${CMAKE_BINARY_DIR}/orbrunner.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/orbrunner.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
if(GAME_SHARED_MATH AND EXISTS "${GAME_SHARED_MATH_NOTICE}")
  install(FILES "${GAME_SHARED_MATH_NOTICE}" DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME musl-copyright)
endif()
