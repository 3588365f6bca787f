# The system's translation units, the framework and the game, for each build
# of it: every source of its folders (which include each other one way, as
# tools/include_check.py holds them). WinMain is apart, since the Windows
# build gives it only to the programs that start the game.
cmake_path(GET CMAKE_CURRENT_LIST_DIR PARENT_PATH TOVAK_SYSTEM_ROOT)
file(GLOB TOVAK_SYSTEM_SOURCES CONFIGURE_DEPENDS
     ${TOVAK_SYSTEM_ROOT}/base/*.cpp ${TOVAK_SYSTEM_ROOT}/gfx/*.cpp
     ${TOVAK_SYSTEM_ROOT}/input/*.cpp ${TOVAK_SYSTEM_ROOT}/game/*.cpp
     ${TOVAK_SYSTEM_ROOT}/app/*.cpp)
set(TOVAK_SYSTEM_WINMAIN ${TOVAK_SYSTEM_ROOT}/app/WinMain.cpp)
list(REMOVE_ITEM TOVAK_SYSTEM_SOURCES ${TOVAK_SYSTEM_WINMAIN})
