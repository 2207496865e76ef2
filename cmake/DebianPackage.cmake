# `cpack -G DEB` in the build folder makes morvika_<version>_<arch>.deb from
# the install rules. Its dependencies are read off the installed binaries by
# dpkg-shlibdeps (from dpkg-dev), so they follow whatever the programs link.

set(MORVIKA_MAINTAINER "Morvika developers <morvika@example.invalid>"
    CACHE STRING "Maintainer field of the Debian package: name <email>")

set(CPACK_PACKAGE_NAME morvika)
set(CPACK_PACKAGE_VENDOR "Morvika developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# Kept in lines of less than 80 characters, as the control file wants them.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "One window shows a cooling-water circuit of pipes, valves, a pump, a heat"
    "exchanger and a filter; a small hydraulic model advances five times a"
    "second and the live values beside every element are redrawn. Valves and"
    "the pump are commanded from menus, the filter fouls and backflushes"
    "itself, and every command is written to an event log."
    "."
    "The headless simulator morvika-sim steps the same circuit and prints its"
    "state as CSV.")
set(CPACK_PACKAGE_CONTACT "${MORVIKA_MAINTAINER}")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own catalogues translate its standard buttons and file dialogs in
# the windows' other languages; without them those stay in English.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-translations-l10n)

include(CPack)
