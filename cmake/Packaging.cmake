# Debian package, built with `cpack -G DEB` in a build configured with CMAKE_INSTALL_PREFIX=/usr.
# Its dependencies are computed from the binary by dpkg-shlibdeps; the sound server, the
# libcanberra plugin and the window's font are loaded at run time, so they are named here.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pelmar-clock)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "${PELMAR_AUTHOR}")
set(CPACK_PACKAGE_CONTACT "${PELMAR_MAINTAINER}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${PELMAR_HOME_PAGE}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "talking clock that says the time in Russian")
# Lines of at most 79 characters: dpkg indents each by one.
set(CPACK_PACKAGE_DESCRIPTION
    "Pelmar-Clock sits in the notification area and says the local time aloud in
Russian from short recorded clips: when its Say button is pressed or its icon
is clicked, every hour on the hour, every 1 to 60 minutes, and once a day at a
reminder time announced by a ring. Its window can be used with the keyboard
alone and names every control for screen readers.")
# The desktop entries and the manual page name the configured prefix: package under the same one.
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${PELMAR_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Liberation Sans Narrow: the window's fixed layout is measured for its widths.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "pulseaudio | pipewire-pulse, libcanberra-pulse, sound-theme-freedesktop")

# Stops cpack where the tools the package's dependencies are computed with are missing.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/PackagingTools.cmake)

include(CPack)
