# Where `cmake --install` puts the game, and the two Debian packages
# `make package` builds from the same rules (CPack). Every destination is
# relative to the prefix, so the installed tree can be moved or unpacked
# anywhere: the game finds its data from its own location
# (src/shell/game_folder.cpp). BIN and DATA follow the configured layout
# (cmake/layout.cmake): bin/ and share/project-krv/, or games/ and
# share/games/project-krv/ for Debian's games.
#
# component game (the package project-krv, architecture-dependent):
#   BIN/project-krv
#   share/applications/APP_ID.desktop, share/metainfo/APP_ID.metainfo.xml
#   share/icons/hicolor/NxN/apps/project-krv.png (16 to 256), scalable/apps/project-krv.svg
#   share/mime/packages/project-krv.xml (the type of replay files)
#   share/man/man6/project-krv.6.gz
#   share/doc/project-krv/README.gz, copyright, changelog.gz, changelog.Debian.gz
# component data (the package project-krv-data, Architecture: all):
#   DATA/data.prs
#   share/doc/project-krv-data/copyright, changelog.Debian.gz
# component tools (the developers' tool: in `cmake --install`, in no package):
#   bin/krv-pack, share/man/man1/krv-pack.1.gz

# The desktop and AppStream identity and the project's addresses: the
# project's to choose once it has a home, and kept here alone (the desktop
# entry, the metainfo, the copyright file and the packages take them from
# here). The screenshots are looked up below the address (docs/screenshots/
# of the source tree).
set(KRV_APP_ID "org.example.ProjectKRV" CACHE STRING "Desktop and AppStream id of the game")
set(KRV_HOMEPAGE "https://project-krv.example" CACHE STRING "The game's home page")
set(KRV_CONTACT "Project-KRV developers <krv@project-krv.example>")
# The code under MIT, the content (pictures, sounds, music, stage scripts)
# under CC-BY-4.0: LICENSE and dist/copyright.in say which is which.
set(KRV_LICENSE "MIT AND CC-BY-4.0")
# The Debian revision of the packages: 1.0.0-1 is the first package of 1.0.0.
# The game's own version (--version, the replays) stays the project's.
set(KRV_DEBIAN_REVISION 1)
set(KRV_PACKAGE_VERSION ${PROJECT_VERSION}-${KRV_DEBIAN_REVISION})
# The replay file's type for the desktop (dist/project-krv.mime.xml).
set(KRV_REPLAY_MIME_TYPE "application/x-project-krv-replay")

set(KRV_DIST_OUT ${CMAKE_BINARY_DIR}/dist)
file(MAKE_DIRECTORY ${KRV_DIST_OUT})
set(KRV_DATA_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/project-krv-data)

