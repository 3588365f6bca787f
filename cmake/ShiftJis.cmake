# The system's translation units with Japanese literals, for each build of it.
set(TOVAK_SYSTEM_SHIFT_JIS_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/../gfx/Dx8Font.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../input/Dx8Key.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../input/Dx8Pad.cpp)
# The copier runs with the repository root on its import path, where it finds
# pysupport.
cmake_path(GET CMAKE_CURRENT_LIST_DIR PARENT_PATH TOVAK_PYTHON_PATH)
set(TOVAK_SHIFT_JIS_COPY ${TOVAK_PYTHON_PATH}/tools/shift_jis_copy.py)

# tovak_shift_jis_sources(TARGET file...): the target's files whose string
# literals hold Japanese text, compiled so that the text becomes the
# Shift-JIS bytes the program writes. GCC (mingw-w64's g++ included) converts
# the literals itself; for other compilers (clang, in the fuzz and browser
# builds) the target compiles copies made at build time, whose literals hold
# the same bytes as escapes. Files are relative to the calling CMakeLists.txt.
function(tovak_shift_jis_sources target)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set_property(SOURCE ${ARGN} TARGET_DIRECTORY ${target} APPEND
                 PROPERTY COMPILE_OPTIONS -fexec-charset=CP932)
    return()
  endif()
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  get_target_property(sources ${target} SOURCES)
  set(real_sources)
  foreach(file ${sources})
    file(REAL_PATH ${file} real BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
    list(APPEND real_sources ${real})
  endforeach()
  foreach(file ${ARGN})
    file(REAL_PATH ${file} source BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
    list(FIND real_sources ${source} at)
    if(at LESS 0)
      message(FATAL_ERROR "${file} is not a source of ${target}")
    endif()
    file(RELATIVE_PATH name ${CMAKE_SOURCE_DIR} ${source})
    set(copy ${CMAKE_BINARY_DIR}/shift_jis/${name})
    add_custom_command(OUTPUT ${copy}
                       COMMAND ${CMAKE_COMMAND} -E env PYTHONPATH=${TOVAK_PYTHON_PATH}
                               ${Python3_EXECUTABLE} ${TOVAK_SHIFT_JIS_COPY} ${source} ${copy}
                       DEPENDS ${source} ${TOVAK_SHIFT_JIS_COPY}
                       COMMENT "Shift-JIS copy of ${name}")
    get_filename_component(folder ${source} DIRECTORY)
    set_property(SOURCE ${copy} TARGET_DIRECTORY ${target} APPEND
                 PROPERTY COMPILE_OPTIONS -iquote ${folder})
    list(REMOVE_AT sources ${at})
    list(INSERT sources ${at} ${copy})
  endforeach()
  set_target_properties(${target} PROPERTIES SOURCES "${sources}")
endfunction()
