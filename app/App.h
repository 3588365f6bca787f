// A plain window application: the single-instance test, the window class
// and the one centred, fixed-size main window, and the routing of its
// messages to the application object.
#pragma once

#include <windows.h>

#include "base/Constants.h"
#include "base/LogBase.h"

class CApp : public CLogBase {
public:
    // The client area, which a Direct3D application's back buffer fills.
    static const int CLIENT_WIDTH = CLIENT_AREA_WIDTH;
    static const int CLIENT_HEIGHT = CLIENT_AREA_HEIGHT;

    CApp();
    ~CApp() override;

    virtual LRESULT WndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
    virtual int Run();

    // -1 when another instance runs, the class cannot be registered or the
    // window cannot be made; otherwise runs the application and returns 0
    // whatever Run returned.
    static int Create(CApp* app, HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR cmdLine,
                      int cmdShow);

    static LRESULT CALLBACK StaticWndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);

    // The data model is open: the run's steps, written in other files, and
    // the tools read it.
    WNDCLASSEX m_WndClass;
    HWND m_hWnd;
    HINSTANCE m_hInstance;
    HINSTANCE m_hPrevInstance;
    char* m_CmdLine;
    int m_CmdShow;
    int m_WindowTop;
    int m_WindowLeft;
    int m_WindowWidth;
    int m_WindowHeight;

private:
    int RegisterWindowClass();
    void PlaceWindow();
    int CreateMainWindow();
};
