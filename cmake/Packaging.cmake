# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package, built by CPack from what the install rules put into the prefix:
#   cpack -G DEB            (in a configured tree; scripts/build-package.sh does it all)
# Installed, the programs are in /usr/bin and their data in /usr/share/vexo-pdf-to-html/.
set(CPACK_PACKAGE_NAME vexo-pdf-to-html)
set(CPACK_PACKAGE_VENDOR VexoPDF)
# All four parts of the product's version (CPack would keep only the first three).
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "VexoPDF <support@vexopdf.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "convert PDF documents into HTML pages")
set(CPACK_PACKAGE_DESCRIPTION
    "Vexo PDF to Html turns PDF documents into HTML pages: each page becomes a\n"
    "background image without its text, with the text rebuilt over it as\n"
    "positioned, styled lines. It comes as a desktop program, VexoRAR2Azuz, and\n"
    "as a command-line converter, vexo-pdf2html, for scripts and batch work.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://vexopdf.example/)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The libraries the programs link come from dpkg-shlibdeps. poppler-data is not needed: the
# package ships the language-support maps itself (share/vexo-pdf-to-html/Unicode).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(VEXO_BUILD_GUI)
  # Loaded at run time, so invisible to dpkg-shlibdeps: Qt's SVG plugins draw every icon of
  # the window. xdg-open opens a finished job folder.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS libqt6svg6)
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xdg-utils)
endif()

include(CPack)
