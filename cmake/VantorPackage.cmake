# `cpack -G DEB` (or scripts/package.sh) makes vantor_<version>_<arch>.deb
# from the install rules of VantorInstall.cmake under /usr: the program
# folder /usr/lib/vantor, the launcher /usr/bin/vantor, the desktop entry,
# the file types, the icon and the user's guide. The shared libraries the
# executable links name their own packages (dpkg-shlibdeps); the fonts and
# the General MIDI sound font the program looks for at run time are named
# here. The desktop's file type, program and icon caches are brought up to
# date by the triggers of shared-mime-info, desktop-file-utils and the icon
# theme on the target system.

# The version as the program shows it: the fourth number only when not 0.
set(VANTOR_PACKAGE_VERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH})
if(PROJECT_VERSION_TWEAK AND NOT PROJECT_VERSION_TWEAK EQUAL 0)
  string(APPEND VANTOR_PACKAGE_VERSION .${PROJECT_VERSION_TWEAK})
endif()
set(VANTOR_PACKAGE_MAINTAINER "Vantor developers <vantor@localhost>" CACHE STRING
  "The Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vantor)
set(CPACK_PACKAGE_VENDOR Vantor)
set(CPACK_PACKAGE_VERSION ${VANTOR_PACKAGE_VERSION})
set(CPACK_PACKAGE_CONTACT "${VANTOR_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "SWF movie authoring tool with a Japanese user interface")
set(CPACK_PACKAGE_DESCRIPTION "Vantor builds SWF movies (versions 4, 6, 7 and 8) from pictures,
vector images, text, sounds and ActionScript, laid out on a timeline of
layers with tweens, filters and effects, and previews them in its own
player. Projects are kept as *.vpj (CSV text) or *.vpjz (compressed)
files. The user interface and the user's guide are in Japanese.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Added to what the linked libraries need: the Japanese UI and movie fonts,
# the metric twins of Times New Roman, Arial and Courier New, and a General
# MIDI sound font for MIDI sounds.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "fonts-ipafont-gothic, fonts-ipafont-mincho, fonts-liberation2, timgm6mb-soundfont | fluid-soundfont-gm")
# Qt's own dialogs in Japanese; the desktop's opener for the guide and the
# previews.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, xdg-utils")
# Installed with DESTDIR set: the install leaves the desktop caches of the
# staging tree alone (the package would otherwise carry them).
set(CPACK_SET_DESTDIR ON)

include(CPack)
