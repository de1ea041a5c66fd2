# The Debian package: `cpack -G DEB` in the build folder writes
# velisto_<version>_<arch>.deb, installing under /usr.
set(CPACK_PACKAGE_NAME velisto)
set(CPACK_PACKAGE_VENDOR Quorrin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Quorrin <velisto@quorrin.net>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "plan the reading of a book on a schedule")
set(CPACK_PACKAGE_DESCRIPTION
    "Velisto plans the reading of one book: from the first and last page, a\n"
    "start and a finish date and the days on which you will not read, it says\n"
    "how many pages to read on each reading day, as a sentence, a day-by-day\n"
    "table, a printed report and a plan file, and exports the plan as PDF,\n"
    "iCalendar and CSV, from its window or from the command line.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGE_HOMEPAGE_URL https://www.quorrin.net/)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The libraries the program and its window library link (wxWidgets, cairo,
# ...) become Depends through dpkg-shlibdeps (dpkg-dev).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libcups is loaded only when the printer check first runs, so
# dpkg-shlibdeps cannot see it; the icon theme, the MIME database and the
# menu cache take the installed icon, file type and desktop entry.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "libcups2, hicolor-icon-theme, shared-mime-info, desktop-file-utils")
# notify-send shows today's reading for the systemd user timer, which the
# package ships turned off: no maintainer scripts, so nothing enables it.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cups, libnotify-bin")
include(CPack)
