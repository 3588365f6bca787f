# Cross-compiling for the browser, and for node, with Debian's emscripten,
# against the libraries scripts/build-web-libs.sh built: TOVAK_WEB_LIBS names
# their folder.
if(NOT TOVAK_WEB_LIBS)
  message(FATAL_ERROR "TOVAK_WEB_LIBS must name the folder of the browser's libraries")
endif()
# The programs that try_run starts run under node, without node's fetch, which
# cannot load a wasm file from a path. (emcmake would pass a flag that Node 20
# rejects, and CMake would read the failure as a result.)
set(CMAKE_CROSSCOMPILING_EMULATOR node --no-experimental-fetch)
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TOVAK_WEB_LIBS)
list(APPEND CMAKE_FIND_ROOT_PATH ${TOVAK_WEB_LIBS})
set(ENV{PKG_CONFIG_LIBDIR} ${TOVAK_WEB_LIBS}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
