# `make package`: a Debian package of what the install rules put in place, for Debian 12.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME parvolin)
set(CPACK_PACKAGE_VENDOR Parvolin)
set(CPACK_PACKAGE_CONTACT "Parvolin <support@parvolin.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "rename MP3 files in bulk from their ID3 tags")
set(CPACK_PACKAGE_DESCRIPTION
    "Parvolin gathers MP3 files and folders into a list and renames them from their ID3v2 tags\n\
with a target-name pattern such as %artist% - %title%, with a live preview, case and\n\
transliteration options and a small tag editor. Its own tag engine reads and writes\n\
ID3v2.2, 2.3 and 2.4 and ID3v1 tags; parvolin-cli runs the same engine without a display.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://parvolin.example.org/)
# The libraries come from dpkg-shlibdeps; what Qt loads at run time it cannot see: the window
# needs a platform plugin and draws its icons through the SVG plugins, and Qt's own dialogs
# speak Russian only with Qt's translations.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6svg6 (>= 6.4)")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "bash-completion, desktop-file-utils")
include(CPack)
