# What an install puts beside the programs (compressed manual pages, the menu icon, the
# package's copyright and change log) and the Debian package built from it with
# `cpack -G DEB` in the build directory.
include(GNUInstallDirs)

# Manual pages are installed compressed, as Debian's policy wants them; gzip -n keeps the
# file the same from build to build.
file(GLOB man_pages CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/share/*.1)
set(compressed_pages)
foreach(page ${man_pages})
  get_filename_component(name ${page} NAME)
  set(out ${CMAKE_BINARY_DIR}/man/${name}.gz)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND gzip -9nc ${page} > ${out}
    DEPENDS ${page} VERBATIM)
  list(APPEND compressed_pages ${out})
endforeach()
set(changelog ${CMAKE_BINARY_DIR}/doc/changelog.gz)
add_custom_command(OUTPUT ${changelog}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/doc
  COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/share/doc/changelog > ${changelog}
  DEPENDS ${CMAKE_SOURCE_DIR}/share/doc/changelog VERBATIM)
add_custom_target(meridan_install_files ALL DEPENDS ${compressed_pages} ${changelog})

install(FILES ${compressed_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_SOURCE_DIR}/share/meridan.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_SOURCE_DIR}/share/doc/copyright ${changelog}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/meridan)

set(MERIDAN_MAINTAINER "MERIDAN developers <meridan@example.org>"
    CACHE STRING "The Maintainer field of the Debian package")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME meridan)
set(CPACK_PACKAGE_VENDOR "The MERIDAN developers")
set(CPACK_PACKAGE_CONTACT "${MERIDAN_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "control a shortwave receiver from a band-plan screen")
set(CPACK_PACKAGE_DESCRIPTION "MERIDAN controls a general-coverage shortwave receiver attached to
a serial port. It shows the band plan from 100 kHz to 34 MHz; you tune by
pressing or dragging on the band bar, zoom onto a dial with the marks of known
stations, or type a frequency. Panel buttons choose the mode and bandwidth, and
200 memory channels store the receiver's settings. The package also holds
meridan-rx, a stand-in receiver, meridan-replay, which runs the program from a
script, meridan-import, which fills the station labels from a shortwave
schedule, and meridan-channels, which exchanges the memory channels with CHIRP.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the programs link (SDL2, libpng, the C++ runtime) become the Depends field;
# the rig library, loaded only when a rig of its own is chosen, is named there by hand.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libhamlib4")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
