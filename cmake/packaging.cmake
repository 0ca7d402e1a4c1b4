# SPDX-License-Identifier: GPL-3.0-or-later
# A Debian package of the installed program: cpack -G DEB in the build folder.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME memlet)
set(CPACK_PACKAGE_VENDOR "Memlet")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "named plain-text notes in a window docked at a screen edge")
set(CPACK_PACKAGE_DESCRIPTION
    "Memlet keeps any number of named plain-text notes in one borderless, always-on-top window
docked at an edge of the screen. Hidden, only a one-pixel strip of it stays on screen; a click
on the strip, on the tray icon or the hot key Super+N slides it in. The user interface is in
Russian.")
# The project maintains its package; data/copyright names the same contact.
set(CPACK_PACKAGE_CONTACT "Memlet developers <memlet@users.noreply.github.com>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://github.com/memlet/memlet")
set(CPACK_STRIP_FILES ON)
# Independent of the umask of whoever builds the package.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the program links come from dpkg-shlibdeps; the Qt plugins it loads at run time
# are declared by hand: the SVG icon engine draws its window and tray icon. The xcb platform
# plugin ships in libqt6gui6 on Debian 12.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6 (>= 6.4)")

include(CPack)
