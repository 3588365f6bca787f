/*
 * Takes the program from its start to its message loop: Create stores the start arguments, gives
 * up when the named mutex shows another instance, then registers the class, works out the window's
 * place, creates the window and calls Run. The later steps read fields that the earlier ones fill,
 * so their order is fixed. A window property ties the window to its object: StaticWndProc looks it
 * up and passes the message on to the virtual WndProc.
 */
#include "app/App.h"

#include <cstdint>
#include <cstring>

namespace {

const char MUTEX_NAME[] = "Tovak";
const char CLASS_NAME[] = "TovakClass";
const char WINDOW_TITLE[] = "Tovak";
const char APP_PROPERTY[] = "TovakProp";

const DWORD WINDOW_STYLE = WS_CAPTION | WS_SYSMENU;
// A class background given as a system colour is the colour's index plus one, so that index 0 is
// not taken for a null brush: COLOR_MENU is 4, which makes this 5.
const int MENU_BRUSH = COLOR_MENU + 1;

bool AnotherInstanceRuns() {
    HANDLE running = OpenMutexA(MUTEX_ALL_ACCESS, FALSE, MUTEX_NAME);
    if (running == nullptr) return false;
    CloseHandle(running);
    return true;
}

// Two starts at the same moment may both find no mutex; only one of them
// creates it, and the other is told that it already exists.
bool AnotherInstanceCreatedIt(HANDLE created) {
    // Must run straight after CreateMutexA, since another call in between could overwrite the last
    // error. A mutex that already exists still yields a valid handle, so it is closed here.
    if (created == nullptr || GetLastError() != ERROR_ALREADY_EXISTS) return false;
    CloseHandle(created);
    return true;
}

}  // namespace

CApp::CApp()
    : CLogBase(LOG_FILE), m_hWnd(nullptr), m_hInstance(nullptr), m_hPrevInstance(nullptr),
      m_CmdLine(nullptr), m_CmdShow(0), m_WindowTop(0), m_WindowLeft(0), m_WindowWidth(0),
      m_WindowHeight(0) {
    std::memset(&m_WndClass, 0, sizeof m_WndClass);
}

CApp::~CApp() {
    RemovePropA(m_hWnd, APP_PROPERTY);
    UnregisterClassA(CLASS_NAME, m_WndClass.hInstance);
}

int CApp::Create(CApp* app, HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR cmdLine,
                 int cmdShow) {
    app->m_hInstance = hInstance;
    app->m_hPrevInstance = hPrevInstance;
    app->m_CmdLine = cmdLine;
    app->m_CmdShow = cmdShow;
    if (AnotherInstanceRuns()) return -1;
    // The mutex this creates is held, never closed, until the process ends.
    if (AnotherInstanceCreatedIt(CreateMutexA(nullptr, FALSE, MUTEX_NAME))) return -1;
    if (app->RegisterWindowClass() != 0) return -1;
    app->PlaceWindow();
    if (app->CreateMainWindow() != 0) return -1;
    app->Run();
    return 0;
}

int CApp::RegisterWindowClass() {
    m_WndClass.cbSize = sizeof(WNDCLASSEX);
    m_WndClass.style = CS_CLASSDC;
    m_WndClass.lpfnWndProc = StaticWndProc;
    m_WndClass.cbClsExtra = 0;
    m_WndClass.cbWndExtra = 0;
    m_WndClass.hInstance = GetModuleHandleA(nullptr);
    m_WndClass.hIcon = nullptr;
    m_WndClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    m_WndClass.hbrBackground = reinterpret_cast<HBRUSH>(std::intptr_t{MENU_BRUSH});
    m_WndClass.lpszMenuName = nullptr;
    m_WndClass.lpszClassName = CLASS_NAME;
    m_WndClass.hIconSm = nullptr;
    if (RegisterClassExA(&m_WndClass) == 0) {
        Message("RegisterClassEx Failed.");
        return -1;
    }
    return 0;
}

void CApp::PlaceWindow() {
    m_WindowWidth = GetSystemMetrics(SM_CXEDGE) + GetSystemMetrics(SM_CXDLGFRAME) +
                    GetSystemMetrics(SM_CXBORDER) + CLIENT_WIDTH;
    m_WindowHeight = GetSystemMetrics(SM_CYEDGE) + GetSystemMetrics(SM_CYDLGFRAME) +
                     GetSystemMetrics(SM_CYBORDER) + GetSystemMetrics(SM_CYCAPTION) + CLIENT_HEIGHT;
    // Half the screen less half the window: a screen 1080 high and a window 500 high give 540 -
    // 250 = 290. A window taller than the screen gets a negative top.
    m_WindowTop = GetSystemMetrics(SM_CYSCREEN) / 2 - m_WindowHeight / 2;
    m_WindowLeft = GetSystemMetrics(SM_CXSCREEN) / 2 - m_WindowWidth / 2;
}

int CApp::CreateMainWindow() {
    m_hWnd = CreateWindowExA(0, CLASS_NAME, WINDOW_TITLE, WINDOW_STYLE, m_WindowLeft, m_WindowTop,
                             m_WindowWidth, m_WindowHeight, GetDesktopWindow(), nullptr,
                             m_WndClass.hInstance, nullptr);
    if (m_hWnd == nullptr) {
        Log("CApp::Create CreateWindowEx Failed.");
        return -1;
    }
    // Messages sent while CreateWindowExA runs, WM_CREATE among them, come before this property
    // exists, so StaticWndProc hands them to DefWindowProcA and WndProc does not see them.
    SetPropA(m_hWnd, APP_PROPERTY, this);
    return 0;
}

LRESULT CALLBACK CApp::StaticWndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    CApp* app = static_cast<CApp*>(GetPropA(hWnd, APP_PROPERTY));
    if (app == nullptr) return DefWindowProcA(hWnd, msg, wParam, lParam);
    return app->WndProc(hWnd, msg, wParam, lParam);
}

LRESULT CApp::WndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The quit message posted here makes GetMessageA return 0, which ends the loop in Run.
    if (msg == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(hWnd, msg, wParam, lParam);
}

int CApp::Run() {
    ShowWindow(m_hWnd, SW_SHOWDEFAULT);
    UpdateWindow(m_hWnd);
    MSG msg;
    // -1 (a broken queue) ends the loop as the quit message does.
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}
