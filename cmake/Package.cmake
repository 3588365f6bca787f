# The Debian package, built by CPack (scripts/package.sh). Its version is
# the latest entry of packaging/changelog (cmake/Version.cmake); its
# dependencies are the shared libraries the program imports, found by
# dpkg-shlibdeps, and the fonts it asks fontconfig for.
set(CPACK_PACKAGE_VERSION ${TOVAK_VERSION})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tovak)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Tovak maintainers <maintainers@users.noreply.c-seed-fd5e8efa.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-ipafont-gothic")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small arcade game of knight-like jumps up a five-lane course")
# Lines as Debian wants them: under 80 characters.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
       "Steer a runner up a course of five lanes by four knight-like jumps on the"
       "keys Z, S, D and C, dodging holes, against a 60-second limit. Each jump"
       "scores the rows it gains."
       ""
       "The game starts from the menu, or as tovak, in a 640 x 480 window, and"
       "keeps its log in the player's own directory, ~/.local/state/tovak.")

include(CPack)
