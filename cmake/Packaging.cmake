# What `cmake --install` lays out besides the programs (whose own rules sit
# next to them), and the Debian package `cpack -G DEB` makes of it (see
# scripts/package).
include(GNUInstallDirs)

set(lumeno_resources ${PROJECT_SOURCE_DIR}/resources)
set(lumeno_generated ${CMAKE_BINARY_DIR}/packaging)

# The metainfo lists every release by hand; a version without its entry
# would ship a package that says it is something else.
file(READ ${lumeno_resources}/lumeno.metainfo.xml.in lumeno_metainfo)
if(NOT lumeno_metainfo MATCHES "<release version=\"${PROJECT_VERSION}\"")
  message(FATAL_ERROR "resources/lumeno.metainfo.xml.in has no release entry for version ${PROJECT_VERSION}")
endif()

# The metainfo and the icon are named after the application's identifier, as
# software centres and desktops look them up (like the desktop entry, which
# is installed with lumeno).
configure_file(${lumeno_resources}/lumeno.metainfo.xml.in
               ${lumeno_generated}/${LUMENO_BUNDLE_IDENTIFIER}.metainfo.xml @ONLY)
install(FILES ${lumeno_generated}/${LUMENO_BUNDLE_IDENTIFIER}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${lumeno_resources}/icons/hicolor/scalable/apps/org.lumeno.Lumeno.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${LUMENO_BUNDLE_IDENTIFIER}.svg)
# The status icons also go into the system's theme (besides share/lumeno/icons,
# which the status item names to the tray): not every tray host follows an
# item's own theme path. The system's hicolor theme has its own index.theme
# (from hicolor-icon-theme); ours is only for the folder the item names.
install(DIRECTORY ${lumeno_resources}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons
        PATTERN apps EXCLUDE PATTERN index.theme EXCLUDE)

# The licences: the About panel links ThirdPartyLicenses/Licenses.txt, found
# relative to the program in the build tree and in an installation alike.
file(GLOB lumeno_licence_files CONFIGURE_DEPENDS ${lumeno_resources}/ThirdPartyLicenses/*.txt)
foreach(licence IN LISTS lumeno_licence_files)
  get_filename_component(name ${licence} NAME)
  configure_file(${licence} ${LUMENO_STAGE_DATADIR}/ThirdPartyLicenses/${name} COPYONLY)
endforeach()
install(FILES ${lumeno_licence_files} DESTINATION ${CMAKE_INSTALL_DATADIR}/lumeno/ThirdPartyLicenses)
# Debian's place for a package's copyright and changelog (compressed as
# Debian wants it); other systems read them there too.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/lumeno)
file(READ ${PROJECT_SOURCE_DIR}/packaging/changelog lumeno_changelog)
if(NOT lumeno_changelog MATCHES "^lumeno \\(${PROJECT_VERSION}\\)")
  message(FATAL_ERROR "packaging/changelog does not begin with version ${PROJECT_VERSION}")
endif()
add_custom_command(OUTPUT ${lumeno_generated}/changelog.gz
  COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/packaging/changelog > ${lumeno_generated}/changelog.gz
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog
  COMMENT "Compressing the changelog")
add_custom_target(lumeno_changelog ALL DEPENDS ${lumeno_generated}/changelog.gz)
install(FILES ${lumeno_generated}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/lumeno)

set(CPACK_PACKAGE_NAME lumeno)
set(CPACK_PACKAGE_VENDOR "Verrow")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "brightness keys for every display at once")
set(CPACK_PACKAGE_HOMEPAGE_URL "${LUMENO_MAKER_WEBSITE}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Verrow <packages@lumeno.app>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The first line of the package's description is the summary above.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Lumeno makes the keyboard's brightness keys change the brightness of every
connected display together: a laptop's panel through its backlight, external
monitors through DDC/CI. It keeps all displays at one brightness after start,
wake and display changes, and lives in the system tray.")
# What the programs link, as dpkg-shlibdeps finds it; the rest is loaded at
# run time and invisible to it: the SVG plugins that draw the icons, and
# libddcutil for monitors. ddcutil brings the udev rule that gives the person
# at the seat access to the monitors' /dev/i2c-* devices. Qt's Wayland plugin
# lets Lumeno's windows run natively on a Wayland session (Qt tries it first
# there); without it they run through XWayland.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libddcutil4, ddcutil, qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
