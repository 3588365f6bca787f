# The system's translation units, the framework and the game, for each build
# of it. Folder by folder from the bottom up: no folder includes one listed
# after it. WinMain is apart, since the Windows build gives it only to the
# programs that start the game.
cmake_path(GET CMAKE_CURRENT_LIST_DIR PARENT_PATH TOVAK_SYSTEM_ROOT)
set(TOVAK_SYSTEM_SOURCES
    base/LogBase.cpp
    gfx/Bmp.cpp
    gfx/Dx8Draw.cpp
    gfx/Dx8DrawSprite.cpp
    gfx/Dx8DrawTexture.cpp
    gfx/Dx8Font.cpp
    gfx/PngSize.cpp
    input/Dx8Key.cpp
    input/Dx8Pad.cpp
    game/Course.cpp
    game/GameRules.cpp
    game/GameScreen.cpp
    app/App.cpp
    app/Dx8App.cpp
    app/Dx8AppDevice.cpp
    app/Dx8AppDisplayMode.cpp
    app/Dx8AppFrame.cpp
    app/Dx8AppRun.cpp
    app/FrameTimer.cpp
    app/Globals.cpp)
list(TRANSFORM TOVAK_SYSTEM_SOURCES PREPEND ${TOVAK_SYSTEM_ROOT}/)
set(TOVAK_SYSTEM_WINMAIN ${TOVAK_SYSTEM_ROOT}/app/WinMain.cpp)
