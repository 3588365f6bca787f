# Lays the game out as Debian lays out games: the program in a private
# library directory, its bitmaps under share/games, a launcher on the games
# path that starts it in the player's own directory, a menu entry with its
# AppStream metadata, an icon and a manual page.
set(TOVAK_GAMES_DIR games)
set(TOVAK_PROGRAM_DIR lib/games/tovak)
set(TOVAK_BITMAP_DIR share/games/tovak/bmp)

install(TARGETS tovak RUNTIME DESTINATION ${TOVAK_PROGRAM_DIR})
# A stripped install drops the compilers' notes too, as Debian's tools do.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${TOVAK_PROGRAM_DIR}/tovak\"
                    COMMAND_ERROR_IS_FATAL ANY)
  endif()")
install(FILES bmp/map0.bmp bmp/map1.bmp bmp/player.bmp DESTINATION ${TOVAK_BITMAP_DIR})

# The launcher finds the program and the bitmaps relative to itself, so the
# tree works wherever it is installed or unpacked.
file(RELATIVE_PATH LAUNCHER_TO_PROGRAM /${TOVAK_GAMES_DIR} /${TOVAK_PROGRAM_DIR}/tovak)
file(RELATIVE_PATH LAUNCHER_TO_BITMAPS /${TOVAK_GAMES_DIR} /${TOVAK_BITMAP_DIR})
configure_file(packaging/tovak.sh.in packaging/tovak @ONLY)
install(PROGRAMS ${CMAKE_CURRENT_BINARY_DIR}/packaging/tovak DESTINATION ${TOVAK_GAMES_DIR})

# The menu entry is named after the AppStream ID, which software centres
# use to tie the two.
set(TOVAK_APPSTREAM_ID io.github.tovak.tovak)
install(FILES packaging/${TOVAK_APPSTREAM_ID}.desktop DESTINATION share/applications)
configure_file(packaging/${TOVAK_APPSTREAM_ID}.metainfo.xml.in
               packaging/${TOVAK_APPSTREAM_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/packaging/${TOVAK_APPSTREAM_ID}.metainfo.xml
        DESTINATION share/metainfo)
# Made by tools/make_icon.py.
install(FILES packaging/tovak.png DESTINATION share/icons/hicolor/96x96/apps)

# Debian keeps manual pages and the changelog compressed, without time stamps.
function(tovak_gzip source output)
  add_custom_command(OUTPUT ${output}
                     COMMAND gzip -9 -n -c ${source} > ${output}
                     DEPENDS ${source} VERBATIM)
endfunction()
configure_file(packaging/tovak.6.in packaging/tovak.6 @ONLY)
set(manual ${CMAKE_CURRENT_BINARY_DIR}/packaging/tovak.6.gz)
tovak_gzip(${CMAKE_CURRENT_BINARY_DIR}/packaging/tovak.6 ${manual})
set(changelog ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog.gz)
tovak_gzip(${CMAKE_CURRENT_SOURCE_DIR}/packaging/changelog ${changelog})
add_custom_target(tovak_docs ALL DEPENDS ${manual} ${changelog})
install(FILES ${manual} DESTINATION share/man/man6)
install(FILES ${changelog} packaging/copyright DESTINATION share/doc/tovak)
