# The Debian package that `cpack -G DEB` makes from the install rules (with
# the pages and notes of compressed_files.cmake), velmoran_1.0-1_amd64.deb
# say: installed under /usr, its programs stripped, and the shared
# libraries that dpkg-shlibdeps finds as its dependencies.
# .ci/package-check builds, checks, installs and removes it.

set(CPACK_PACKAGE_NAME velmoran)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "the VELMORAN developers")
set(CPACK_PACKAGE_CONTACT "VELMORAN developers <developers@velmoran.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "find parishes in a national gazetteer, with their neighbours")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The summary above is its first line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "velmoran is a menu-driven console program that finds parishes in a
gazetteer by exact name, start of name, substring or Soundex, lists every
parish within a distance of one, writes that list to a report file, gives
the distance between two parishes and shows the Chapman county codes.

velmoran-gazetteer builds and checks gazetteer files and gives the same
answers on the command line as text, CSV, JSON, GeoJSON or an SVG map;
velmoran-web serves them to a browser on the same computer.

A sample gazetteer of England, Wales and Scotland is in /usr/share/velmoran.")
include(CPack)
