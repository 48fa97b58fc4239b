# `cpack -G DEB` in the build folder makes a Debian package of the installed
# programs and dictionaries. The package installs under CMAKE_INSTALL_PREFIX
# (configure with -DCMAKE_INSTALL_PREFIX=/usr for a system package), the
# prefix the programs were built to find their data in.
set(CPACK_PACKAGE_NAME "orvalis")
set(CPACK_PACKAGE_VENDOR "Orvalis")
set(CPACK_PACKAGE_CONTACT "Orvalis developers <orvalis-devel@lists.orvalis.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Annotates Chinese text with its pronunciation")
# One string: separate quoted pieces would be joined with a ";". Its lines
# stay within 80 columns, as Debian's tools read the package description.
set(CPACK_PACKAGE_DESCRIPTION
    "Pinyin with tone digits or marks, bopomofo, the 澜星注式 notation or Wubi\n\
codes, alone or above, below or beside the characters, in a desktop program\n\
and on the command line.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "text")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://orvalis.github.io/")
# The libraries the programs link come from dpkg-shlibdeps; what is loaded at
# run time (the Qt platform plugins, OpenCC's tables) is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libopencc-data")
# Wayland sessions need Qt's Wayland platform; Qt's own dialogs speak the
# user's language with Qt's translations.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk, qt6-wayland, qt6-translations-l10n")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
