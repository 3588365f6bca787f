# The system's translation units with Japanese literals, for each build of it.
set(TOVAK_SYSTEM_SHIFT_JIS_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/../gfx/Dx8Font.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../input/Dx8Key.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../input/Dx8Pad.cpp)

# tovak_shift_jis_sources(TARGET file...): the target's files whose string
# literals hold Japanese text, compiled so that the text becomes the
# Shift-JIS bytes the program writes. Only GCC (mingw-w64's g++ included)
# converts literals; clang builds nothing but the fuzz targets, which never
# look at those bytes. Files are relative to the calling CMakeLists.txt.
function(tovak_shift_jis_sources target)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set_property(SOURCE ${ARGN} TARGET_DIRECTORY ${target} APPEND
                 PROPERTY COMPILE_OPTIONS -fexec-charset=CP932)
  endif()
endfunction()
