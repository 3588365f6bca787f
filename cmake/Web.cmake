# How the browser build's programs are linked, beside the host's own options
# (platform/). The game is a page's script: its file system holds the bitmaps
# where the game looks for them and the face where the host's fixed list
# says, and the page's tests read its log through FS. The tools are node
# programs working on the machine's own files, as natively.
set(TOVAK_WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
# A program on a worker (platform/'s "worker" route) runs in a worker too.
set(WORKER)
if(TOVAK_WEB_ROUTE STREQUAL "worker")
  set(WORKER ",worker")
endif()
target_link_options(tovak PRIVATE -sENVIRONMENT=web${WORKER} -sEXPORTED_RUNTIME_METHODS=FS
                    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/bmp@/bmp"
                    "SHELL:--preload-file ${TOVAK_WEB_FONT}@${TOVAK_WEB_FONT}")

foreach(tool tovak-headless tovak-trace)
  target_link_options(${tool} PRIVATE -sENVIRONMENT=node${WORKER} -sNODERAWFS=1 -sEXIT_RUNTIME=1
                      "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/tools/NodeNavigator.js")
  set_property(TARGET ${tool} APPEND PROPERTY LINK_DEPENDS
               ${CMAKE_SOURCE_DIR}/tools/NodeNavigator.js)
endforeach()
