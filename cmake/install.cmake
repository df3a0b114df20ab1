# Where `cmake --install` puts the game, and the Debian package `make package`
# builds from the same rules (CPack). Every destination is relative to the
# prefix, so the installed tree can be moved or unpacked anywhere: the game
# finds its data from its own location (src/shell/game_folder.cpp).
#
#   bin/project-krv, bin/krv-pack
#   share/project-krv/data.prs
#   share/applications/APP_ID.desktop, share/metainfo/APP_ID.metainfo.xml
#   share/icons/hicolor/NxN/apps/project-krv.png (16 to 256)
#   share/man/man6/project-krv.6, share/man/man1/krv-pack.1
#   share/doc/project-krv/README.md, copyright, changelog.gz

# The desktop and AppStream identity. The id and the address are the
# project's to choose once it has a home; the screenshots are looked up
# below the address (docs/screenshots/ of the source tree).
set(KRV_APP_ID "org.example.ProjectKRV" CACHE STRING "Desktop and AppStream id of the game")
set(KRV_HOMEPAGE "https://project-krv.example" CACHE STRING "The game's home page")
set(KRV_LICENSE "LicenseRef-proprietary" CACHE STRING "SPDX licence expression of the game")
set(KRV_CONTACT "Project-KRV developers <krv@project-krv.example>")

install(TARGETS project-krv krv-pack RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${KRV_RUN_DIR}/data.prs DESTINATION ${KRV_INSTALL_DATADIR})

install(FILES ${PROJECT_SOURCE_DIR}/dist/project-krv.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications RENAME ${KRV_APP_ID}.desktop)
configure_file(${PROJECT_SOURCE_DIR}/dist/project-krv.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/dist/${KRV_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/dist/${KRV_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${KRV_ICON_THEME_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)

# Man pages, compressed as Debian wants them.
foreach(page project-krv.6 krv-pack.1)
  string(REGEX REPLACE ".*\\.([0-9])$" "\\1" section ${page})
  set(packed ${CMAKE_BINARY_DIR}/dist/${page}.gz)
  add_custom_command(OUTPUT ${packed}
    COMMAND gzip -9 -n -c ${PROJECT_SOURCE_DIR}/dist/${page} > ${packed}
    DEPENDS ${PROJECT_SOURCE_DIR}/dist/${page}
    VERBATIM)
  list(APPEND KRV_MAN_PAGES ${packed})
  install(FILES ${packed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endforeach()
add_custom_target(krv_man ALL DEPENDS ${KRV_MAN_PAGES})
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
# Every Debian package carries its copyright and its changelog (compressed)
# in its doc folder; dist/changelog gets an entry for each released version.
configure_file(${PROJECT_SOURCE_DIR}/dist/copyright.in ${CMAKE_BINARY_DIR}/dist/copyright @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/dist/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
set(KRV_CHANGELOG ${CMAKE_BINARY_DIR}/dist/changelog.gz)
add_custom_command(OUTPUT ${KRV_CHANGELOG}
  COMMAND gzip -9 -n -c ${PROJECT_SOURCE_DIR}/dist/changelog > ${KRV_CHANGELOG}
  DEPENDS ${PROJECT_SOURCE_DIR}/dist/changelog
  VERBATIM)
add_custom_target(krv_changelog ALL DEPENDS ${KRV_CHANGELOG})
install(FILES ${KRV_CHANGELOG} DESTINATION ${CMAKE_INSTALL_DOCDIR})

# make package: a .deb whose dependencies dpkg-shlibdeps finds from the
# programs' shared libraries.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME project-krv)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${KRV_CONTACT})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "fixed-screen 2D shoot-'em-up with a companion to throw")
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Fly a small craft across one screen, fire at enemy waves and two bosses,\n"
    "throw your companion into them, spend the slow-motion gauge, charge a volley\n"
    "of homing shots and graze enemy bullets for score. Keyboard and gamepads,\n"
    "full screen or a window.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${KRV_HOMEPAGE})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# OpenGL is not linked but opened at run time (by libepoxy and SDL), so
# dpkg-shlibdeps cannot see it: libgl1 brings the GL dispatch and its drivers.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)
