# The installed layout, chosen when the build is configured:
#
#   plain  (the default, for `cmake --install --prefix ANYWHERE`)
#          PREFIX/bin/project-krv, PREFIX/share/project-krv/data.prs
#   games  (Debian's games, what `make package` configures)
#          PREFIX/games/project-krv, PREFIX/share/games/project-krv/data.prs
#
# Either way the man page goes to section 6 and the documentation to
# share/doc/project-krv. The program finds its data from its own place: the
# data folder relative to the program's folder is computed here and compiled
# into the game (src/shell/game_folder.cpp), so an installed tree can still be
# moved or unpacked anywhere.
set(KRV_INSTALL_LAYOUT plain CACHE STRING "Installed layout: plain (bin/, share/project-krv/) or games (games/, share/games/project-krv/)")
set_property(CACHE KRV_INSTALL_LAYOUT PROPERTY STRINGS plain games)

include(GNUInstallDirs)
set(CMAKE_INSTALL_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/project-krv)
if(KRV_INSTALL_LAYOUT STREQUAL "plain")
  set(KRV_INSTALL_BINDIR ${CMAKE_INSTALL_BINDIR})
  set(KRV_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/project-krv)
elseif(KRV_INSTALL_LAYOUT STREQUAL "games")
  set(KRV_INSTALL_BINDIR games)
  set(KRV_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/games/project-krv)
else()
  message(FATAL_ERROR "KRV_INSTALL_LAYOUT is '${KRV_INSTALL_LAYOUT}': it must be plain or games")
endif()
# The developers' tools (krv-pack) stay in bin/ in both layouts: they are no
# game, and no player's package ships them.
set(KRV_INSTALL_TOOLDIR ${CMAKE_INSTALL_BINDIR})
file(RELATIVE_PATH KRV_DATA_FROM_PROGRAM ${CMAKE_INSTALL_PREFIX}/${KRV_INSTALL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${KRV_INSTALL_DATADIR})
