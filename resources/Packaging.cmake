# The Debian package, tsubasa_VERSION_amd64.deb (scripts/package.sh builds
# it): everything `cmake --install` puts in place, under /usr. Its
# dependencies are the libraries the program is linked with (worked out by
# dpkg-shlibdeps) and what it loads or reads by name at run time.
# CPack packs what is built (scripts/package.sh builds first), without
# building every test of the tree again on the way.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tsubasa)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT "The Tsubasa developers <tsubasa@example.org>")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://example.org/tsubasa/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded by name, never linked: Qt's Japanese translations (the file, print
# and message dialogs speak Japanese) and the faces the layouts' Windows
# fonts stand in for (明朝 and ゴシック, with the IPA faces as second choice).
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-translations-l10n, fonts-noto-cjk, fonts-ipafont-mincho, fonts-ipafont-gothic, fontconfig")
# The brush face offered first in the font dialog, more picture formats for
# backgrounds, and the print system.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-kouzan-mouhitsu, qt6-image-formats-plugins, cups")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "lay out and print appointment certificates for school committees")
# The synopsis above is the first line of the field; this is the rest.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "ツバサ (Tsubasa) lays out an appointment certificate (認証状) once, takes the
names of the class committee members and student council officers of a
junior high school, typed in or picked from class roster files, and prints
one certificate per student: on a printer, in the print preview or into a
PDF file.
.
It reads and writes the same Shift-JIS settings, data (.meb), layout and
roster files as the Windows program it replaces, and prints from a script
with tsubasa --print.")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
