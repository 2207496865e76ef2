# SPDX-FileCopyrightText: 2026 The Morvika developers
# SPDX-License-Identifier: GPL-3.0-or-later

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
    "For training, an instructor window runs, freezes and rewinds the plant,"
    "shows trends and starts malfunctions of valves, pump, filter, heat"
    "exchanger and instruments; a trainee's panel lists the alarms the plant"
    "raises, to be acknowledged; lessons written as TOML files give events"
    "and score the trainee's actions."
    "."
    "The headless simulator morvika-sim steps the same circuit, prints its"
    "state as CSV and runs lessons."
    "."
    "The class server morvika-class gives every trainee of a class a plant of"
    "their own on the teacher's machine, reached over the network; it scores"
    "each trainee's lesson and keeps every command, to be replayed.")
set(CPACK_PACKAGE_CONTACT "${MORVIKA_MAINTAINER}")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own catalogues translate its standard buttons and file dialogs in
# the windows' other languages; without them those stay in English.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-translations-l10n)

# The package's own documents: the changelog of its versions, compressed,
# the copyright file in the machine-readable format, which names the
# licences and points to their texts under /usr/share/common-licenses, and
# the README, the guide for operators, teachers and lesson writers.
set(MORVIKA_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/morvika)
configure_file(data/debian/changelog.in debian/changelog @ONLY)
morvika_install_gzipped(${PROJECT_BINARY_DIR}/debian/changelog ${MORVIKA_DOCDIR}
                        TARGET debian_changelog)
install(FILES data/debian/copyright DESTINATION ${MORVIKA_DOCDIR})
install(FILES README.md DESTINATION ${MORVIKA_DOCDIR})

include(CPack)
