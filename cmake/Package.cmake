# The Debian package of the system layout: scripts/package.sh runs "cpack -G DEB" in
# build-package/ (the "package" preset).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarvelon)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "${TARVELON_DEVELOPER}")
set(CPACK_PACKAGE_CONTACT "${TARVELON_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "equip Battlefield 1942 levels with bot support")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/COPYING")
set(CPACK_STRIP_FILES ON)
# Everything lands below the prefix the project was configured with (/usr for the preset).
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TARVELON_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TARVELON_AUTHOR_WEB_ADDRESS}")
# The libraries the programs link, as dpkg-shlibdeps finds them in the binaries.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window's long texts keep their places in a narrow font; without the Windows
# fonts, DejaVu Sans Condensed is the one it asks for.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-extra")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# CPack puts the summary first and indents each line as the control file wants it;
# the lines are broken here to the width a package description keeps.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Tarvelon takes a level of Battlefield 1942 (a packed .rfa map archive or an"
  "unpacked level folder) and writes the console scripts that switch on the"
  "game's bot AI for it into an addon of its own. It lets you mark strategic"
  "areas and their neighbours on a picture of the map, packs the addon with its"
  "own archive tools, imports the pathmaps the game computes and packs again,"
  "and joins a map archive and its addon archive into one for network play."
  ""
  "The package holds the window program tarvelon, the same workflow on the"
  "command line (tarvelon-cli), the archive tools rfaPack and rfaunpack and two"
  "example levels. Each user works in a folder of their own,"
  "~/.local/share/tarvelon/.")

include(CPack)
