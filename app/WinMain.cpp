#include <windows.h>

#include "app/Dx8App.h"

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR cmdLine, int cmdShow) {
    // Every start begins with an empty log, even one that stops at once.
    g_App.ClearLog();
    return CApp::Create(&g_App, hInstance, hPrevInstance, cmdLine, cmdShow);
}
