# The programs of the browser build. The game is a page's script whose
# bitmaps and font are preloaded into the page's file system, at the paths
# the native game finds them; the page (web/) reads its log through FS. The
# tools are node programs working on the machine's own files, as natively.
set(TOVAK_WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
target_link_options(tovak PRIVATE
  -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sEXPORTED_RUNTIME_METHODS=FS
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/bmp@/bmp"
  "SHELL:--preload-file ${TOVAK_WEB_FONT}@${TOVAK_WEB_FONT}")
set_property(TARGET tovak APPEND PROPERTY LINK_DEPENDS ${TOVAK_WEB_FONT})

foreach(tool tovak-headless tovak-trace)
  target_link_options(${tool} PRIVATE
    -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)
endforeach()
