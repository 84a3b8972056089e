# Installing the game and packaging it for Debian.
#
# `cmake --install build` (with DESTDIR and --prefix as usual) lays out:
#   bin/zestrun
#   share/zestrun/assets/                  the data the game reads (found beside the program, ../share/zestrun/assets)
#   share/icons/hicolor/NxN/apps/zestrun.png
#   share/applications/com.zestrun.game.desktop
#   share/metainfo/com.zestrun.game.metainfo.xml
#   share/man/man6/zestrun.6.gz
# `cpack -G DEB` in the build folder makes zestrun_VERSION_ARCH.deb from the same rules, installed under /usr.
# The icons are committed PNGs rendered from the first car's model by tools/render_icon.sh.
include(GNUInstallDirs)

# The program may read the source tree's assets only while it runs from inside this build tree.
target_compile_definitions(game_assets PRIVATE ZESTRUN_BUILD_TREE="${CMAKE_BINARY_DIR}")

set(ZESTRUN_APP_ID com.zestrun.game)
set(ZESTRUN_ICON_SIZES 48 64 128 256 512)
set(packaging ${CMAKE_SOURCE_DIR}/packaging)

install(TARGETS zestrun RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/zestrun/assets)
foreach(size ${ZESTRUN_ICON_SIZES})
  install(FILES ${packaging}/icons/zestrun-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME zestrun.png)
endforeach()
install(FILES ${packaging}/${ZESTRUN_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${packaging}/${ZESTRUN_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# The licences: the game's (MIT) and those of the fonts the browser build bundles, as Debian lays them out.
install(FILES ${packaging}/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zestrun)

# The manual page carries the version and is installed compressed, as Debian's are (-n: no time stamp).
configure_file(${packaging}/zestrun.6.in ${CMAKE_BINARY_DIR}/zestrun.6 @ONLY)
find_program(GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/zestrun.6.gz
  COMMAND ${GZIP} -9nkf ${CMAKE_BINARY_DIR}/zestrun.6
  DEPENDS ${CMAKE_BINARY_DIR}/zestrun.6 VERBATIM)
add_custom_target(man_page ALL DEPENDS ${CMAKE_BINARY_DIR}/zestrun.6.gz)
install(FILES ${CMAKE_BINARY_DIR}/zestrun.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zestrun)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Zestrun")
set(CPACK_PACKAGE_CONTACT "${ZESTRUN_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${PROJECT_HOMEPAGE_URL}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "one-finger 3D driving game")
set(CPACK_PACKAGE_DESCRIPTION "Drag the car along the road with one finger or the mouse: bump the obstacles that
wear your car's colour, avoid the others, collect coins and buy new cars with them.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries come from dpkg-shlibdeps; the fonts are read at run time through fontconfig, so they are named here:
# DejaVu Sans for text, League Spartan for titles and buttons, the Material Design icon font for the icons. libcurl
# is opened at the first web fetch (engine/net/curl_library.h), which dpkg-shlibdeps cannot see.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libcurl4 (>= 7.66), fonts-dejavu-core, fonts-league-spartan, fonts-material-design-icons-iconfont")
include(CPack)

if(ZESTRUN_TESTS)
  # Installs into a temporary folder and plays the installed copy from /, out of reach of this tree.
  add_test(NAME packaging.installed_game
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/packaging/installed_game.sh ${CMAKE_BINARY_DIR} ${CMAKE_COMMAND})
  # The package cpack makes, in a temporary folder: its fields, its files and its program.
  add_test(NAME packaging.debian_package
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/packaging/debian_package.sh ${CMAKE_BINARY_DIR} ${CMAKE_CPACK_COMMAND})
  set_tests_properties(packaging.installed_game packaging.debian_package PROPERTIES TIMEOUT 300)
  # The manual page lists what --help lists.
  target_compile_definitions(test_packaging PRIVATE ZESTRUN_MAN_PAGE="${CMAKE_BINARY_DIR}/zestrun.6")
endif()