# ---- the program --------------------------------------------------------------
install(TARGETS project-krv RUNTIME DESTINATION ${KRV_INSTALL_BINDIR} COMPONENT game)
# A stripped install (`cmake --install --strip`, and every package) strips as
# Debian's dh_strip does: besides the symbols, the compiler's .comment and
# the .note section go.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment --remove-section=.note
                            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${KRV_INSTALL_BINDIR}/project-krv\"
                    RESULT_VARIABLE krv_strip_result)
    if(NOT krv_strip_result EQUAL 0)
      message(FATAL_ERROR \"objcopy could not strip project-krv\")
    endif()
  endif()" COMPONENT game)
install(TARGETS krv-pack RUNTIME DESTINATION ${KRV_INSTALL_TOOLDIR} COMPONENT tools)

# ---- the data -------------------------------------------------------------------
install(FILES ${KRV_RUN_DIR}/data.prs DESTINATION ${KRV_INSTALL_DATADIR} COMPONENT data)

# ---- the desktop: entry, metainfo, icons, the replays' type -----------------------
configure_file(${PROJECT_SOURCE_DIR}/dist/project-krv.desktop.in ${KRV_DIST_OUT}/${KRV_APP_ID}.desktop @ONLY)
install(FILES ${KRV_DIST_OUT}/${KRV_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT game)
configure_file(${PROJECT_SOURCE_DIR}/dist/project-krv.metainfo.xml.in
               ${KRV_DIST_OUT}/${KRV_APP_ID}.metainfo.xml @ONLY)
install(FILES ${KRV_DIST_OUT}/${KRV_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT game)
configure_file(${PROJECT_SOURCE_DIR}/dist/project-krv.mime.xml.in ${KRV_DIST_OUT}/project-krv.xml @ONLY)
install(FILES ${KRV_DIST_OUT}/project-krv.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages COMPONENT game)
install(DIRECTORY ${KRV_ICON_THEME_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor COMPONENT game)

# ---- man pages and documents, compressed as Debian wants them ---------------------
# krv_gzip(SOURCE PACKED): PACKED made from SOURCE by gzip -9n (no name, no
# time inside, so the package is the same from every build).
set(KRV_PACKED_DOCS)
function(krv_gzip source packed)
  add_custom_command(OUTPUT ${packed}
    COMMAND gzip -9 -n -c ${source} > ${packed}
    DEPENDS ${source}
    VERBATIM)
  set(KRV_PACKED_DOCS ${KRV_PACKED_DOCS} ${packed} PARENT_SCOPE)
endfunction()

krv_gzip(${PROJECT_SOURCE_DIR}/dist/project-krv.6 ${KRV_DIST_OUT}/project-krv.6.gz)
install(FILES ${KRV_DIST_OUT}/project-krv.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT game)
krv_gzip(${PROJECT_SOURCE_DIR}/dist/krv-pack.1 ${KRV_DIST_OUT}/krv-pack.1.gz)
install(FILES ${KRV_DIST_OUT}/krv-pack.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT tools)

# The player's README (not the developers' README.md of the source tree).
krv_gzip(${PROJECT_SOURCE_DIR}/dist/README ${KRV_DIST_OUT}/README.gz)
install(FILES ${KRV_DIST_OUT}/README.gz DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT game)
# The project's changes (changelog.gz) and the packages' (changelog.Debian.gz,
# an entry for each Debian revision).
krv_gzip(${PROJECT_SOURCE_DIR}/dist/changelog ${KRV_DIST_OUT}/changelog.gz)
install(FILES ${KRV_DIST_OUT}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT game)
krv_gzip(${PROJECT_SOURCE_DIR}/dist/changelog.Debian ${KRV_DIST_OUT}/changelog.Debian.gz)

# The copyright file in Debian's machine-readable form, with the full text of
# both licences and of the packed font's (LICENSES/), indented as that form wants: each line behind one
# space, an empty line as " .".
function(krv_copyright_text file out_var)
  # (string operations only: a list would split the text at its semicolons)
  file(READ ${file} text)
  string(REGEX REPLACE "\n+$" "" text "${text}")
  # Twice, for empty lines that follow each other.
  string(REPLACE "\n\n" "\n.\n" text "${text}")
  string(REPLACE "\n\n" "\n.\n" text "${text}")
  string(REPLACE "\n" "\n " text " ${text}")
  set(${out_var} "${text}" PARENT_SCOPE)
endfunction()
krv_copyright_text(${PROJECT_SOURCE_DIR}/LICENSES/MIT.txt KRV_LICENSE_TEXT_MIT)
krv_copyright_text(${PROJECT_SOURCE_DIR}/LICENSES/CC-BY-4.0.txt KRV_LICENSE_TEXT_CC_BY)
# The font packed into data.prs (data/CMakeLists.txt) keeps its own licence.
krv_copyright_text(${PROJECT_SOURCE_DIR}/LICENSES/Bitstream-Vera.txt KRV_LICENSE_TEXT_VERA)
configure_file(${PROJECT_SOURCE_DIR}/dist/copyright.in ${KRV_DIST_OUT}/copyright @ONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/LICENSES/MIT.txt ${PROJECT_SOURCE_DIR}/LICENSES/CC-BY-4.0.txt
             ${PROJECT_SOURCE_DIR}/LICENSES/Bitstream-Vera.txt)

# Both packages carry the copyright file and the Debian changelog.
foreach(component_docdir "game;${CMAKE_INSTALL_DOCDIR}" "data;${KRV_DATA_DOCDIR}")
  list(GET component_docdir 0 component)
  list(GET component_docdir 1 docdir)
  install(FILES ${KRV_DIST_OUT}/copyright ${KRV_DIST_OUT}/changelog.Debian.gz
          DESTINATION ${docdir} COMPONENT ${component})
endforeach()
add_custom_target(krv_docs ALL DEPENDS ${KRV_PACKED_DOCS})

# Everything the two packages ship, and nothing else: `make package` builds
# this target alone (the install rules do not build the whole tree first).
add_custom_target(krv_shipped DEPENDS project-krv krv_data krv_icons krv_docs)
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

# ---- the packages -------------------------------------------------------------------
# make package: project-krv and project-krv-data, one .deb each from the same
# build, the first depending on exactly this version of the second; the
# program's dependencies found by dpkg-shlibdeps from its shared libraries.
set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game data)
set(CPACK_PACKAGE_NAME project-krv)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE ${KRV_DEBIAN_REVISION})
set(CPACK_PACKAGE_CONTACT ${KRV_CONTACT})
set(CPACK_DEBIAN_PACKAGE_SOURCE project-krv)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${KRV_HOMEPAGE})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)

set(CPACK_DEBIAN_GAME_PACKAGE_NAME project-krv)
set(CPACK_DEBIAN_GAME_PACKAGE_SHLIBDEPS ON)
# OpenGL is not linked but opened at run time (by libepoxy and SDL), so
# dpkg-shlibdeps cannot see it: libgl1 brings the GL dispatch and its drivers.
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "libgl1, project-krv-data (= ${KRV_PACKAGE_VERSION})")
string(CONCAT CPACK_DEBIAN_GAME_DESCRIPTION
    "fixed-screen 2D shoot-'em-up with a companion to throw\n"
    "Fly a small craft across one screen, fire at enemy waves and the bosses,\n"
    "throw your companion into them, spend the slow-motion gauge, charge a volley\n"
    "of homing shots and graze enemy bullets for score. Keyboard and gamepads,\n"
    "full screen or a window; recorded plays can be watched again.")

set(CPACK_DEBIAN_DATA_PACKAGE_NAME project-krv-data)
set(CPACK_DEBIAN_DATA_PACKAGE_ARCHITECTURE all)
set(CPACK_DEBIAN_DATA_PACKAGE_SHLIBDEPS OFF)
string(CONCAT CPACK_DEBIAN_DATA_DESCRIPTION
    "fixed-screen 2D shoot-'em-up with a companion to throw - data\n"
    "The pictures, sounds, music and stage scripts of Project-KRV, packed in\n"
    "one archive that the game reads at every start.\n"
    "\n"
    "This package is of no use without project-krv.")

set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)
