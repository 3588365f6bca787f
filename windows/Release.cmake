# The two downloads of a release, target tovak_release (scripts/package-windows.sh):
#   tovak-VERSION-windows-x64.zip   tovak.exe, README.txt and bmp/
#   tovak-VERSION-setup.exe         the per-user installer of the same files
# Both are the same bytes on every build of the same sources: the files go
# in with the release's time and fixed modes, in a fixed order.
find_program(TOVAK_ZIP zip REQUIRED)
find_program(TOVAK_MAKENSIS makensis REQUIRED)

set(release_files ${CMAKE_CURRENT_BINARY_DIR}/release/files)
set(zip ${CMAKE_CURRENT_BINARY_DIR}/release/tovak-${TOVAK_VERSION}-windows-x64.zip)
set(setup ${CMAKE_CURRENT_BINARY_DIR}/release/tovak-${TOVAK_VERSION}-setup.exe)
set(readme ${CMAKE_CURRENT_BINARY_DIR}/release/README.txt)
set(bitmaps bmp/map0.bmp bmp/map1.bmp bmp/player.bmp)
set(contents tovak.exe README.txt ${bitmaps})
string(REPLACE "," "." version4 ${TOVAK_VERSION_PARTS})

# Notepad before Windows 10 shows only CR LF as line ends.
configure_file(${TOVAK_ROOT}/packaging/windows/README.txt.in ${readme} @ONLY NEWLINE_STYLE CRLF)
list(TRANSFORM bitmaps PREPEND ${TOVAK_ROOT}/ OUTPUT_VARIABLE bitmap_sources)

add_custom_command(OUTPUT ${zip}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${release_files} ${zip}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${release_files}/bmp
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:tovak> ${readme} ${release_files}
  COMMAND ${CMAKE_COMMAND} -E copy ${bitmap_sources} ${release_files}/bmp
  COMMAND ${CMAKE_COMMAND} -E chdir ${release_files} chmod 0644 ${contents}
  COMMAND ${CMAKE_COMMAND} -E chdir ${release_files} touch -d "${TOVAK_RELEASE_TIME}" ${contents}
  # -X: no owner or extra time fields; -D: no folder entries. Zip keeps
  # local time: UTC, so the time does not depend on the machine's zone.
  COMMAND ${CMAKE_COMMAND} -E chdir ${release_files}
          ${CMAKE_COMMAND} -E env TZ=UTC ${TOVAK_ZIP} -q -X -D -9 ${zip} ${contents}
  DEPENDS tovak ${readme} ${bitmap_sources}
  COMMENT "The zip of the release"
  VERBATIM)

add_custom_command(OUTPUT ${setup}
  COMMAND ${TOVAK_MAKENSIS} -V2 -DVERSION=${TOVAK_VERSION} -DVERSION4=${version4}
          -DCOPYRIGHT=${TOVAK_COPYRIGHT} -DICON=${TOVAK_ICON} -DFILES=${release_files}
          -DOUTFILE=${setup} ${TOVAK_ROOT}/packaging/windows/tovak.nsi
  DEPENDS ${zip} ${TOVAK_ROOT}/packaging/windows/tovak.nsi ${TOVAK_ICON}
  COMMENT "The installer of the release"
  VERBATIM)

add_custom_target(tovak_release DEPENDS ${zip} ${setup})
