// CDx8App, the run: device and content set-up, the message loop with its frames, the end.
#include "app/Dx8App.h"
#include "game/GameScreen.h"

int CDx8App::Run() {
    if (InitD3D() == -1) return -1;
    m_DeviceReady = true;
    int content = InitContent();
    if (content == -1) {
        ExitContent();
        return 1;
    }
    if (content == 1 && ChangeWindow() != 0) {
        ExitContent();
        return 1;
    }
    ShowWindow(m_hWnd, SW_SHOWDEFAULT);
    UpdateWindow(m_hWnd);
    ShowCursor(FALSE);
    // One message per pass; frames only on an empty queue and an active
    // window. WM_QUIT is not looked at: WM_DESTROY sets m_Quit.
    MSG msg;
    while (!m_Quit) {
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        } else if (m_Active && Frame() != 0) {
            m_Quit = true;
        }
    }
    ExitContent();
    ShowCursor(TRUE);
    return 0;
}

int CDx8App::ExitContent() {
    ExitGame();
    return 0;
}
